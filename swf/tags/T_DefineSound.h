// DefineSound: an event sound defined once and started by StartSound tags or buttons.
#pragma once

#include <cstdint>
#include <memory>

#include "swf/tags/I_Sounds.h"

namespace swf {

class tDefineSoundTag : public tTag {
    SWF_CLASS(tDefineSoundTag)
public:
    tDefineSoundTag(tSWF* owner, uint8_t style);

    uint16_t SoundId() const { return soundId_; }
    void SetSoundId(uint16_t value) { soundId_ = value; }
    tAudioDataItem& AudioData() const { return *audio_; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint16_t soundId_ = 0;
    std::unique_ptr<tAudioDataItem> audio_;
};

}  // namespace swf
