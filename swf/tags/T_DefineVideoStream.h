// DefineVideoStream: the video character that VideoFrame tags fill.
#pragma once

#include <cstdint>

#include "swf/core/F_Base.h"

namespace swf {

// Holds the header of a video stream as plain scalar fields with getters and setters. It owns no
// items, so copying is field by field.
class tDefineVideoStreamTag : public tTag {
    SWF_CLASS(tDefineVideoStreamTag)
public:
    using tTag::tTag;

    uint16_t CharacterId() const { return characterId_; }
    void SetCharacterId(uint16_t value) { characterId_ = value; }
    uint16_t NumFrames() const { return numFrames_; }
    void SetNumFrames(uint16_t value) { numFrames_ = value; }
    uint16_t Width() const { return width_; }
    void SetWidth(uint16_t value) { width_ = value; }
    uint16_t Height() const { return height_; }
    void SetHeight(uint16_t value) { height_ = value; }
    uint8_t Reserved() const { return reserved_; }
    void SetReserved(uint8_t value) { reserved_ = value; }
    // On the wire this field is 2 bits wide, which holds the values 0 to 3.
    uint8_t VideoFlagsDeblocking() const { return deblocking_; }
    void SetVideoFlagsDeblocking(uint8_t value) { deblocking_ = value; }
    // On the wire this field is a single bit.
    uint8_t VideoFlagsSmoothing() const { return smoothing_; }
    void SetVideoFlagsSmoothing(uint8_t value) { smoothing_ = value; }
    uint8_t CodecId() const { return codecId_; }
    void SetCodecId(uint8_t value) { codecId_ = value; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint16_t characterId_ = 0, numFrames_ = 0, width_ = 0, height_ = 0;
    // Write puts reserved_ back into the five reserved bits. Deblocking_ and smoothing_ share the
    // same byte with it, while codecId_ takes a byte of its own.
    uint8_t reserved_ = 0, deblocking_ = 0, smoothing_ = 0, codecId_ = 0;
};

}  // namespace swf
