/*
 * StartSound body: the 16-bit id of the sound, then its sound info. Read, Write and the copy all
 * handle the id before the info, and && skips the info once the id fails.
 */
#include "swf/tags/T_StartSound.h"

namespace swf {

tStartSoundTag::tStartSoundTag(tSWF* owner, uint8_t style)
    : tTag(owner, style), info_(std::make_unique<tSoundInfoItem>(owner, style)) {}

bool tStartSoundTag::Read(tSWFStream& stream) { return stream.ReadU16(soundId_) && info_->Read(stream); }

bool tStartSoundTag::Write(tSWFStream& stream) { return stream.WriteU16(soundId_) && info_->Write(stream); }

void tStartSoundTag::CopyFieldsTo(tSWFObject& copy) const {
    tTag::CopyFieldsTo(copy);
    auto& tag = static_cast<tStartSoundTag&>(copy);
    tag.soundId_ = soundId_;
    info_->MakeCopy(copy.Owner(), info_->ItemStyle(), tag.info_);
}

}  // namespace swf
