/*
 * Reads, writes and copies the basic records: colour, rectangle, matrix and colour transform.
 * Rectangle, matrix and transform are bit-packed. Each measures the smallest signed width that
 * holds its values, writes that width in a 5-bit or 4-bit field, writes the values at that width,
 * refuses a width the field cannot hold, and pads to a byte with Align. Colour and transform carry
 * an alpha term only when hasAlpha_ is set, which SetItemStyle switches for styles 1 to 3. Reads
 * check stream.IsOK at the end rather than after each field.
 */
#include "swf/core/I_Records.h"

#include <cmath>
#include <initializer_list>

namespace swf {

namespace {

// These are the largest widths that a 4-bit and a 5-bit width field can hold.
constexpr uint32_t kMaxUB4 = 15;
constexpr uint32_t kMaxUB5 = 31;

// A 16.16 fixed value as stored: the float scaled and truncated toward zero.
int64_t Fixed16(float value) { return static_cast<int64_t>(std::trunc(static_cast<double>(value) * 65536.0)); }

}  // namespace

// ---- colour ----

void tColorItem::SetRGBA(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    red_ = red;
    green_ = green;
    blue_ = blue;
    alpha_ = alpha;
}

void tColorItem::SetItemStyle(uint8_t style) {
    tSWFItem::SetItemStyle(style);
    // Any other style leaves hasAlpha_ as it was.
    if (style == 1 || style == 2) hasAlpha_ = false;
    if (style == 3) hasAlpha_ = true;
}

bool tColorItem::Read(tSWFStream& stream) {
    stream.ReadU8(red_);
    stream.ReadU8(green_);
    stream.ReadU8(blue_);
    if (hasAlpha_) stream.ReadU8(alpha_);
    return stream.IsOK();
}

bool tColorItem::Write(tSWFStream& stream) {
    stream.WriteU8(red_);
    stream.WriteU8(green_);
    stream.WriteU8(blue_);
    if (hasAlpha_) stream.WriteU8(alpha_);
    return stream.IsOK();
}

void tColorItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& color = static_cast<tColorItem&>(copy);
    color.SetRGBA(red_, green_, blue_, alpha_);
    color.hasAlpha_ = hasAlpha_;
}

// ---- rectangle ----

void tRectItem::SetRect(int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax) {
    xmin_ = xmin;
    xmax_ = xmax;
    ymin_ = ymin;
    ymax_ = ymax;
}

bool tRectItem::Read(tSWFStream& stream) {
    // One width serves all four values: with width 15 that is 5 + 60 = 65 bits, which Align pads
    // to 72 bits, nine bytes.
    const uint32_t bits = stream.UB(5);
    for (int32_t* field : {&xmin_, &xmax_, &ymin_, &ymax_}) stream.ReadSB(*field, bits);
    stream.Align();
    return stream.IsOK();
}

bool tRectItem::Write(tSWFStream& stream) {
    // The width covers the largest value: for xmax 11000 and ymax 8000 with zero minima, 11000
    // needs 14 magnitude bits plus a sign, so the width is 15.
    const uint32_t bits = SignedBitsNeeded({xmin_, xmax_, ymin_, ymax_});
    if (bits > kMaxUB5) return false;
    bool ok = stream.WriteUB(bits, 5);
    for (int32_t field : {xmin_, xmax_, ymin_, ymax_}) ok = ok && stream.WriteSB(field, bits);
    // Padding happens only when every field was written.
    if (ok) stream.Align();
    return ok;
}

void tRectItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    static_cast<tRectItem&>(copy).SetRect(xmin_, xmax_, ymin_, ymax_);
}

// ---- matrix ----

void tMatrixItem::MakeEmpty() {
    // The identity matrix, with no translation.
    scaleX_ = scaleY_ = 1.0f;
    rotateSkew0_ = rotateSkew1_ = 0.0f;
    translateX_ = translateY_ = 0;
}

bool tMatrixItem::Read(tSWFStream& stream) {
    if (stream.Bit()) {
        const uint32_t bits = stream.UB(5);
        stream.ReadFB(scaleX_, bits);
        stream.ReadFB(scaleY_, bits);
    } else {
        // An absent pair is reset to identity, so nothing from an earlier read remains.
        scaleX_ = scaleY_ = 1.0f;
    }
    if (stream.Bit()) {
        const uint32_t bits = stream.UB(5);
        stream.ReadFB(rotateSkew0_, bits);
        stream.ReadFB(rotateSkew1_, bits);
    } else {
        rotateSkew0_ = rotateSkew1_ = 0.0f;
    }
    // The translation has no flag and is always present, even at width 0.
    const uint32_t bits = stream.UB(5);
    stream.ReadSB(translateX_, bits);
    stream.ReadSB(translateY_, bits);
    stream.Align();
    return stream.IsOK();
}

