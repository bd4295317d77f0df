// SoundStreamBlock: one frame's worth of streaming sound data, held as bytes.
#pragma once

#include <cstdint>
#include <memory>

#include "swf/tags/I_Sounds.h"

namespace swf {

class tSoundStreamBlockTag : public tTag {
    SWF_CLASS(tSoundStreamBlockTag)
public:
    tSoundStreamBlockTag(tSWF* owner, uint8_t style);

    tSoundDataItem& SoundData() const { return *data_; }

    bool Read(tSWFStream& stream) override { return data_->Read(stream); }
    bool Write(tSWFStream& stream) override { return data_->Write(stream); }

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    std::unique_ptr<tSoundDataItem> data_;
};

}  // namespace swf
