// Vector shapes: fill and line styles, the shape record stream (style changes,
// straight and curved edges, end record) with its running style index widths.
// The three DefineShape versions differ only through the item style (1, 2, 3)
// every record inherits from its tag: colours gain alpha in 3, style array
// counts escape to 16 bits from 2 on.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "swf/core/F_Lists.h"
#include "swf/core/I_Records.h"

namespace swf {

// A curved edge given by two deltas, a control point and an anchor point. All four values share
// one width of 2 to 17 bits, which Write picks from the widest one.
class tCurvedEdgeRecordItem : public tSWFItem {
    SWF_CLASS(tCurvedEdgeRecordItem)
public:
    using tSWFItem::tSWFItem;

    int32_t ControlDeltaX() const { return controlDeltaX_; }
    void SetControlDeltaX(int32_t value) { controlDeltaX_ = value; }
    int32_t ControlDeltaY() const { return controlDeltaY_; }
    void SetControlDeltaY(int32_t value) { controlDeltaY_ = value; }
    int32_t AnchorDeltaX() const { return anchorDeltaX_; }
    void SetAnchorDeltaX(int32_t value) { anchorDeltaX_ = value; }
    int32_t AnchorDeltaY() const { return anchorDeltaY_; }
    void SetAnchorDeltaY(int32_t value) { anchorDeltaY_ = value; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    // Signed deltas, zero on construction.
    int32_t controlDeltaX_ = 0, controlDeltaY_ = 0, anchorDeltaX_ = 0, anchorDeltaY_ = 0;
};

// A straight edge as an X and a Y delta; Write stores a single delta when the other one is zero.
class tStraightedEdgeRecordItem : public tSWFItem {
    SWF_CLASS(tStraightedEdgeRecordItem)
public:
    using tSWFItem::tSWFItem;

    int32_t DeltaX() const { return deltaX_; }
    void SetDeltaX(int32_t value) { deltaX_ = value; }
    int32_t DeltaY() const { return deltaY_; }
    void SetDeltaY(int32_t value) { deltaY_ = value; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    // A zero deltaX or deltaY shortens the record by one coordinate.
    int32_t deltaX_ = 0, deltaY_ = 0;
};

// One gradient stop: a ratio byte and a colour whose alpha follows the record's style.
class tGradRecordItem : public tSWFItem {
    SWF_CLASS(tGradRecordItem)
public:
    tGradRecordItem(tSWF* owner, uint8_t style);

    uint8_t Ratio() const { return ratio_; }
    void SetRatio(uint8_t value) { ratio_ = value; }
    // Gives the owned colour for editing in place; the constructor creates it.
    tColorItem& Color() const { return *color_; }

    void SetItemStyle(uint8_t style) override;
    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint8_t ratio_ = 0;
    // Owned; CopyFieldsTo replaces it in a copy with a deep copy.
    std::unique_ptr<tColorItem> color_;
};

// Ordered stop list of a gradient; tGradRecordItem is the entry class it passes to its base.
class tGradientItem : public tSWFItemsByteCount {
    SWF_CLASS(tGradientItem)
public:
    tGradientItem(tSWF* owner, uint8_t style) : tSWFItemsByteCount(owner, style, tGradRecordItem::Class()) {}
    // The entry at index, typed as tGradRecordItem through ItemAs.
    tGradRecordItem* Record(int32_t index) const { return ItemAs<tGradRecordItem>(index); }
};

// Shared body of linear and radial gradient fills: a matrix followed by the stop list.
class tFillGradientItem : public tSWFItem {
    SWF_CLASS(tFillGradientItem)
public:
    tFillGradientItem(tSWF* owner, uint8_t style);

    tMatrixItem& GradientMatrix() const { return *matrix_; }
    tGradientItem& Gradient() const { return *gradient_; }

    void SetItemStyle(uint8_t style) override;
    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    // Created with kAnyStyle and never restyled, unlike the gradient.
    std::unique_ptr<tMatrixItem> matrix_;
    std::unique_ptr<tGradientItem> gradient_;
};

// Adds nothing to its base; only its class, looked up in the fill type table, tells it apart from
// a radial fill.
class tLinearGradientItem : public tFillGradientItem {
    SWF_CLASS(tLinearGradientItem)
public:
    using tFillGradientItem::tFillGradientItem;
};

// Same fields as its base; the class alone marks a radial fill.
class tRadialGradientItem : public tFillGradientItem {
    SWF_CLASS(tRadialGradientItem)
public:
    using tFillGradientItem::tFillGradientItem;
};

// Bitmap fill: a 16-bit bitmap id followed by a matrix, shared by tiled and clipped fills.
class tFillBitMapItem : public tSWFItem {
    SWF_CLASS(tFillBitMapItem)
public:
    tFillBitMapItem(tSWF* owner, uint8_t style);