bool tMatrixItem::Write(tSWFStream& stream) {
    // Writes one optional pair of 16.16 values behind its flag bit.
    auto writePair = [&stream](bool present, float first, float second) {
        if (!stream.WriteBit(present)) return false;
        if (!present) return true;
        // The width comes from the stored 16.16 values: a scale of 1.5 is 98304, which needs 17
        // magnitude bits and a sign, so 18.
        const uint32_t bits = SignedBitsNeeded({Fixed16(first), Fixed16(second)});
        return bits <= kMaxUB5 && stream.WriteUB(bits, 5) && stream.WriteFB(first, bits) &&
               stream.WriteFB(second, bits);
    };
    // Scale, then rotate, then translation: the order Read expects.
    if (!writePair(HasScale(), scaleX_, scaleY_) || !writePair(HasRotate(), rotateSkew0_, rotateSkew1_)) return false;
    const uint32_t bits = SignedBitsNeeded({translateX_, translateY_});
    if (bits > kMaxUB5) return false;
    stream.WriteUB(bits, 5);
    stream.WriteSB(translateX_, bits);
    stream.WriteSB(translateY_, bits);
    stream.Align();
    return stream.IsOK();
}

void tMatrixItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& matrix = static_cast<tMatrixItem&>(copy);
    matrix.scaleX_ = scaleX_;
    matrix.scaleY_ = scaleY_;
    matrix.rotateSkew0_ = rotateSkew0_;
    matrix.rotateSkew1_ = rotateSkew1_;
    matrix.translateX_ = translateX_;
    matrix.translateY_ = translateY_;
}

// ---- colour transform ----

bool tCXFormItem::HasAddTerms() const {
    return redAdd_ != 0 || greenAdd_ != 0 || blueAdd_ != 0 || (hasAlpha_ && alphaAdd_ != 0);
}

bool tCXFormItem::HasMultTerms() const {
    // Multipliers are compared with 1, the value that MakeEmpty and Read give an absent
    // multiplier.
    return redMult_ != 1 || greenMult_ != 1 || blueMult_ != 1 || (hasAlpha_ && alphaMult_ != 1);
}

void tCXFormItem::MakeEmpty() {
    redAdd_ = greenAdd_ = blueAdd_ = alphaAdd_ = 0;
    redMult_ = greenMult_ = blueMult_ = alphaMult_ = 1;
}

bool tCXFormItem::Read(tSWFStream& stream) {
    // The add flag comes before the mult flag, but the mult terms are stored before the add terms
    // below.
    const bool hasAdd = stream.Bit();
    const bool hasMult = stream.Bit();
    if (hasAdd || hasMult) {
        // One 4-bit width is shared by both groups of terms.
        const uint32_t bits = stream.UB(4);
        auto readTerms = [&](bool present, int32_t absent, int32_t& red, int32_t& green, int32_t& blue,
                             int32_t& alpha) {
            if (!present) {
                red = green = blue = absent;
                // Without alpha, the alpha term is left untouched.
                if (hasAlpha_) alpha = absent;
                return;
            }
            stream.ReadSB(red, bits);
            stream.ReadSB(green, bits);
            stream.ReadSB(blue, bits);
            if (hasAlpha_) stream.ReadSB(alpha, bits);
        };
        readTerms(hasMult, 1, redMult_, greenMult_, blueMult_, alphaMult_);
        readTerms(hasAdd, 0, redAdd_, greenAdd_, blueAdd_, alphaAdd_);
    }
    stream.Align();
    return stream.IsOK();
}

bool tCXFormItem::Write(tSWFStream& stream) {
    const bool hasAdd = HasAddTerms();
    const bool hasMult = HasMultTerms();
    stream.WriteBit(hasAdd);
    stream.WriteBit(hasMult);
    if (hasAdd || hasMult) {
        // Both present groups must fit one width, so the largest magnitude over them sets it; an
        // alpha term counts only with hasAlpha_.
        int64_t largest = 0;
        auto widen = [&](bool present, int32_t red, int32_t green, int32_t blue, int32_t alpha) {
            if (!present) return;
            largest = MaxAbs(largest, MaxAbs(MaxAbs(red, green), MaxAbs(blue, hasAlpha_ ? alpha : 0)));
        };
        widen(hasMult, redMult_, greenMult_, blueMult_, alphaMult_);
        widen(hasAdd, redAdd_, greenAdd_, blueAdd_, alphaAdd_);
        const uint32_t bits = BitsNeeded(largest, true);
        // Above 15 the width cannot go into the 4-bit field, so nothing more is written and the
        // write fails, with the two flag bits already out.
        if (bits > kMaxUB4) return false;
        stream.WriteUB(bits, 4);
        auto writeTerms = [&](bool present, int32_t red, int32_t green, int32_t blue, int32_t alpha) {
            if (!present) return;
            stream.WriteSB(red, bits);
            stream.WriteSB(green, bits);
            stream.WriteSB(blue, bits);
            if (hasAlpha_) stream.WriteSB(alpha, bits);
        };
        // Mult terms first, then add terms, matching Read.
        writeTerms(hasMult, redMult_, greenMult_, blueMult_, alphaMult_);
        writeTerms(hasAdd, redAdd_, greenAdd_, blueAdd_, alphaAdd_);
    }
    stream.Align();
    return stream.IsOK();
}

void tCXFormItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& form = static_cast<tCXFormItem&>(copy);
    // hasAlpha_ is copied directly instead of through the style.
    form.hasAlpha_ = hasAlpha_;
    form.redAdd_ = redAdd_;
    form.greenAdd_ = greenAdd_;
    form.blueAdd_ = blueAdd_;
    form.alphaAdd_ = alphaAdd_;
    form.redMult_ = redMult_;
    form.greenMult_ = greenMult_;
    form.blueMult_ = blueMult_;
    form.alphaMult_ = alphaMult_;
}

}  // namespace swf
