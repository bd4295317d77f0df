// DefineButtonSound: the event sounds a DefineButton plays on its four state
// transitions. An entry with sound id 0 plays nothing and has no sound style.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "swf/tags/I_SoundInfo.h"

namespace swf {

class tDefineButtonSoundTag : public tTag {
    SWF_CLASS(tDefineButtonSoundTag)
public:
    // Transitions in stream order: over-up to idle, idle to over-up,
    // over-up to over-down, over-down to over-up.
    static constexpr int32_t kStateCount = 4;

    tDefineButtonSoundTag(tSWF* owner, uint8_t style);

    uint16_t ButtonId() const { return buttonId_; }
    void SetButtonId(uint16_t value) { buttonId_ = value; }
    uint16_t SoundId(int32_t state) const { return soundIds_[static_cast<size_t>(state)]; }
    void SetSoundId(int32_t state, uint16_t value) { soundIds_[static_cast<size_t>(state)] = value; }
    tSoundInfoItem& SoundStyle(int32_t state) const { return *soundStyles_[static_cast<size_t>(state)]; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint16_t buttonId_ = 0;
    std::array<uint16_t, kStateCount> soundIds_{};
    std::array<std::unique_ptr<tSoundInfoItem>, kStateCount> soundStyles_;
};

}  // namespace swf