    uint16_t BitmapId() const { return bitmapId_; }
    void SetBitmapId(uint16_t value) { bitmapId_ = value; }
    tMatrixItem& BitmapMatrix() const { return *matrix_; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint16_t bitmapId_ = 0;
    std::unique_ptr<tMatrixItem> matrix_;
};

// Same fields as its base; the class marks a tiled fill in the fill type table.
class tTiledBitMapItem : public tFillBitMapItem {
    SWF_CLASS(tTiledBitMapItem)
public:
    using tFillBitMapItem::tFillBitMapItem;
};

// Same fields as its base; the class marks a clipped fill in the fill type table.
class tClippedBitMapItem : public tFillBitMapItem {
    SWF_CLASS(tClippedBitMapItem)
public:
    using tFillBitMapItem::tFillBitMapItem;
};

// Fill style types as stored.
enum tFillType : uint8_t {
    ftSolid = 0x00,
    // Bit 0x10 is set in every gradient type; KnownFillType tests it first.
    ftLinearGradient = 0x10,
    ftRadialGradient = 0x12,
    // Bit 0x40 is set in both bitmap types.
    ftTiledBitmap = 0x40,
    ftClippedBitmap = 0x41,
};

// One row of a fill type table: the stored type and the class of its sub-record.
struct tFillClass {
    uint8_t Type;
    // Called on lookup and returns the class to create for the row's type.
    const tSWFClassRef& (*Class)();
};

// The sub-record class of a type, or none when the table lacks the type.
const tSWFClassRef* FindFillClass(std::span<const tFillClass> table, uint8_t type);

// One fill style: a type byte plus a sub-record whose class depends on the type.
class tFillStyleItem : public tSWFItem {
    SWF_CLASS(tFillStyleItem)
public:
    tFillStyleItem(tSWF* owner, uint8_t style);

    // One of the five tFillType values, because SetFillStyleType maps a type before storing it.
    uint8_t FillStyleType() const { return fillStyleType_; }
    // Unknown types are mapped to the nearest known one; a new type replaces the sub-record.
    void SetFillStyleType(uint8_t type);
    // The sub-record of the type: tColorItem, a gradient or a bitmap fill.
    tSWFItem& Fill() const { return *fill_; }

    void SetItemStyle(uint8_t style) override;
    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    // Starts as solid, matching the tColorItem the constructor creates.
    uint8_t fillStyleType_ = ftSolid;
    // Its class follows fillStyleType_; SetFillStyleType replaces both together and CopyFieldsTo
    // copies both.
    std::unique_ptr<tSWFItem> fill_;
};

// Line style: a 16-bit width and then a colour whose alpha follows the style.
class tLineStyleItem : public tSWFItem {
    SWF_CLASS(tLineStyleItem)
public:
    tLineStyleItem(tSWF* owner, uint8_t style);

    uint16_t Width() const { return width_; }
    void SetWidth(uint16_t value) { width_ = value; }
    tColorItem& Color() const { return *color_; }

    void SetItemStyle(uint8_t style) override;
    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint16_t width_ = 0;
    std::unique_ptr<tColorItem> color_;
};

// The list of fill styles held by a shape or by a style change record.
class tFillStyleArrayItem : public tSWFItemsByteWordCount {
    SWF_CLASS(tFillStyleArrayItem)
public:
    tFillStyleArrayItem(tSWF* owner, uint8_t style) : tSWFItemsByteWordCount(owner, style, tFillStyleItem::Class()) {}
    // The entry at index, typed as tFillStyleItem.
    tFillStyleItem* Style(int32_t index) const { return ItemAs<tFillStyleItem>(index); }
};

// The list of line styles held by a shape or by a style change record.
class tLineStyleArrayItem : public tSWFItemsByteWordCount {
    SWF_CLASS(tLineStyleArrayItem)
public:
    tLineStyleArrayItem(tSWF* owner, uint8_t style) : tSWFItemsByteWordCount(owner, style, tLineStyleItem::Class()) {}
    tLineStyleItem* Style(int32_t index) const { return ItemAs<tLineStyleItem>(index); }
};

// One non-edge shape record: an optional move, optional fill and line indices, and optional new
// style arrays. Each part is read and written only when its flag is set, and the index widths come
// from the enclosing shape.
class tStyleChangeRecordItem : public tSWFItem {
    SWF_CLASS(tStyleChangeRecordItem)
public:
    using tSWFItem::tSWFItem;

    // The new-styles flag has no field of its own: it is on exactly when both arrays exist.
    bool StateNewStyles() const { return newFillStyles_ && newLineStyles_; }
    // True creates two empty style arrays, false frees them.
    void SetStateNewStyles(bool value);
    bool StateLineStyle() const { return stateLineStyle_; }
    void SetStateLineStyle(bool value) { stateLineStyle_ = value; }
    bool StateFillStyle1() const { return stateFillStyle1_; }
    void SetStateFillStyle1(bool value) { stateFillStyle1_ = value; }
    bool StateFillStyle0() const { return stateFillStyle0_; }
    void SetStateFillStyle0(bool value) { stateFillStyle0_ = value; }
    bool StateMoveTo() const { return stateMoveTo_; }
    void SetStateMoveTo(bool value) { stateMoveTo_ = value; }

