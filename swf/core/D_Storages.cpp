/*
 * A byte buffer with a read/write cursor that also works bit by bit, used to read and write SWF
 * fields: little-endian integers, bit fields, fixed-point numbers, and tag and action record
 * headers. Memory is either owned (allocated with malloc and realloc, growing by half) or attached
 * (borrowed, never freed or grown), and a write past the end of attached memory fails. Failed
 * reads and seeks do not throw: they leave the cursor at the end and add the missing bytes to a
 * negative shortfall, which a seek within range or SetSize clears. bitsLeft_ counts the unused
 * bits of the current byte, with 8 meaning byte-aligned, and the byte readers take their fast path
 * only when aligned. Header readers attach each record body as a view into this buffer, so a body
 * is valid only while this buffer is neither freed nor reallocated.
 */
#include "swf/core/D_Storages.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "swf/core/F_Debugger.h"

namespace swf {

namespace {

// Widest field ReadUB and WriteUB accept; 32 bits starting mid-byte span five bytes, which still
// fit the 64-bit accumulator they gather into.
constexpr uint32_t kMaxFieldBits = 32;

// Keeps the running shortfall within int32, so repeated failures saturate instead of overflowing.
int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// A 64-bit shift by 64 is undefined, hence the special case; bits 5 gives 0x1F.
uint64_t LowBitsMask(uint32_t bits) { return bits >= 64 ? ~0ull : (1ull << bits) - 1; }

// Reverses byte order, turning the big-endian order of the bit reader into file order.
uint16_t SwapBytes16(uint16_t v) { return static_cast<uint16_t>((v >> 8) | (v << 8)); }

// For example 0x12345678 becomes 0x78563412.
uint32_t SwapBytes32(uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

}  // namespace

tSWFStream::~tSWFStream() { FreeOwned(); }

tSWFStream::tSWFStream(tSWFStream&& other) noexcept { *this = std::move(other); }

// The source is left as an empty, owning, aligned stream, so its destructor frees nothing and it
// can be reused.
tSWFStream& tSWFStream::operator=(tSWFStream&& other) noexcept {
    if (&other == this) return *this;
    FreeOwned();
    memory_ = std::exchange(other.memory_, nullptr);
    position_ = std::exchange(other.position_, 0);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    shortfall_ = std::exchange(other.shortfall_, 0);
    ownsMemory_ = std::exchange(other.ownsMemory_, true);
    bitsLeft_ = std::exchange(other.bitsLeft_, 8);
    return *this;
}

// Borrowed memory is only forgotten, never freed.
void tSWFStream::FreeOwned() {
    if (ownsMemory_) std::free(memory_);
    memory_ = nullptr;
}

void tSWFStream::ResetEmpty() {
    FreeOwned();
    ownsMemory_ = true;
    position_ = size_ = capacity_ = 0;
    shortfall_ = 0;
    bitsLeft_ = 8;
}

// Borrows count bytes without copying them; a count of zero attaches nothing, as for a record with
// no body, and only a non-empty view clears the shortfall.
bool tSWFStream::Attach(uint8_t* memory, uint32_t count) {
    FreeOwned();
    ownsMemory_ = false;
    memory_ = count != 0 ? memory : nullptr;
    size_ = capacity_ = memory_ != nullptr ? count : 0;
    position_ = 0;
    bitsLeft_ = 8;
    if (count != 0) shortfall_ = 0;
    return true;
}

// Only owned memory is reallocated. Zero frees the block rather than passing zero to realloc; on
// failure realloc leaves the old block, so memory_ and capacity_ stay valid.
bool tSWFStream::Reallocate(uint32_t count) {
    if (!ownsMemory_) return false;
    if (count == 0) {
        std::free(memory_);
        memory_ = nullptr;
        capacity_ = 0;
        return true;
    }
    void* grown = std::realloc(memory_, count);
    if (grown == nullptr) return false;
    memory_ = static_cast<uint8_t*>(grown);
    capacity_ = count;
    return true;
}

// Size and cursor are trimmed to fit the new capacity; a larger capacity keeps the size, which
// makes this a preallocation.
bool tSWFStream::SetCapacity(uint32_t count) {
    if (!Reallocate(count)) return false;
    size_ = std::min(size_, count);
    if (position_ > size_) {
        position_ = size_;
        bitsLeft_ = 8;
    }
    return true;
}

// Growth for writers: zero-filled unless the caller overwrites the new bytes at once;
// unlike SetSize it leaves the shortfall alone. A first allocation is exact (most
// buffers are written in one go); a stream written piece by piece grows its capacity
// by half each time, so that writing n bytes costs O(n) and not one reallocation per field.
bool tSWFStream::Grow(uint64_t newSize, bool zeroFill) {
    if (newSize <= size_) return true;
    if (!ownsMemory_ || newSize > std::numeric_limits<uint32_t>::max()) return false;
    const uint32_t target = static_cast<uint32_t>(newSize);
    if (target > capacity_) {
        // With capacity 100 and target 101 this asks for 150; if that fails, the exact target is
        // tried next.
        const uint64_t stepped = capacity_ == 0 ? target : std::max<uint64_t>(target, capacity_ + capacity_ / 2);
        const auto capacity = static_cast<uint32_t>(std::min<uint64_t>(stepped, std::numeric_limits<uint32_t>::max()));
        if (!Reallocate(capacity) && !Reallocate(target)) return false;
    }
    // Callers that pass false overwrite the new bytes at once, as WriteBytes and ShiftTail do.
    if (zeroFill) std::memset(memory_ + size_, 0, target - size_);
    size_ = target;
    return true;
}

// Unlike Grow this clears the shortfall and always zero-fills new bytes; growth that stays below
// capacity needs no reallocation.
void tSWFStream::SetSize(uint32_t count) {
    if (!ownsMemory_ || count == Size()) return;
    shortfall_ = 0;
    if (count > size_ && count < capacity_) {
        std::memset(memory_ + size_, 0, count - size_);
        size_ = count;
        return;
    }
    const uint32_t oldSize = Size();
    if (!Reallocate(count)) {
        // A failed reallocation keeps the old block; only when there is none is the stream put
        // back into a consistent empty state.
        if (memory_ == nullptr) ResetEmpty();
        return;
    }
    if (count > oldSize) std::memset(memory_ + oldSize, 0, count - oldSize);
    if (count < position_) {
        position_ = count;
        bitsLeft_ = 8;
    }
    size_ = count;
}

// A seek past the end stops at the end: with size 10, SetPosition(14) leaves the cursor at 10 and
// adds 4 missing bytes. A seek within range clears the shortfall.
void tSWFStream::SetPosition(uint32_t position) {
    if (position == Position()) return;
    if (position > Size()) {
        AddShortfall(static_cast<int64_t>(position) - Size());
        position_ = Size();
        return;
    }
    shortfall_ = 0;
    position_ = position;
}

// missing is positive, so the shortfall grows more negative.
void tSWFStream::AddShortfall(int64_t missing) { shortfall_ = ClampToInt32(shortfall_ - missing); }

// The cursor is parked at the end and aligned, so later reads fail too instead of reading from a
// half-consumed field.
void tSWFStream::FailRead(int64_t missing) {
    AddShortfall(missing);
    position_ = Size();
    bitsLeft_ = 8;
}

void tSWFStream::Align() {
    if (bitsLeft_ == 8) return;
    bitsLeft_ = 8;
    // A partly written last byte stays part of the data.
    if (position_ >= size_ && !Grow(static_cast<uint64_t>(size_) + 1)) return;
    // Steps past the partly used byte: after 3 bits of byte 5 the cursor moves to byte 6.
    ++position_;
}

// Moves the bytes from the cursor onward by delta: a positive delta opens a gap at the cursor, a
// negative one deletes bytes after it. The cursor itself does not move.
bool tSWFStream::ShiftTail(int32_t delta) {
    if (delta == 0) return true;
    if (!ownsMemory_) return false;
    const uint32_t tail = Size() - Position();
    if (delta > 0) {
        const uint32_t oldSize = Size();
        // The gap is the caller's to fill.
        if (!Grow(static_cast<uint64_t>(oldSize) + static_cast<uint32_t>(delta), false)) return false;
        std::memmove(memory_ + position_ + delta, memory_ + position_, tail);
        return true;
    }
    // A removal larger than the tail is cut to the tail: at position 10 of 15 bytes, delta -8
    // removes 5.
    const uint32_t removed = std::min<uint32_t>(static_cast<uint32_t>(-static_cast<int64_t>(delta)), tail);
    if (removed == 0) return true;
    std::memmove(memory_ + position_, memory_ + position_ + removed, tail - removed);
    const uint32_t newSize = size_ - removed;
    if (!Reallocate(newSize)) {
        // Shrinking in place is always possible: keep the larger block.
        capacity_ = std::max(capacity_, newSize);
    }
    size_ = newSize;
    return true;
}

// Owned bytes are copied; attached ones give a second view of the same bytes. Cursor, bit state
// and shortfall carry over, and a failed copy returns an empty stream.
std::unique_ptr<tSWFStream> tSWFStream::Clone() const {
    auto copy = std::make_unique<tSWFStream>();
    if (ownsMemory_) {
        if (!copy->WriteBytes(memory_, Size())) return copy;
    } else {
        copy->Attach(memory_, Size());
    }
    copy->position_ = Position();
    copy->bitsLeft_ = bitsLeft_;
    copy->shortfall_ = shortfall_;
    return copy;
}

// Always ends with an owned copy, even of an attached source. The bytes are copied before
// ResetEmpty, so an attached stream can assign itself and become owning; a failed allocation
// leaves this stream unchanged.
bool tSWFStream::Assign(const tSWFStream& source) {
    if (&source == this && ownsMemory_) return true;
    const uint32_t count = source.Size();
    uint8_t* bytes = nullptr;
    if (count != 0) {
        bytes = static_cast<uint8_t*>(std::malloc(count));
        if (bytes == nullptr) return false;
        std::memcpy(bytes, source.memory_, count);
    }
    const uint32_t position = source.Position();
    const uint8_t bitsLeft = source.bitsLeft_;
    const int32_t shortfall = source.shortfall_;
    ResetEmpty();
    memory_ = bytes;
    size_ = capacity_ = count;
    position_ = position;
    bitsLeft_ = bitsLeft;
    shortfall_ = shortfall;
    return true;
}

// On a short read the available bytes are still copied but the read fails; the rest of destination
// is left as it was.
bool tSWFStream::ReadBytes(void* destination, uint32_t count) {
    if (count == 0) return true;
    const uint64_t end = static_cast<uint64_t>(Position()) + count;
    if (end > Size()) {
        const uint32_t available = Size() - Position();
        if (available != 0) std::memcpy(destination, memory_ + position_, available);
        FailRead(static_cast<int64_t>(end - Size()));
        return false;
    }
    std::memcpy(destination, memory_ + position_, count);
    position_ += count;
    return true;
}

// Makes room for bytes from the cursor, growing owned memory; a failure is recorded as missing
// bytes.
bool tSWFStream::EnsureWritable(uint32_t bytes, bool zeroFill) {
    const uint64_t end = static_cast<uint64_t>(Position()) + bytes;
    if (end <= Size() || Grow(end, zeroFill)) return true;
    AddShortfall(static_cast<int64_t>(end - Size()));
    return false;
}

bool tSWFStream::WriteBytes(const void* source, uint32_t count) {
    if (count == 0) return true;
    // Attached memory can be overwritten in place but never extended.
    if (static_cast<uint64_t>(Position()) + count > Size() && !ownsMemory_) {
        AddShortfall(count);
        return false;
    }
    // Growth may move our buffer: a source inside it is followed by its offset.
    const auto* bytes = static_cast<const uint8_t*>(source);
    // A source inside our own buffer would dangle if Grow reallocates, so it is followed by its
    // offset instead.
    const bool fromSelf = memory_ != nullptr && bytes >= memory_ && bytes < memory_ + size_;
    const size_t offset = fromSelf ? static_cast<size_t>(bytes - memory_) : 0;
    if (!EnsureWritable(count, false)) return false;
    std::memmove(memory_ + position_, fromSelf ? memory_ + offset : bytes, count);
    position_ += count;
    return true;
}

// The source range is checked first; copying into itself is refused, and a failed destination
// write leaves this cursor where it was.
bool tSWFStream::CopyTo(tSWFStream& destination, uint32_t count) {
    const uint64_t end = static_cast<uint64_t>(Position()) + count;
    if (end > Size()) {
        AddShortfall(static_cast<int64_t>(end - Size()));
        return false;
    }
    if (&destination == this) return false;
    const bool written = destination.WriteBytes(count != 0 ? memory_ + position_ : nullptr, count);
    if (written) position_ += count;
    return written;
}

// Bytes a field of bits spans from the current bit: with 5 bits used (bitsLeft 3), a 6-bit field
// gives (6 + 5 + 7) / 8 = 2.
uint32_t tSWFStream::BytesTouched(uint32_t bits) const { return (bits + 8 - bitsLeft_ + 7) / 8; }

// When the remainder reaches bitsLeft the field crosses into the next byte: bitsLeft 3 plus 6 bits
// moves one byte and leaves bitsLeft 5; an exact fill leaves 8.
void tSWFStream::Advance(uint32_t bits) {
    position_ += bits / 8;
    const uint32_t rest = bits % 8;
    if (rest >= bitsLeft_) {
        ++position_;
        bitsLeft_ = static_cast<uint8_t>(bitsLeft_ - rest + 8);
    } else {
        bitsLeft_ = static_cast<uint8_t>(bitsLeft_ - rest);
    }
}

// A width above 32 bits can only come from damaged data: the field fails without moving.
bool tSWFStream::FailWideField(uint32_t bits) {
    AddShortfall((static_cast<int64_t>(bits) + 7) / 8);
    return false;
}

// Bits are taken most significant first: the spanned bytes are gathered big-endian and shifted
// down past the bits below the field. With bitsLeft 3 and 6 bits, below = 16 - 5 - 6 = 5 and the
// value is (gathered >> 5) & 0x3F. A failed read yields 0.
bool tSWFStream::ReadUB(uint32_t& value, uint32_t bits) {
    value = 0;
    if (bits == 0) return true;
    if (bits > kMaxFieldBits) return FailWideField(bits);
    const uint32_t touched = BytesTouched(bits);
    const uint64_t end = static_cast<uint64_t>(Position()) + touched;
    if (end > Size()) {
        FailRead(static_cast<int64_t>(end - Size()));
        return false;
    }
    uint64_t gathered = 0;
    for (uint32_t i = 0; i < touched; ++i) gathered = (gathered << 8) | memory_[position_ + i];
    const uint32_t below = touched * 8 - (8 - bitsLeft_) - bits;
    value = static_cast<uint32_t>((gathered >> below) & LowBitsMask(bits));
    Advance(bits);
    return true;
}

// Read-modify-write of the spanned bytes: bits outside the field keep their values, and value bits
// above the width are masked off.
bool tSWFStream::WriteUB(uint32_t value, uint32_t bits) {
    if (bits == 0) return true;
    if (bits > kMaxFieldBits) return FailWideField(bits);
    const uint32_t touched = BytesTouched(bits);
    if (!EnsureWritable(touched)) return false;
    uint64_t gathered = 0;
    for (uint32_t i = 0; i < touched; ++i) gathered = (gathered << 8) | memory_[position_ + i];
    const uint32_t below = touched * 8 - (8 - bitsLeft_) - bits;
    const uint64_t mask = LowBitsMask(bits) << below;
    gathered = (gathered & ~mask) | ((static_cast<uint64_t>(value) << below) & mask);
    for (uint32_t i = touched; i-- > 0;) {
        memory_[position_ + i] = static_cast<uint8_t>(gathered);
        gathered >>= 8;
    }
    Advance(bits);
    return true;
}

// Aligned, the low byte goes first. Unaligned, 0x1234 of 2 bytes is swapped to 0x3412, which
// WriteUB writes as 0x34 then 0x12, the same file order.
bool tSWFStream::WriteLittleEndian(uint32_t value, uint32_t bytes) {
    if (bitsLeft_ != 8) {
        // WriteUB takes the first byte from the top: put the bytes in file order.
        const uint32_t inFileOrder = bytes == 4   ? SwapBytes32(value)
                                     : bytes == 2 ? SwapBytes16(static_cast<uint16_t>(value))
                                                  : value;
        return WriteUB(inFileOrder, bytes * 8);
    }
    if (!EnsureWritable(bytes, false)) return false;
    for (uint32_t i = 0; i < bytes; ++i) memory_[position_ + i] = static_cast<uint8_t>(value >> (8 * i));
    position_ += bytes;
    return true;
}

// Sign-extends from the field's top bit: 4 bits 1010 read as -6. A 32-bit field needs no
// extension.
bool tSWFStream::ReadSB(int32_t& value, uint32_t bits) {
    uint32_t raw;
    const bool ok = ReadUB(raw, bits);
    if (bits > 0 && bits < 32 && (raw & (1u << (bits - 1))) != 0) raw |= ~static_cast<uint32_t>(LowBitsMask(bits));
    value = static_cast<int32_t>(raw);
    return ok;
}

// Two's complement truncated to the width by WriteUB's mask, so the width must hold the value (see
// SignedBitsNeeded).
bool tSWFStream::WriteSB(int32_t value, uint32_t bits) { return WriteUB(static_cast<uint32_t>(value), bits); }

// 16.16 fixed point: raw 98304 reads as 1.5.
bool tSWFStream::ReadFB(float& value, uint32_t bits) {
    int32_t raw;
    const bool ok = ReadSB(raw, bits);
    value = static_cast<float>(raw / 65536.0);
    return ok;
}

// Scaled to 16.16, clamped to the int32 range and truncated toward zero.
bool tSWFStream::WriteFB(float value, uint32_t bits) {
    const double scaled = std::clamp(static_cast<double>(value) * 65536.0, -2147483648.0, 2147483647.0);
    return WriteSB(static_cast<int32_t>(scaled), bits);
}

bool tSWFStream::ReadBit(bool& value) {
    uint32_t raw;
    const bool ok = ReadUB(raw, 1);
    value = raw != 0;
    return ok;
}

bool tSWFStream::ReadU8Bits(uint8_t& value) {
    uint32_t raw;
    const bool ok = ReadUB(raw, 8);
    value = static_cast<uint8_t>(raw);
    return ok;
}

bool tSWFStream::ReadSI8(int8_t& value) {
    uint8_t raw;
    const bool ok = ReadU8(raw);
    value = static_cast<int8_t>(raw);
    return ok;
}

// Off the fast path ReadUB returns the two bytes big-endian, so they are swapped back; a failed
// read still yields 0.
bool tSWFStream::ReadU16(uint16_t& value) {
    if (bitsLeft_ == 8 && static_cast<uint64_t>(Position()) + 2 <= Size()) {
        value = static_cast<uint16_t>(memory_[position_] | (memory_[position_ + 1] << 8));
        position_ += 2;
        return true;
    }
    uint32_t raw;
    const bool ok = ReadUB(raw, 16);
    value = SwapBytes16(static_cast<uint16_t>(raw));
    return ok;
}

bool tSWFStream::WriteU16(uint16_t value) { return WriteLittleEndian(value, 2); }

bool tSWFStream::ReadSI16(int16_t& value) {
    uint16_t raw;
    const bool ok = ReadU16(raw);
    value = static_cast<int16_t>(raw);
    return ok;
}

bool tSWFStream::ReadU32(uint32_t& value) {
    if (bitsLeft_ == 8 && static_cast<uint64_t>(Position()) + 4 <= Size()) {
        const uint8_t* p = memory_ + position_;
        value = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
                (static_cast<uint32_t>(p[3]) << 24);
        position_ += 4;
        return true;
    }
    uint32_t raw;
    const bool ok = ReadUB(raw, 32);
    value = SwapBytes32(raw);
    return ok;
}

bool tSWFStream::WriteU32(uint32_t value) { return WriteLittleEndian(value, 4); }

// Reinterprets the little-endian bits as an IEEE single without a cast.
bool tSWFStream::ReadFloat(float& value) {
    uint32_t raw;
    const bool ok = ReadU32(raw);
    std::memcpy(&value, &raw, sizeof value);
    return ok;
}

bool tSWFStream::WriteFloat(float value) {
    uint32_t raw;
    std::memcpy(&raw, &value, sizeof raw);
    return WriteU32(raw);
}

// The fraction byte comes first; & runs both reads even when the first fails. Bytes 0x80 0x01 read
// as 1 + 128/256 = 1.5, a failure as 0.
bool tSWFStream::ReadFixed8(float& value) {
    uint8_t fraction;
    int8_t integer;
    const bool ok = ReadU8(fraction) & ReadSI8(integer);
    value = ok ? static_cast<float>(integer + fraction / 256.0) : 0.0f;
    return ok;
}

// The fraction byte and the integer byte together form trunc(value * 256) as a
// little-endian signed 16-bit number, which also gives negatives their right bytes.
bool tSWFStream::WriteFixed8(float value) {
    // For example -1.5 scales to -384, written as 0x80 0xFE; reading gives -2 + 128/256 = -1.5.
    const double scaled = std::clamp(static_cast<double>(value) * 256.0, -32768.0, 32767.0);
    return WriteSI16(static_cast<int16_t>(scaled));
}

// The 16-bit head holds the code in its upper 10 bits and the length in the lower 6, 0x3F meaning
// a 32-bit length follows: head 0x0443 is code 17 with 3 bytes. The body is a view and the cursor
// skips past it.
bool tSWFStream::ReadTagHeader(uint16_t& code, bool& longForm, tSWFStream& body) {
    const uint16_t head = U16();
    code = static_cast<uint16_t>(head >> 6);
    const uint32_t shortLength = head & 0x3Fu;
    longForm = shortLength == 0x3F;
    if (shortLength == 0) {
        body.Attach(nullptr, 0);
        return true;
    }
    const uint32_t length = longForm ? U32() : shortLength;
    // Remaining can be negative after a shortfall, so it is tested before the unsigned comparison.
    if (Remaining() < 0 || static_cast<uint32_t>(Remaining()) < length) {
        char text[256];
        std::snprintf(text, sizeof text,
                      "Requied size: %" PRIu32 ", from absolure rest: %" PRId32 ". Real data size: %" PRIu32
                      ", Offset: %" PRIu32 ", tag ID: %u, navigation terminated",
                      length, Remaining(), Size(), Position(), static_cast<unsigned>(code));
        Debugger().Log(this, ecReadBeyondData, lkFatalError, 0, text);
        return false;
    }
    body.Attach(memory_ + position_, length);
    position_ += length;
    return true;
}

// A null body writes a zero length. Bodies over 62 bytes take the long form, since 63 in the short
// field is the long-form marker; the code keeps its low 10 bits and the body is rewound before
// copying.
bool tSWFStream::WriteTagHeader(uint16_t code, bool forceLong, tSWFStream* body) {
    const uint16_t head = static_cast<uint16_t>((code & 0x3FFu) << 6);
    if (body == nullptr) return WriteU16(head);
    const uint32_t size = body->Size();
    const bool longForm = forceLong || size > 62;
    body->SetPosition(0);
    bool ok = WriteU16(static_cast<uint16_t>(head | (longForm ? 0x3Fu : size)));
    if (ok && longForm) ok = WriteU32(size);
    return ok && WriteBytes(body->Memory(), size);
}

bool tSWFStream::ReadActionHeader(uint8_t& code, tSWFStream& body) {
    // Without this check a body that ends without its End record would seem to end with one.
    if (!ReadU8(code)) return false;
    // Codes below 0x80 have neither length nor body.
    if (code < 0x80) {
        body.Attach(nullptr, 0);
        return true;
    }
    const uint16_t length = U16();
    if (Remaining() < length) {
        char text[256];
        std::snprintf(text, sizeof text,
                      "Offset: %" PRIu32 ", queried size: %u, real size: %" PRIu32 ", absolure rest: %" PRId32
                      ", action ID: %u, navigation terminated",
                      Position(), static_cast<unsigned>(length), Size(), Remaining(), static_cast<unsigned>(code));
        Debugger().Log(this, ecReadBeyondData, lkFatalError, length, text);
        return false;
    }
    body.Attach(memory_ + position_, length);
    position_ += length;
    return true;
}

bool tSWFStream::WriteActionHeader(uint8_t code, tSWFStream* body) {
    if (!WriteU8(code)) return false;
    if (code < 0x80) return true;
    // A payload-carrying code with no body still needs its length field, written as 0.
    if (body == nullptr) return WriteU16(0);
    const uint32_t size = body->Size();
    if (size > 0xFFFF) return false;  // the record's length field cannot hold it
    body->SetPosition(0);
    return WriteU16(static_cast<uint16_t>(size)) && WriteBytes(body->Memory(), size);
}

// Unsigned: index of the highest set bit plus one, so 5 needs 3. Signed: magnitude bits plus a
// sign bit, with negatives measured through ~value, so -1 needs 1, -4 needs 3 and 4 needs 4. Zero
// needs none.
uint32_t BitsNeeded(int64_t value, bool isSigned) {
    if (value == 0) return 0;
    if (!isSigned) {
        const uint64_t v = static_cast<uint64_t>(value);
        return 64 - static_cast<uint32_t>(__builtin_clzll(v));
    }
    const uint64_t magnitude = static_cast<uint64_t>(value < 0 ? ~value : value);
    const uint32_t bits = magnitude == 0 ? 0 : 64 - static_cast<uint32_t>(__builtin_clzll(magnitude));
    return bits + 1;
}

int64_t MaxAbs(int64_t a, int64_t b) { return std::max(a < 0 ? -a : a, b < 0 ? -b : b); }

// Sizes a signed field for the largest magnitude among values: {3, -4} takes 4, giving
// BitsNeeded(4, true) = 4.
uint32_t SignedBitsNeeded(std::initializer_list<int64_t> values) {
    int64_t largest = 0;
    for (int64_t value : values) largest = MaxAbs(largest, value);
    return BitsNeeded(largest, true);
}

}  // namespace swf
