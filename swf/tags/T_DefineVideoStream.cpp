/*
 * Reads, writes and copies the fixed-size body of a video stream definition: four 16-bit fields,
 * then one byte of bit flags, then the codec byte. Read and Write handle the fields in the same
 * order, so a tag that has been read is written back in the same layout.
 */
#include "swf/tags/T_DefineVideoStream.h"

#include "swf/tags/I_BitFields.h"

namespace swf {

bool tDefineVideoStreamTag::Read(tSWFStream& stream) {
    for (uint16_t* field : {&characterId_, &numFrames_, &width_, &height_}) stream.ReadU16(*field);
    // The five reserved bits come first in the flag byte. Deblocking (2 bits) and smoothing (1
    // bit) follow them, 8 bits in all.
    if (!stream.IsOK() || !ReadReservedField(this, stream, reserved_, 5)) return false;
    deblocking_ = static_cast<uint8_t>(stream.UB(2));
    smoothing_ = static_cast<uint8_t>(stream.UB(1));
    stream.ReadU8(codecId_);
    stream.Align();
    return stream.IsOK();
}

bool tDefineVideoStreamTag::Write(tSWFStream& stream) {
    for (uint16_t field : {characterId_, numFrames_, width_, height_}) stream.WriteU16(field);
    // The bit fields are written in read order, 5 + 2 + 1 bits, which fills one byte before the
    // codec byte.
    if (!WriteBitField(stream, reserved_, 5) || !WriteBitField(stream, deblocking_, 2) ||
        !WriteBitField(stream, smoothing_, 1)) {
        return false;
    }
    stream.WriteU8(codecId_);
    return stream.IsOK();
}

// The tag owns no items, so every field is copied by plain assignment.
void tDefineVideoStreamTag::CopyFieldsTo(tSWFObject& copy) const {
    tTag::CopyFieldsTo(copy);
    auto& tag = static_cast<tDefineVideoStreamTag&>(copy);
    tag.characterId_ = characterId_;
    tag.numFrames_ = numFrames_;
    tag.width_ = width_;
    tag.height_ = height_;
    tag.reserved_ = reserved_;
    tag.deblocking_ = deblocking_;
    tag.smoothing_ = smoothing_;
    tag.codecId_ = codecId_;
}

}  // namespace swf
