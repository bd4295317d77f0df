/*
 * Reads and writes a sound id followed by its audio data.
 */
#include "swf/tags/T_DefineSound.h"

namespace swf {

tDefineSoundTag::tDefineSoundTag(tSWF* owner, uint8_t style)
    : tTag(owner, style), audio_(std::make_unique<tAudioDataItem>(owner, style)) {}

// If the id cannot be read, the audio is not attempted.
bool tDefineSoundTag::Read(tSWFStream& stream) { return stream.ReadU16(soundId_) && audio_->Read(stream); }

bool tDefineSoundTag::Write(tSWFStream& stream) { return stream.WriteU16(soundId_) && audio_->Write(stream); }

void tDefineSoundTag::CopyFieldsTo(tSWFObject& copy) const {
    tTag::CopyFieldsTo(copy);
    auto& tag = static_cast<tDefineSoundTag&>(copy);
    tag.soundId_ = soundId_;
    audio_->MakeCopy(copy.Owner(), audio_->ItemStyle(), tag.audio_);
}

}  // namespace swf
