// DefineBitsJPEG3: a complete JPEG stream followed by a zlib-compressed alpha
// channel. The alpha bytes stay compressed: the library never needs them inflated.
#pragma once

#include <memory>

#include "swf/tags/I_Pictures.h"

namespace swf {

class tDefineBitsJPEG3Tag : public tDefinePicture {
    SWF_CLASS(tDefineBitsJPEG3Tag)
public:
    tDefineBitsJPEG3Tag(tSWF* owner, uint8_t style);

    tJPEGDataWithTableItem& JPEGData() const { return *jpeg_; }
    tZDumpItem& AlphaData() const { return *alpha_; }

    // Fails when AlphaDataOffset points beyond the body.
    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    std::unique_ptr<tJPEGDataWithTableItem> jpeg_;
    std::unique_ptr<tZDumpItem> alpha_;
};

}  // namespace swf
