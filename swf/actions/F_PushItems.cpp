/*
 * Finds the class for a pushed property number, and converts float and double push values between
 * numbers and their stored bit patterns. The memcpy copies move bits without any numeric
 * conversion, so a value is written back exactly as it was read.
 */
#include "swf/actions/F_PushItems.h"

#include <cstring>

namespace swf {

namespace {

constexpr tClassRow kPushProperties[] = {
    {0, "tPOPX"},
    {1, "tPOPY"},
    {2, "tPOPXScale"},
    {3, "tPOPYScale"},
    {4, "tPOPCurrentFrame"},
    {5, "tPOPTotalFrames"},
    {6, "tPOPAplha"},
    {7, "tPOPVisibility"},
    {8, "tPOPWidth"},
    {9, "tPOPHeight"},
    {10, "tPOPRotation"},
    {11, "tPOPTarget"},
    {12, "tPOPLoadedFrames"},
    {13, "tPOPName"},
    {14, "tPOPDropTarget"},
    {15, "tPOPURL"},
    {16, "tPOPHighQuality"},
    {17, "tPOPShowFocusRectangle"},
    {18, "tPOPSoundBufferTime"},
    {19, "tPOPQuality"},
    {20, "tPOPXMouse"},
    {21, "tPOPYMouse"},
    {16384, "tPOPWthIt"},
};

}  // namespace

// Searches the table in order; a number with no row, such as 22, gives nullptr.
const tSWFClassRef* PushPropertyClass(uint32_t number) {
    const auto& refs = RowClassRefs<tPushProperty, kPushProperties>();
    for (size_t i = 0; i < refs.size(); ++i) {
        if (kPushProperties[i].Number == number) return &refs[i];
    }
    return nullptr;
}

float tPOFloat::Value() const {
    const uint32_t bits = Bits();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void tPOFloat::SetValue(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    SetBits(bits);
}

double tPODouble::Value() const {
    double value;
    std::memcpy(&value, &bits_, sizeof value);
    return value;
}

void tPODouble::SetValue(double value) { std::memcpy(&bits_, &value, sizeof bits_); }

bool tPODouble::Read(tSWFStream& stream) {
    uint32_t high = 0;
    uint32_t low = 0;
    const bool ok = stream.ReadU32(high) && stream.ReadU32(low);
    // The high word comes first: reading 0x00000001 and then 0x00000002 gives bits
    // 0x0000000100000002.
    bits_ = (static_cast<uint64_t>(high) << 32) | low;
    return ok;
}

bool tPODouble::Write(tSWFStream& stream) {
    // Writes the two words in the order Read expects, high word first.
    return stream.WriteU32(static_cast<uint32_t>(bits_ >> 32)) && stream.WriteU32(static_cast<uint32_t>(bits_));
}

void tPODouble::CopyFieldsTo(tSWFObject& copy) const {
    tPushObject::CopyFieldsTo(copy);
    static_cast<tPODouble&>(copy).bits_ = bits_;
}

}  // namespace swf
