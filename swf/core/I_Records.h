// Small bit-packed records that tags are built from: colour, rectangle, matrix
// and colour transform. Writers pick the narrowest field width that holds the values.
#pragma once

#include <cstdint>

#include "swf/core/F_Base.h"

namespace swf {

// Holds one colour. Whether alpha is present starts from the style given at construction, true
// only for style 3, and SetHasAlpha can change it apart from the style.
class tColorItem : public tSWFItem {
    SWF_CLASS(tColorItem)
public:
    tColorItem(tSWF* owner, uint8_t style) : tSWFItem(owner, style), hasAlpha_(style == 3) {}

    uint8_t Red() const { return red_; }
    void SetRed(uint8_t value) { red_ = value; }
    uint8_t Green() const { return green_; }
    void SetGreen(uint8_t value) { green_ = value; }
    uint8_t Blue() const { return blue_; }
    void SetBlue(uint8_t value) { blue_ = value; }
    uint8_t Alpha() const { return alpha_; }
    void SetAlpha(uint8_t value) { alpha_ = value; }
    bool HasAlpha() const { return hasAlpha_; }
    void SetHasAlpha(bool value) { hasAlpha_ = value; }
    // Sets all four channels in one call; leaving out alpha passes 255, an opaque colour.
    void SetRGBA(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255);

    // Styles 1 and 2 store colours without alpha, style 3 with it.
    void SetItemStyle(uint8_t style) override;
    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    // A fresh colour is opaque white until it is set.
    uint8_t red_ = 255, green_ = 255, blue_ = 255, alpha_ = 255;
    // No default initializer: the constructor always sets it from the style.
    bool hasAlpha_;
};

// Axis-aligned bounds as four signed values, all zero on construction.
class tRectItem : public tSWFItem {
    SWF_CLASS(tRectItem)
public:
    using tSWFItem::tSWFItem;

    int32_t Xmin() const { return xmin_; }
    void SetXmin(int32_t value) { xmin_ = value; }
    int32_t Xmax() const { return xmax_; }
    void SetXmax(int32_t value) { xmax_ = value; }
    int32_t Ymin() const { return ymin_; }
    void SetYmin(int32_t value) { ymin_ = value; }
    int32_t Ymax() const { return ymax_; }
    void SetYmax(int32_t value) { ymax_ = value; }
    // Arguments go in the order xmin, xmax, ymin, ymax, not as two corner points; passing x, y, x,
    // y gives a different rectangle.
    void SetRect(int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax);

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    int32_t xmin_ = 0, xmax_ = 0, ymin_ = 0, ymax_ = 0;
};

// 2D transform: two scale factors and two rotate/skew factors as floats, plus an integer
// translation. The defaults are the identity with no offset, which IsEmpty reports as empty.
class tMatrixItem : public tSWFItem {
    SWF_CLASS(tMatrixItem)
public:
    using tSWFItem::tSWFItem;

    float ScaleX() const { return scaleX_; }
    void SetScaleX(float value) { scaleX_ = value; }
    float ScaleY() const { return scaleY_; }
    void SetScaleY(float value) { scaleY_ = value; }
    float RotateSkew0() const { return rotateSkew0_; }
    void SetRotateSkew0(float value) { rotateSkew0_ = value; }
    float RotateSkew1() const { return rotateSkew1_; }
    void SetRotateSkew1(float value) { rotateSkew1_ = value; }
    int32_t TranslateX() const { return translateX_; }
    void SetTranslateX(int32_t value) { translateX_ = value; }
    int32_t TranslateY() const { return translateY_; }
    void SetTranslateY(int32_t value) { translateY_ = value; }

    // Exact float comparison: any scale even slightly off 1.0, such as 0.9999, counts as present.
    bool HasScale() const { return scaleX_ != 1.0f || scaleY_ != 1.0f; }
    bool HasRotate() const { return rotateSkew0_ != 0.0f || rotateSkew1_ != 0.0f; }

    // Empty means identity with no offset; for example scale 1 and 1, skew 0 and 0, translate 3
    // and 0 is not empty because of the X offset.
    bool IsEmpty() const override { return !HasScale() && !HasRotate() && translateX_ == 0 && translateY_ == 0; }
    void MakeEmpty() override;
    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    float rotateSkew0_ = 0.0f, rotateSkew1_ = 0.0f;
    int32_t translateX_ = 0, translateY_ = 0;
};

// Colour transform. Multiply terms hold the raw 8.8 values as stored (256 is 1.0);
// the value 1 marks absent multiply terms.
class tCXFormItem : public tSWFItem {
    SWF_CLASS(tCXFormItem)
public:
    using tSWFItem::tSWFItem;

    bool HasAlpha() const { return hasAlpha_; }
    void SetHasAlpha(bool value) { hasAlpha_ = value; }
    int32_t RedAdd() const { return redAdd_; }
    void SetRedAdd(int32_t value) { redAdd_ = value; }
    int32_t GreenAdd() const { return greenAdd_; }
    void SetGreenAdd(int32_t value) { greenAdd_ = value; }
    int32_t BlueAdd() const { return blueAdd_; }
    void SetBlueAdd(int32_t value) { blueAdd_ = value; }
    int32_t AlphaAdd() const { return alphaAdd_; }
    void SetAlphaAdd(int32_t value) { alphaAdd_ = value; }
    int32_t RedMult() const { return redMult_; }
    void SetRedMult(int32_t value) { redMult_ = value; }
    int32_t GreenMult() const { return greenMult_; }
    void SetGreenMult(int32_t value) { greenMult_ = value; }
    int32_t BlueMult() const { return blueMult_; }
    void SetBlueMult(int32_t value) { blueMult_ = value; }
    int32_t AlphaMult() const { return alphaMult_; }
    void SetAlphaMult(int32_t value) { alphaMult_ = value; }

    bool HasAddTerms() const;
    bool HasMultTerms() const;

    bool IsEmpty() const override { return !HasAddTerms() && !HasMultTerms(); }
    void MakeEmpty() override;
    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    // Starts false whatever the item style, unlike tColorItem, so alpha terms have to be switched
    // on with SetHasAlpha.
    bool hasAlpha_ = false;
    int32_t redAdd_ = 0, greenAdd_ = 0, blueAdd_ = 0, alphaAdd_ = 0;
    // A new transform thus has no multiply terms; storing 256 instead keeps a multiply term that
    // leaves the channel unchanged.
    int32_t redMult_ = 1, greenMult_ = 1, blueMult_ = 1, alphaMult_ = 1;
};

}  // namespace swf
