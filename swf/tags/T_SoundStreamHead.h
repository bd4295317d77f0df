// SoundStreamHead and SoundStreamHead2: the format of a timeline's streaming
// sound. Both have the same body; the class decides the tag code.
#pragma once

#include <cstdint>
#include <memory>

#include "swf/tags/I_Sounds.h"

namespace swf {

class tDefineSoundStreamHeadTag : public tTag {
    SWF_CLASS(tDefineSoundStreamHeadTag)
public:
    tDefineSoundStreamHeadTag(tSWF* owner, uint8_t style);

    tPlayBackParametersItem& PlayBackParameters() const { return *playback_; }
    tSoundParametersItem& SoundParameters() const { return *parameters_; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    // The tag code a read sets; none for the base class.
    virtual uint16_t CodeOfClass() const { return TagCode(); }
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    std::unique_ptr<tPlayBackParametersItem> playback_;
    std::unique_ptr<tSoundParametersItem> parameters_;
};

class tSoundStreamHeadTag : public tDefineSoundStreamHeadTag {
    SWF_CLASS(tSoundStreamHeadTag)
public:
    using tDefineSoundStreamHeadTag::tDefineSoundStreamHeadTag;

protected:
    uint16_t CodeOfClass() const override { return 18; }
};

class tSoundStreamHead2Tag : public tDefineSoundStreamHeadTag {
    SWF_CLASS(tSoundStreamHead2Tag)
public:
    using tDefineSoundStreamHeadTag::tDefineSoundStreamHeadTag;

protected:
    uint16_t CodeOfClass() const override { return 45; }
};

}  // namespace swf
