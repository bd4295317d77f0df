// Morph shape records: every value comes as a start and an end value, and every
// colour carries alpha, so these records keep item style 3 whatever they are given.
#pragma once

#include <cstdint>
#include <memory>

#include "swf/core/F_Lists.h"
#include "swf/core/I_Records.h"

namespace swf {

// Item style 3 is the style in which tColorItem::SetItemStyle turns alpha on; morph colours and
// several morph records are built with it whatever style they are given.
constexpr uint8_t kMorphStyle = 3;

// Solid morph fill made of a start and an end colour. The constructor ignores its style argument
// and uses kMorphStyle.
class tMorphColorItem : public tSWFItem {
    SWF_CLASS(tMorphColorItem)
public:
    tMorphColorItem(tSWF* owner, uint8_t style);

    tColorItem& StartColor() const { return *startColor_; }
    tColorItem& EndColor() const { return *endColor_; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    std::unique_ptr<tColorItem> startColor_, endColor_;
};

// One gradient stop in both shapes, stored as start ratio, start colour, end ratio, end colour;
// the colours take the record's own style.
class tMorphGradRecordItem : public tSWFItem {
    SWF_CLASS(tMorphGradRecordItem)
public:
    tMorphGradRecordItem(tSWF* owner, uint8_t style);

    uint8_t StartRatio() const { return startRatio_; }
    void SetStartRatio(uint8_t value) { startRatio_ = value; }
    uint8_t EndRatio() const { return endRatio_; }
    void SetEndRatio(uint8_t value) { endRatio_ = value; }
    tColorItem& StartColor() const { return *startColor_; }
    tColorItem& EndColor() const { return *endColor_; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint8_t startRatio_ = 0, endRatio_ = 0;
    std::unique_ptr<tColorItem> startColor_, endColor_;
};

// The gradient of a morph fill: a list of tMorphGradRecordItem elements handled by
// tSWFItemsByteCount.
class tMorphGradientItem : public tSWFItemsByteCount {
    SWF_CLASS(tMorphGradientItem)
public:
    tMorphGradientItem(tSWF* owner, uint8_t style)
        : tSWFItemsByteCount(owner, style, tMorphGradRecordItem::Class()) {}
    tMorphGradRecordItem* Record(int32_t index) const { return ItemAs<tMorphGradRecordItem>(index); }
};

// Gradient morph fill: start and end gradient matrices followed by the gradient list.
class tMorphFillGradientItem : public tSWFItem {
    SWF_CLASS(tMorphFillGradientItem)
public:
    tMorphFillGradientItem(tSWF* owner, uint8_t style);

    tMatrixItem& StartGradientMatrix() const { return *startMatrix_; }
    tMatrixItem& EndGradientMatrix() const { return *endMatrix_; }
    tMorphGradientItem& Gradient() const { return *gradient_; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    // The matrices are always built in kAnyStyle; only the gradient takes the fill's style.
    std::unique_ptr<tMatrixItem> startMatrix_, endMatrix_;
    std::unique_ptr<tMorphGradientItem> gradient_;
};

// Same layout as its base; the class alone records that the fill is linear, and it is chosen from
// the fill type byte.
class tMorphLinearGradientItem : public tMorphFillGradientItem {
    SWF_CLASS(tMorphLinearGradientItem)
public:
    using tMorphFillGradientItem::tMorphFillGradientItem;
};

// Radial counterpart of the linear class, with the identical layout.
class tMorphRadialGradientItem : public tMorphFillGradientItem {
    SWF_CLASS(tMorphRadialGradientItem)
public:
    using tMorphFillGradientItem::tMorphFillGradientItem;
};

// Bitmap morph fill: a 16-bit bitmap id followed by start and end bitmap matrices.
class tMorphFillBitMapItem : public tSWFItem {
    SWF_CLASS(tMorphFillBitMapItem)
public:
    tMorphFillBitMapItem(tSWF* owner, uint8_t style);

    uint16_t BitmapId() const { return bitmapId_; }
    void SetBitmapId(uint16_t value) { bitmapId_ = value; }
    tMatrixItem& StartBitmapMatrix() const { return *startMatrix_; }
    tMatrixItem& EndBitmapMatrix() const { return *endMatrix_; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint16_t bitmapId_ = 0;
    std::unique_ptr<tMatrixItem> startMatrix_, endMatrix_;
};

// Tiled and clipped bitmap fills differ only by class, which is picked from the fill type byte.
class tMorphTiledBitMapItem : public tMorphFillBitMapItem {
    SWF_CLASS(tMorphTiledBitMapItem)
public:
    using tMorphFillBitMapItem::tMorphFillBitMapItem;
};

class tMorphClippedBitMapItem : public tMorphFillBitMapItem {
    SWF_CLASS(tMorphClippedBitMapItem)
public:
    using tMorphFillBitMapItem::tMorphFillBitMapItem;
};

// A morph fill style: a type byte and a sub-record whose class follows that type. The constructor
// fixes the style at kMorphStyle and starts with a colour pair as the sub-record.
class tMorphFillStyleItem : public tSWFItem {
    SWF_CLASS(tMorphFillStyleItem)
public:
    tMorphFillStyleItem(tSWF* owner, uint8_t style);

    uint8_t FillStyleType() const { return fillStyleType_; }
    // A type without a morph fill is logged and refused: type and sub-record stay.
    bool SetFillStyleType(uint8_t type);
    // The sub-record is returned as the base type; its class follows FillStyleType.
    tSWFItem& Fill() const { return *fill_; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint8_t fillStyleType_ = 0;
    std::unique_ptr<tSWFItem> fill_;
};

// A morph line style: start and end widths as 16-bit values, then start and end colours, read and
// written in kMorphStyle.
class tMorphLineStyleItem : public tSWFItem {
    SWF_CLASS(tMorphLineStyleItem)
public:
    tMorphLineStyleItem(tSWF* owner, uint8_t style);

    uint16_t StartWidth() const { return startWidth_; }
    void SetStartWidth(uint16_t value) { startWidth_ = value; }
    uint16_t EndWidth() const { return endWidth_; }
    void SetEndWidth(uint16_t value) { endWidth_ = value; }
    tColorItem& StartColor() const { return *startColor_; }
    tColorItem& EndColor() const { return *endColor_; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint16_t startWidth_ = 0, endWidth_ = 0;
    std::unique_ptr<tColorItem> startColor_, endColor_;
};

// A fill style that could not be read leaves the stream at an unknown place, so
// reading the array stops there and the array reports failure.
class tMorphFillStylesItem : public tSWFItemsByteWordCount {
    SWF_CLASS(tMorphFillStylesItem)
public:
    tMorphFillStylesItem(tSWF* owner, uint8_t style);
    tMorphFillStyleItem* Style(int32_t index) const { return ItemAs<tMorphFillStyleItem>(index); }

    // Overrides the base per-element read; after one failure it refuses the rest of the array.
    bool ReadItem(tSWFStream& stream, std::unique_ptr<tSWFItem>& item, const tSWFClassRef& itemClass) override;
    bool Read(tSWFStream& stream) override;

private:
    // Set by ReadItem on a failed element and cleared at both ends of Read.
    bool elementFailed_ = false;
};

// Line style array, with no failure tracking beyond the base class.
class tMorphLineStylesItem : public tSWFItemsByteWordCount {
    SWF_CLASS(tMorphLineStylesItem)
public:
    tMorphLineStylesItem(tSWF* owner, uint8_t style);
    tMorphLineStyleItem* Style(int32_t index) const { return ItemAs<tMorphLineStyleItem>(index); }
};

}  // namespace swf