    int32_t MoveDeltaX() const { return moveDeltaX_; }
    void SetMoveDeltaX(int32_t value) { moveDeltaX_ = value; }
    int32_t MoveDeltaY() const { return moveDeltaY_; }
    void SetMoveDeltaY(int32_t value) { moveDeltaY_ = value; }
    uint32_t FillStyle0() const { return fillStyle0_; }
    void SetFillStyle0(uint32_t value) { fillStyle0_ = value; }
    uint32_t FillStyle1() const { return fillStyle1_; }
    void SetFillStyle1(uint32_t value) { fillStyle1_ = value; }
    uint32_t LineStyle() const { return lineStyle_; }
    void SetLineStyle(uint32_t value) { lineStyle_ = value; }
    // Null while new styles are off.
    tFillStyleArrayItem* NewFillStyles() const { return newFillStyles_.get(); }
    tLineStyleArrayItem* NewLineStyles() const { return newLineStyles_.get(); }

    // Index widths in force when the record is read or written; new styles change them.
    uint8_t NumFillBits() const { return numFillBits_; }
    void SetNumFillBits(uint8_t value) { numFillBits_ = value; }
    uint8_t NumLineBits() const { return numLineBits_; }
    void SetNumLineBits(uint8_t value) { numLineBits_ = value; }

    // With no state flag set the record is the end-of-shape record.
    bool IsEmpty() const override;
    void MakeEmpty() override;
    void SetItemStyle(uint8_t style) override;
    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    bool ReadNewStyles(tSWFStream& stream);
    bool WriteNewStyles(tSWFStream& stream);

    // Each flag makes Read and Write handle one part; after the new-styles flag they come in the
    // stream as line, fill 1, fill 0, move.
    bool stateLineStyle_ = false, stateFillStyle1_ = false, stateFillStyle0_ = false, stateMoveTo_ = false;
    // Signed move deltas sharing one width of up to 31 bits.
    int32_t moveDeltaX_ = 0, moveDeltaY_ = 0;
    // Written with numFillBits_ or numLineBits_; Write fails when an index does not fit.
    uint32_t fillStyle0_ = 0, fillStyle1_ = 0, lineStyle_ = 0;
    std::unique_ptr<tFillStyleArrayItem> newFillStyles_;
    std::unique_ptr<tLineStyleArrayItem> newLineStyles_;
    // Zero until the shape hands widths in or new style arrays replace them.
    uint8_t numFillBits_ = 0, numLineBits_ = 0;
};

// Kinds of record AddRecord appends.
enum tShapeRecordKind : int32_t { srStyleChange = 0, srStraightEdge = 1, srCurvedEdge = 2 };

// Record list of a shape: each record is tagged by its leading bits, and the fill and line index
// widths are written before the records.
class tShapeItem : public tSWFItemsUnCountable {
    SWF_CLASS(tShapeItem)
public:
    tShapeItem(tSWF* owner, uint8_t style) : tSWFItemsUnCountable(owner, style, tStyleChangeRecordItem::Class()) {}

    uint32_t NumFillBits() const { return numFillBits_; }
    // Write recomputes the widths, so a value set here does not reach the output.
    void SetNumFillBits(uint32_t value) { numFillBits_ = value; }
    uint32_t NumLineBits() const { return numLineBits_; }
    void SetNumLineBits(uint32_t value) { numLineBits_ = value; }

    // Appends a record of the given kind and returns its index (-1 if it could not be made).
    int32_t AddRecord(tShapeRecordKind kind);

    // Each record carries its own type bits: 0 for a style change, 1 and a straight bit for an edge.
    bool ReadItem(tSWFStream& stream, std::unique_ptr<tSWFItem>& item, const tSWFClassRef& itemClass) override;
    // A style change record is written with the shape's current widths and hands back any new
    // ones.
    bool WriteItem(tSWFStream& stream, tSWFItem& item) override;
    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    // Sets both widths from the indices used before the first new style arrays; false when one
    // needs more than 15 bits.
    bool ChooseWidths();

    // Running widths: set by Read from the header or by ChooseWidths, then updated record by
    // record.
    uint32_t numFillBits_ = 0, numLineBits_ = 0;
};

// A full shape: fill styles, line styles, then the records, all in one item style.
class tShapeWithStyleItem : public tSWFItem {
    SWF_CLASS(tShapeWithStyleItem)
public:
    tShapeWithStyleItem(tSWF* owner, uint8_t style);

    // The returned parts are owned by this item and created in its constructor.
    tFillStyleArrayItem& FillStyles() const { return *fillStyles_; }
    tLineStyleArrayItem& LineStyles() const { return *lineStyles_; }
    tShapeItem& Shape() const { return *shape_; }

    void SetItemStyle(uint8_t style) override;
    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    // Owned and restyled together with the shape by SetItemStyle.
    std::unique_ptr<tFillStyleArrayItem> fillStyles_;
    std::unique_ptr<tLineStyleArrayItem> lineStyles_;
    std::unique_ptr<tShapeItem> shape_;
};

}  // namespace swf
