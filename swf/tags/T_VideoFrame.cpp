/*
 * Reads, writes and copies a video frame tag. The tag holds a 16-bit stream id and a 16-bit frame
 * number, and the rest of the tag is kept as raw bytes in a tRestDumpItem.
 */
#include "swf/tags/T_VideoFrame.h"

namespace swf {

tVideoFrameTag::tVideoFrameTag(tSWF* owner, uint8_t style)
    : tTag(owner, style), data_(std::make_unique<tRestDumpItem>(owner, style)) {}

bool tVideoFrameTag::Read(tSWFStream& stream) {
    stream.ReadU16(streamId_);
    stream.ReadU16(frameNum_);
    // The remaining bytes are read only if both numbers were read without a stream error.
    return stream.IsOK() && data_->Read(stream);
}

bool tVideoFrameTag::Write(tSWFStream& stream) {
    return stream.WriteU16(streamId_) && stream.WriteU16(frameNum_) && data_->Write(stream);
}

void tVideoFrameTag::CopyFieldsTo(tSWFObject& copy) const {
    tTag::CopyFieldsTo(copy);
    auto& tag = static_cast<tVideoFrameTag&>(copy);
    tag.streamId_ = streamId_;
    tag.frameNum_ = frameNum_;
    data_->MakeCopy(copy.Owner(), data_->ItemStyle(), tag.data_);
}

}  // namespace swf
