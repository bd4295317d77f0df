/*
 * Reads and writes a button id followed by four entries, each a sound id and, only when that id is
 * non-zero, a sound style. Each state owns a sound style from construction, so an entry with id 0
 * keeps its style unused.
 */
#include "swf/tags/T_DefineButtonSound.h"

namespace swf {

tDefineButtonSoundTag::tDefineButtonSoundTag(tSWF* owner, uint8_t style) : tTag(owner, style) {
    for (auto& soundStyle : soundStyles_) soundStyle = std::make_unique<tSoundInfoItem>(owner, style);
}

bool tDefineButtonSoundTag::Read(tSWFStream& stream) {
    // Fields are not checked one by one; the stream's state decides the result at the end.
    stream.ReadU16(buttonId_);
    for (size_t state = 0; state < soundIds_.size(); ++state) {
        stream.ReadU16(soundIds_[state]);
        if (soundIds_[state] != 0) soundStyles_[state]->Read(stream);
    }
    return stream.IsOK();
}

bool tDefineButtonSoundTag::Write(tSWFStream& stream) {
    if (!stream.WriteU16(buttonId_)) return false;
    for (size_t state = 0; state < soundIds_.size(); ++state) {
        if (!stream.WriteU16(soundIds_[state])) return false;
        if (soundIds_[state] != 0 && !soundStyles_[state]->Write(stream)) return false;
    }
    return stream.IsOK();
}

void tDefineButtonSoundTag::CopyFieldsTo(tSWFObject& copy) const {
    tTag::CopyFieldsTo(copy);
    auto& tag = static_cast<tDefineButtonSoundTag&>(copy);
    tag.buttonId_ = buttonId_;
    tag.soundIds_ = soundIds_;
    // All four styles are copied, including those of silent entries.
    for (size_t state = 0; state < soundStyles_.size(); ++state) {
        soundStyles_[state]->MakeCopy(copy.Owner(), soundStyles_[state]->ItemStyle(), tag.soundStyles_[state]);
    }
}

}  // namespace swf
