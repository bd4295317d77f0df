// DefineBits (JPEG data using the shared tables) and DefineBitsJPEG2 (a complete
// JPEG stream): an identifier followed by the JPEG bytes, kept as read.
#pragma once

#include <memory>

#include "swf/tags/I_Pictures.h"

namespace swf {

// The identifier, then one JPEG block of class `Block` that takes the rest of the body.
template <class Block>
class tJPEGPictureTag : public tDefinePicture {
public:
    tJPEGPictureTag(tSWF* owner, uint8_t style)
        : tDefinePicture(owner, style), data_(std::make_unique<Block>(owner, style)) {}

    Block& JPEGData() const { return *data_; }

    bool Read(tSWFStream& stream) override {
        uint16_t id = 0;
        if (!stream.ReadU16(id)) return false;
        SetCharacterId(id);
        return ReadRestInto(stream, *data_);
    }
    bool Write(tSWFStream& stream) override { return stream.WriteU16(CharacterId()) && data_->Write(stream); }

protected:
    void CopyFieldsTo(tSWFObject& copy) const override {
        tDefinePicture::CopyFieldsTo(copy);
        data_->MakeCopy(copy.Owner(), data_->ItemStyle(), static_cast<tJPEGPictureTag&>(copy).data_);
    }

private:
    std::unique_ptr<Block> data_;
};

class tDefineBitsTag : public tJPEGPictureTag<tJPEGDataItem> {
    SWF_CLASS(tDefineBitsTag)
public:
    using tJPEGPictureTag::tJPEGPictureTag;
};

class tDefineBitsJPEG2Tag : public tJPEGPictureTag<tJPEGDataWithTableItem> {
    SWF_CLASS(tDefineBitsJPEG2Tag)
public:
    using tJPEGPictureTag::tJPEGPictureTag;
};

}  // namespace swf
