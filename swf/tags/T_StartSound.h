// StartSound: starts (or stops) an event sound with a sound style.
#pragma once

#include <cstdint>
#include <memory>

#include "swf/tags/I_SoundInfo.h"

namespace swf {

class tStartSoundTag : public tTag {
    SWF_CLASS(tStartSoundTag)
public:
    tStartSoundTag(tSWF* owner, uint8_t style);

    uint16_t SoundId() const { return soundId_; }
    void SetSoundId(uint16_t value) { soundId_ = value; }
    tSoundInfoItem& SoundInfo() const { return *info_; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint16_t soundId_ = 0;
    std::unique_ptr<tSoundInfoItem> info_;
};

}  // namespace swf
