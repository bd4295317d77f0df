/*
 * Reads and writes DefineBitsJPEG3 as an identifier, a 32-bit offset to the alpha data, the JPEG
 * block sized by that offset, and then the alpha block, still compressed, which takes the rest of
 * the body. Write first writes the JPEG to a scratch stream so that its size can be written before
 * it.
 */
#include "swf/tags/T_DefineBitsJPEG3.h"

namespace swf {

tDefineBitsJPEG3Tag::tDefineBitsJPEG3Tag(tSWF* owner, uint8_t style)
    : tDefinePicture(owner, style),
      jpeg_(std::make_unique<tJPEGDataWithTableItem>(owner, style)),
      alpha_(std::make_unique<tZDumpItem>(owner, style)) {}

bool tDefineBitsJPEG3Tag::Read(tSWFStream& stream) {
    uint16_t id = 0;
    uint32_t alphaOffset = 0;
    if (!stream.ReadU16(id) || !stream.ReadU32(alphaOffset)) return false;
    SetCharacterId(id);
    const uint32_t jpegStart = stream.Position();
    const uint32_t available = BytesLeft(stream);
    // The offset is also the JPEG block's byte count.
    jpeg_->SetDumpSize(alphaOffset);
    // The block itself would shorten to what is there; an offset past the body is damage.
    if (!jpeg_->Read(stream) || alphaOffset > available) return false;
    // Seeking is needed because the JPEG read may stop short of the offset, and the alpha data
    // starts exactly alphaOffset bytes after the offset field.
    stream.SetPosition(jpegStart + alphaOffset);
    alpha_->SetDecompressOnRead(false);
    alpha_->SetUncompressedSize(-1);
    return ReadRestInto(stream, *alpha_);
}

bool tDefineBitsJPEG3Tag::Write(tSWFStream& stream) {
    tSWFStream jpeg;
    if (!jpeg_->Write(jpeg)) return false;
    return stream.WriteU16(CharacterId()) && stream.WriteU32(jpeg.Size()) &&
           stream.WriteBytes(jpeg.Memory(), jpeg.Size()) && alpha_->Write(stream);
}

void tDefineBitsJPEG3Tag::CopyFieldsTo(tSWFObject& copy) const {
    tDefinePicture::CopyFieldsTo(copy);
    auto& tag = static_cast<tDefineBitsJPEG3Tag&>(copy);
    jpeg_->MakeCopy(copy.Owner(), jpeg_->ItemStyle(), tag.jpeg_);
    alpha_->MakeCopy(copy.Owner(), alpha_->ItemStyle(), tag.alpha_);
}

}  // namespace swf
