// WaitForFrame (0x8A): skip actions while a frame is not loaded yet.
#pragma once

#include "swf/core/F_Base.h"

namespace swf {

// Payload is three bytes: a 16-bit frame number followed by a one-byte skip count.
class tWaitForFrameAction : public tAction {
    SWF_CLASS(tWaitForFrameAction)
public:
    using tAction::tAction;

    uint16_t Frame() const { return frame_; }
    void SetFrame(uint16_t value) { frame_ = value; }
    uint8_t SkipCount() const { return skipCount_; }
    void SetSkipCount(uint8_t value) { skipCount_ = value; }

    // The skip count is read only when the frame number reads successfully.
    bool Read(tSWFStream& stream) override { return stream.ReadU16(frame_) && stream.ReadU8(skipCount_); }
    bool Write(tSWFStream& stream) override { return stream.WriteU16(frame_) && stream.WriteU8(skipCount_); }

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    // The field order matches the stream order used by Read and Write.
    uint16_t frame_ = 0;
    uint8_t skipCount_ = 0;
};

}  // namespace swf
