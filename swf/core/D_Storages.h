// tSWFStream: the byte-and-bit buffer every SWF record reads from and writes to.
//
// Bits are taken most significant first; multi-byte integers are little-endian.
// Nothing here throws on bad data: every operation returns success, and a failed
// read, write or seek records the missing byte count in a shortfall latch that a
// later successful move clears again.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "swf/core/F_Object.h"

namespace swf {

class tSWFStream : public tObject {
public:
    static constexpr const char* kClassName = "tSWFStream";
    const char* ClassName() const override { return kClassName; }

    tSWFStream() = default;
    ~tSWFStream() override;
    tSWFStream(const tSWFStream&) = delete;
    tSWFStream& operator=(const tSWFStream&) = delete;
    tSWFStream(tSWFStream&& other) noexcept;
    tSWFStream& operator=(tSWFStream&& other) noexcept;

    // Buffer management. A stream without memory is empty (size and position 0), so the
    // readers compare position and size without asking for the memory again.
    bool Attach(uint8_t* memory, uint32_t count);  // view foreign memory without owning it
    bool SetCapacity(uint32_t count);              // reallocates to exactly `count` bytes
    uint32_t Capacity() const { return capacity_; }
    uint32_t Size() const { return size_; }
    void SetSize(uint32_t count);
    uint32_t Position() const { return position_; }
    void SetPosition(uint32_t position);
    uint8_t BitsLeft() const { return Size() == 0 ? 8 : bitsLeft_; }
    void SetBitsLeft(uint8_t bits) { bitsLeft_ = (bits >= 1 && bits <= 8) ? bits : 8; }
    int32_t Shortfall() const { return shortfall_; }
    int32_t Remaining() const {
        if (shortfall_ < 0) return shortfall_;
        return static_cast<int32_t>(std::clamp<int64_t>(int64_t{size_} - position_, INT32_MIN, INT32_MAX));
    }
    bool IsOK() const { return shortfall_ == 0; }
    void ClearShortfall() { shortfall_ = 0; }
    bool OwnsMemory() const { return ownsMemory_; }
    const uint8_t* Memory() const { return memory_; }
    uint8_t* Memory() { return memory_; }
    const uint8_t* Current() const { return memory_ + position_; }

    void Align();
    bool ShiftTail(int32_t delta);
    std::unique_ptr<tSWFStream> Clone() const;
    // Makes this an owning stream holding its own copy of the source's bytes (also
    // when the source is a view), with the source's position, bit position and shortfall.
    bool Assign(const tSWFStream& source);

    // Byte blocks.
    bool ReadBytes(void* destination, uint32_t count);
    bool WriteBytes(const void* source, uint32_t count);
    bool CopyTo(tSWFStream& destination, uint32_t count);
    bool CopyFrom(tSWFStream& source, uint32_t count) { return source.CopyTo(*this, count); }

    // Numeric primitives: the Read forms fill an out-parameter (0 on failure).
    bool ReadUB(uint32_t& value, uint32_t bits);
    bool WriteUB(uint32_t value, uint32_t bits);
    bool ReadSB(int32_t& value, uint32_t bits);
    bool WriteSB(int32_t value, uint32_t bits);
    bool ReadFB(float& value, uint32_t bits);
    bool WriteFB(float value, uint32_t bits);
    bool ReadBit(bool& value);
    bool WriteBit(bool value) { return WriteUB(value ? 1u : 0u, 1); }
    bool ReadU8(uint8_t& value) {
        if (bitsLeft_ != 8 || position_ >= size_) return ReadU8Bits(value);
        value = memory_[position_++];
        return true;
    }
    bool WriteU8(uint8_t value) { return WriteLittleEndian(value, 1); }
    bool ReadSI8(int8_t& value);
    bool WriteSI8(int8_t value) { return WriteUB(static_cast<uint8_t>(value), 8); }
    bool ReadU16(uint16_t& value);
    bool WriteU16(uint16_t value);
    bool ReadSI16(int16_t& value);
    bool WriteSI16(int16_t value) { return WriteU16(static_cast<uint16_t>(value)); }
    bool ReadU32(uint32_t& value);
    bool WriteU32(uint32_t value);
    bool ReadFloat(float& value);
    bool WriteFloat(float value);
    bool ReadFixed8(float& value);
    bool WriteFixed8(float value);

    // Function-style readers: the value, or 0 when the read failed.
    uint32_t UB(uint32_t bits) { uint32_t v; ReadUB(v, bits); return v; }
    int32_t SB(uint32_t bits) { int32_t v; ReadSB(v, bits); return v; }
    float FB(uint32_t bits) { float v; ReadFB(v, bits); return v; }
    bool Bit() { bool v; ReadBit(v); return v; }
    uint8_t U8() { uint8_t v; ReadU8(v); return v; }
    int8_t SI8() { int8_t v; ReadSI8(v); return v; }
    uint16_t U16() { uint16_t v; ReadU16(v); return v; }
    int16_t SI16() { int16_t v; ReadSI16(v); return v; }
    uint32_t U32() { uint32_t v; ReadU32(v); return v; }
    float Float() { float v; ReadFloat(v); return v; }
    float Fixed8() { float v; ReadFixed8(v); return v; }

    // Record headers of tags and actions; bodies become views into this stream.
    bool ReadTagHeader(uint16_t& code, bool& longForm, tSWFStream& body);
    bool WriteTagHeader(uint16_t code, bool forceLong, tSWFStream* body);
    bool ReadActionHeader(uint8_t& code, tSWFStream& body);
    bool WriteActionHeader(uint8_t code, tSWFStream* body);

private:
    void ResetEmpty();
    void FreeOwned();
    bool Reallocate(uint32_t count);
    uint32_t BytesTouched(uint32_t bits) const;
    void Advance(uint32_t bits);
    void FailRead(int64_t missing);
    void AddShortfall(int64_t missing);
    // `zeroFill` false: the caller overwrites every added byte at once, so they are not cleared first.
    bool EnsureWritable(uint32_t bytes, bool zeroFill = true);
    bool Grow(uint64_t newSize, bool zeroFill = true);
    bool FailWideField(uint32_t bits);
    // ReadU8 off a byte boundary or at the end.
    bool ReadU8Bits(uint8_t& value);
    // Writes the low `bytes` bytes of `value`, least significant first: whole bytes
    // at a byte boundary are stored directly, anything else goes through WriteUB.
    bool WriteLittleEndian(uint32_t value, uint32_t bytes);

    uint8_t* memory_ = nullptr;
    uint32_t position_ = 0;
    uint32_t size_ = 0;
    uint32_t capacity_ = 0;
    int32_t shortfall_ = 0;
    bool ownsMemory_ = true;
    uint8_t bitsLeft_ = 8;
};

// Bits a value needs in an unsigned or signed bit field (0 for the value 0; 33 at most).
uint32_t BitsNeeded(int64_t value, bool isSigned);

// The larger of |a| and |b|: writers size a group of signed fields by this value.
int64_t MaxAbs(int64_t a, int64_t b);

// Width of a group of signed fields that share one width: enough for the largest magnitude among them.
uint32_t SignedBitsNeeded(std::initializer_list<int64_t> values);

}  // namespace swf
