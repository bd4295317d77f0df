/*
 * Keeps string records as raw bytes in a tSWFStream and moves them between that buffer and a
 * stream in one of two layouts: a one-byte length prefix, or the bytes followed by a zero. The
 * shared base gives byte and std::string access and copies the bytes when the object is copied;
 * each subclass adds only its own Read and Write.
 */
#include "swf/core/I_Strings.h"

#include <cstring>

namespace swf {

void tStringMainItem::SetText(const tSWFStream& text) {
    // Assigning a stream to itself is skipped.
    if (&text != &text_) text_.Assign(text);
}

std::string tStringMainItem::AsString() const {
    return std::string(reinterpret_cast<const char*>(text_.Memory()), text_.Size());
}

void tStringMainItem::SetString(std::string_view text) {
    text_.SetSize(0);
    text_.WriteBytes(text.data(), static_cast<uint32_t>(text.size()));
}

void tStringMainItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    static_cast<tStringMainItem&>(copy).text_.Assign(text_);
}

bool tPascalStringItem::Read(tSWFStream& stream) {
    text_.SetSize(0);
    uint8_t length = 0;
    if (!stream.ReadU8(length)) return false;
    return stream.CopyTo(text_, length);
}

bool tPascalStringItem::Write(tSWFStream& stream) {
    const uint32_t length = text_.Size();
    if (length > 0xFF) return false;  // the length byte cannot hold it
    return stream.WriteU8(static_cast<uint8_t>(length)) && stream.WriteBytes(text_.Memory(), length);
}

bool t0TrmStringItem::Read(tSWFStream& stream) {
    text_.SetSize(0);
    if (!stream.IsOK()) return false;
    // When BitsLeft() is 8 the terminator is found with memchr: with 'a','b',0 left, length is 2
    // and U8 then consumes the zero; with no zero, everything left is copied and the failing U8
    // makes the result false.
    if (stream.BitsLeft() == 8) {
        const uint32_t available = stream.Size() - stream.Position();
        const void* end = available != 0 ? std::memchr(stream.Current(), 0, available) : nullptr;
        const uint32_t length =
            end != nullptr ? static_cast<uint32_t>(static_cast<const uint8_t*>(end) - stream.Current()) : available;
        stream.CopyTo(text_, length);
        stream.U8();  // the terminator, or a failed read when the stream ends without one
        return stream.IsOK();
    }
    // Otherwise bytes are read one at a time; the zero ends the loop and is not stored.
    for (uint8_t byte; stream.ReadU8(byte) && byte != 0;) text_.WriteU8(byte);
    return stream.IsOK();
}

bool t0TrmStringItem::Write(tSWFStream& stream) {
    return stream.WriteBytes(text_.Memory(), text_.Size()) && stream.WriteU8(0);
}

}  // namespace swf
