// VideoFrame: one frame of a video stream; the encoded frame is held as bytes.
#pragma once

#include <cstdint>
#include <memory>

#include "swf/tags/I_RestDump.h"

namespace swf {

class tVideoFrameTag : public tTag {
    SWF_CLASS(tVideoFrameTag)
public:
    tVideoFrameTag(tSWF* owner, uint8_t style);

    uint16_t StreamId() const { return streamId_; }
    void SetStreamId(uint16_t value) { streamId_ = value; }
    uint16_t FrameNum() const { return frameNum_; }
    void SetFrameNum(uint16_t value) { frameNum_ = value; }
    tRestDumpItem& VideoData() const { return *data_; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint16_t streamId_ = 0, frameNum_ = 0;
    std::unique_ptr<tRestDumpItem> data_;
};

}  // namespace swf
