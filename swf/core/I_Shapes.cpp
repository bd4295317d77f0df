/*
 * Reads and writes the shape record stream and the fill, line and gradient structures it uses;
 * each item streams its fields in a fixed order and hands owned sub-items to their own Read and
 * Write. Constructors create the sub-items, SetItemStyle passes a new style down, and CopyFieldsTo
 * copies plain fields and then deep-copies sub-items through MakeCopy. tShapeItem hands its
 * running index widths to each style change record before reading or writing it and takes them
 * back afterwards, since new style arrays replace them for later records. Writers pick the
 * narrowest widths and return false for values too wide to store.
 */
#include "swf/core/I_Shapes.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "swf/core/F_ClassMemo.h"

namespace swf {

namespace {

// An edge stores its coordinate width minus 2 in four bits.
constexpr uint32_t kMaxEdgeBits = 15 + 2;
// A move's width is stored in five bits, so 31 is the widest it can record.
constexpr uint32_t kMaxMoveBits = 31;
// Style index widths are stored in four bits.
constexpr uint32_t kMaxIndexBits = 15;

// The stored width field of an edge: two bits less than the coordinates use.
uint32_t EdgeWidthField(uint32_t bits) { return bits > 1 ? bits - 2 : 0; }

// Lets Write reject an index that the width in force cannot hold before any index bits are
// written.
bool FitsUnsigned(uint32_t value, uint32_t bits) { return BitsNeeded(value, false) <= bits; }

// The five stored fill types and the class of the sub-record each one uses; within this file
// FillClassFor is reached only through SetFillStyleType, with a type KnownFillType has already
// mapped.
const std::array<tFillClass, 5> kFillClasses = {{
    {ftSolid, &tColorItem::Class},
    {ftLinearGradient, &tLinearGradientItem::Class},
    {ftRadialGradient, &tRadialGradientItem::Class},
    {ftTiledBitmap, &tTiledBitMapItem::Class},
    {ftClippedBitmap, &tClippedBitMapItem::Class},
}};

const tSWFClassRef& FillClassFor(uint8_t type) {
    const tSWFClassRef* found = FindFillClass(kFillClasses, type);
    // A type missing from the table falls back to the solid colour class.
    return found != nullptr ? *found : tColorItem::Class();
}

// Types outside the table are taken for the nearest known kind: gradient bits
// first, then bitmap bits, anything else is a solid fill.
uint8_t KnownFillType(uint8_t type) {
    // The gradient bit 0x10 wins over the bitmap bit: 0x13 holds all of 0x12 and maps to radial,
    // 0x14 maps to linear, and 0x50 also maps to linear.
    if ((type & ftLinearGradient) != 0) return (type & ftRadialGradient) == ftRadialGradient ? ftRadialGradient : ftLinearGradient;
    // 0x43 holds all of 0x41 and maps to clipped, 0x42 maps to tiled; a type such as 0x01 with
    // neither bit becomes solid.
    if ((type & ftTiledBitmap) != 0) return (type & ftClippedBitmap) == ftClippedBitmap ? ftClippedBitmap : ftTiledBitmap;
    return ftSolid;
}

}  // namespace

// Linear scan of the table; with duplicate types the first row wins. The pointer refers to the
// class reference that the row's Class function returns.
const tSWFClassRef* FindFillClass(std::span<const tFillClass> table, uint8_t type) {
    for (const auto& entry : table) {
        if (entry.Type == type) return &entry.Class();
    }
    return nullptr;
}

// ---- edges ----

bool tCurvedEdgeRecordItem::Read(tSWFStream& stream) {
    // The four-bit field is the width minus 2, so widths run from 2 to 17 and all four deltas
    // share one width.
    const uint32_t bits = stream.UB(4) + 2;
    // Fields come in the order control X, control Y, anchor X, anchor Y; a failed read is noticed
    // only through IsOK at the end.
    for (int32_t* field : {&controlDeltaX_, &controlDeltaY_, &anchorDeltaX_, &anchorDeltaY_}) stream.ReadSB(*field, bits);
    return stream.IsOK();
}

bool tCurvedEdgeRecordItem::Write(tSWFStream& stream) {
    // The widest of the four values sets the width used for all of them.
    const uint32_t needed = SignedBitsNeeded({controlDeltaX_, controlDeltaY_, anchorDeltaX_, anchorDeltaY_});
    // Rejected before any bit is written, so a curve that is too wide adds nothing to the stream.
    if (needed > kMaxEdgeBits) return false;
    const uint32_t field = EdgeWidthField(needed);
    stream.WriteUB(field, 4);
    // field + 2 equals the needed width, or 2 when fewer bits were needed, matching what Read
    // reconstructs.
    for (int32_t value : {controlDeltaX_, controlDeltaY_, anchorDeltaX_, anchorDeltaY_}) stream.WriteSB(value, field + 2);
    return stream.IsOK();
}

void tCurvedEdgeRecordItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& edge = static_cast<tCurvedEdgeRecordItem&>(copy);
    edge.controlDeltaX_ = controlDeltaX_;
    edge.controlDeltaY_ = controlDeltaY_;
    edge.anchorDeltaX_ = anchorDeltaX_;
    edge.anchorDeltaY_ = anchorDeltaY_;
}

bool tStraightedEdgeRecordItem::Read(tSWFStream& stream) {
    // Same shared width rule as curved edges.
    const uint32_t bits = stream.UB(4) + 2;
    // First bit set: a general line with both deltas. Otherwise the next bit picks vertical (only
    // Y stored) or horizontal (only X stored), and the missing delta is zero.
    if (stream.Bit()) {
        stream.ReadSB(deltaX_, bits);
        stream.ReadSB(deltaY_, bits);
    } else if (stream.Bit()) {
        deltaX_ = 0;
        stream.ReadSB(deltaY_, bits);
    } else {
        stream.ReadSB(deltaX_, bits);
        deltaY_ = 0;
    }
    return stream.IsOK();
}

// A line along one axis stores one coordinate; a zero-length line is a vertical one.
bool tStraightedEdgeRecordItem::Write(tSWFStream& stream) {
    // Both deltas feed the width; a zero one never widens it, so a vertical line (0, -40) gets the
    // width of -40.
    const uint32_t needed = SignedBitsNeeded({deltaX_, deltaY_});
    if (needed > kMaxEdgeBits) return false;
    const uint32_t field = EdgeWidthField(needed);
    const uint32_t bits = field + 2;
    stream.WriteUB(field, 4);
    if (deltaX_ == 0) {
        // Flags 0 then 1 in one two-bit write, in the order Read tests them; this branch also
        // takes (0, 0).
        stream.WriteUB(0b01, 2);
        stream.WriteSB(deltaY_, bits);
    } else if (deltaY_ != 0) {
        // Both deltas non-zero: the general-line flag is set and both are stored.
        stream.WriteBit(true);
        stream.WriteSB(deltaX_, bits);
        stream.WriteSB(deltaY_, bits);
    } else {
        // Horizontal line: both flags 0, only X stored.
        stream.WriteUB(0b00, 2);
        stream.WriteSB(deltaX_, bits);
    }
    return stream.IsOK();
}

void tStraightedEdgeRecordItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& edge = static_cast<tStraightedEdgeRecordItem&>(copy);
    edge.deltaX_ = deltaX_;
    edge.deltaY_ = deltaY_;
}

// ---- gradients ----

tGradRecordItem::tGradRecordItem(tSWF* owner, uint8_t style)
    : tSWFItem(owner, style), color_(std::make_unique<tColorItem>(owner, style)) {}

// Keeps the colour's style equal to the record's, so the colour gains or loses alpha along with
// it.
void tGradRecordItem::SetItemStyle(uint8_t style) {
    tSWFItem::SetItemStyle(style);
    color_->SetItemStyle(style);
}

bool tGradRecordItem::Read(tSWFStream& stream) {
    // Ratio byte first, then the colour in the record's style; && stops at the first failure, so
    // the colour is not read after a failed ratio.
    return stream.ReadU8(ratio_) && ReadInStyle(*color_, ItemStyle(), stream);
}

bool tGradRecordItem::Write(tSWFStream& stream) {
    return stream.WriteU8(ratio_) && WriteInStyle(*color_, ItemStyle(), stream);
}

void tGradRecordItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& record = static_cast<tGradRecordItem&>(copy);
    record.ratio_ = ratio_;
    // The copy's colour is replaced by a fresh copy of this one, keeping the colour's own style.
    color_->MakeCopy(copy.Owner(), color_->ItemStyle(), record.color_);
}

// The matrix gets kAnyStyle while the gradient takes the record's style.
tFillGradientItem::tFillGradientItem(tSWF* owner, uint8_t style)
    : tSWFItem(owner, style),
      matrix_(std::make_unique<tMatrixItem>(owner, kAnyStyle)),
      gradient_(std::make_unique<tGradientItem>(owner, style)) {}

// Only the gradient is restyled; the matrix keeps kAnyStyle.
void tFillGradientItem::SetItemStyle(uint8_t style) {
    tSWFItem::SetItemStyle(style);
    gradient_->SetItemStyle(style);
}

bool tFillGradientItem::Read(tSWFStream& stream) {
    // The matrix comes before the stop list in the stream.
    return matrix_->Read(stream) && ReadInStyle(*gradient_, ItemStyle(), stream);
}

bool tFillGradientItem::Write(tSWFStream& stream) {
    return matrix_->Write(stream) && WriteInStyle(*gradient_, ItemStyle(), stream);
}

void tFillGradientItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& fill = static_cast<tFillGradientItem&>(copy);
    matrix_->MakeCopy(copy.Owner(), matrix_->ItemStyle(), fill.matrix_);
    gradient_->MakeCopy(copy.Owner(), gradient_->ItemStyle(), fill.gradient_);
}

// ---- bitmap fills ----

tFillBitMapItem::tFillBitMapItem(tSWF* owner, uint8_t style)
    : tSWFItem(owner, style), matrix_(std::make_unique<tMatrixItem>(owner, kAnyStyle)) {}

// Bitmap id as a 16-bit value, then the matrix.
bool tFillBitMapItem::Read(tSWFStream& stream) { return stream.ReadU16(bitmapId_) && matrix_->Read(stream); }

bool tFillBitMapItem::Write(tSWFStream& stream) { return stream.WriteU16(bitmapId_) && matrix_->Write(stream); }

void tFillBitMapItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& fill = static_cast<tFillBitMapItem&>(copy);
    fill.bitmapId_ = bitmapId_;
    matrix_->MakeCopy(copy.Owner(), matrix_->ItemStyle(), fill.matrix_);
}

// ---- styles ----

tFillStyleItem::tFillStyleItem(tSWF* owner, uint8_t style)
    : tSWFItem(owner, style), fill_(std::make_unique<tColorItem>(owner, style)) {}

// Changing the type discards the old sub-record and its data; the same mapped type keeps it.
void tFillStyleItem::SetFillStyleType(uint8_t type) {
    // For example 0x13 maps to 0x12, so on a radial style SetFillStyleType(0x13) changes nothing.
    const uint8_t mapped = KnownFillType(type);
    if (mapped == fillStyleType_) return;
    // The new sub-record gets this item's owner and current style, so its alpha matches the
    // enclosing record.
    fill_ = FillClassFor(mapped).Create(Owner(), ItemStyle());
    // The mapped type is stored, so Write emits 0x12 for a style read as 0x13.
    fillStyleType_ = mapped;
}

void tFillStyleItem::SetItemStyle(uint8_t style) {
    tSWFItem::SetItemStyle(style);
    fill_->SetItemStyle(style);
}

bool tFillStyleItem::Read(tSWFStream& stream) {
    uint8_t type;
    if (!stream.ReadU8(type)) return false;
    // The type has to be applied before reading so the sub-record has the class that the following
    // bytes belong to.
    SetFillStyleType(type);
    return ReadInStyle(*fill_, ItemStyle(), stream);
}

bool tFillStyleItem::Write(tSWFStream& stream) {
    return stream.WriteU8(fillStyleType_) && WriteInStyle(*fill_, ItemStyle(), stream);
}

void tFillStyleItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& style = static_cast<tFillStyleItem&>(copy);
    fill_->MakeCopy(copy.Owner(), fill_->ItemStyle(), style.fill_);
    // The type is copied directly, not through SetFillStyleType, so the copy keeps the MakeCopy
    // result instead of getting a fresh empty sub-record.
    style.fillStyleType_ = fillStyleType_;
}

tLineStyleItem::tLineStyleItem(tSWF* owner, uint8_t style)
    : tSWFItem(owner, style), color_(std::make_unique<tColorItem>(owner, style)) {}

// The colour follows the record's style, so alpha is stored only in style 3.
void tLineStyleItem::SetItemStyle(uint8_t style) {
    tSWFItem::SetItemStyle(style);
    color_->SetItemStyle(style);
}

bool tLineStyleItem::Read(tSWFStream& stream) {
    // 16-bit width, then the colour.
    return stream.ReadU16(width_) && ReadInStyle(*color_, ItemStyle(), stream);
}

bool tLineStyleItem::Write(tSWFStream& stream) {
    return stream.WriteU16(width_) && WriteInStyle(*color_, ItemStyle(), stream);
}

void tLineStyleItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& style = static_cast<tLineStyleItem&>(copy);
    style.width_ = width_;
    color_->MakeCopy(copy.Owner(), color_->ItemStyle(), style.color_);
}

// ---- style change record ----

void tStyleChangeRecordItem::SetStateNewStyles(bool value) {
    // An unchanged state keeps the existing arrays and their contents.
    if (value == StateNewStyles()) return;
    if (value) {
        // Both arrays take the record's owner and style; StateNewStyles needs both to exist.
        newFillStyles_ = std::make_unique<tFillStyleArrayItem>(Owner(), ItemStyle());
        newLineStyles_ = std::make_unique<tLineStyleArrayItem>(Owner(), ItemStyle());
    } else {
        newFillStyles_.reset();
        newLineStyles_.reset();
    }
}

bool tStyleChangeRecordItem::IsEmpty() const {
    // New styles count as a flag here because StateNewStyles stands for the first flag bit.
    return !StateNewStyles() && !stateLineStyle_ && !stateFillStyle1_ && !stateFillStyle0_ && !stateMoveTo_;
}

void tStyleChangeRecordItem::MakeEmpty() {
    // Move deltas and indices stay in their fields but are not written once the flags are cleared.
    SetStateNewStyles(false);
    stateLineStyle_ = stateFillStyle1_ = stateFillStyle0_ = stateMoveTo_ = false;
}

void tStyleChangeRecordItem::SetItemStyle(uint8_t style) {
    tSWFItem::SetItemStyle(style);
    // The arrays exist only while new styles are on.
    if (newFillStyles_) newFillStyles_->SetItemStyle(style);
    if (newLineStyles_) newLineStyles_->SetItemStyle(style);
}

bool tStyleChangeRecordItem::ReadNewStyles(tSWFStream& stream) {
    // Style arrays start on a byte boundary, so the bit reader is aligned first.
    stream.Align();
    const bool ok =
        ReadInStyle(*newFillStyles_, ItemStyle(), stream) && ReadInStyle(*newLineStyles_, ItemStyle(), stream);
    // The two new widths follow the arrays and replace the ones in force; tShapeItem takes them
    // back after Read returns.
    numFillBits_ = static_cast<uint8_t>(stream.UB(4));
    numLineBits_ = static_cast<uint8_t>(stream.UB(4));
    return ok;
}

bool tStyleChangeRecordItem::Read(tSWFStream& stream) {
    // tShapeItem::ReadItem has already used the leading 0 bit; the five flags follow in this
    // order, and the first one creates or frees the arrays.
    SetStateNewStyles(stream.Bit());
    stateLineStyle_ = stream.Bit();
    stateFillStyle1_ = stream.Bit();
    stateFillStyle0_ = stream.Bit();
    stateMoveTo_ = stream.Bit();
    // All flags zero: the end-of-shape record, padded to a byte boundary.
    if (IsEmpty()) {
        stream.Align();
        return stream.IsOK();
    }
    if (stateMoveTo_) {
        // A five-bit width shared by both move deltas.
        const uint32_t bits = stream.UB(5);
        stream.ReadSB(moveDeltaX_, bits);
        stream.ReadSB(moveDeltaY_, bits);
    }
    // Indices use the widths tShapeItem handed in before Read, in the order fill 0, fill 1, line.
    if (stateFillStyle0_) fillStyle0_ = stream.UB(numFillBits_);
    if (stateFillStyle1_) fillStyle1_ = stream.UB(numFillBits_);
    if (stateLineStyle_) lineStyle_ = stream.UB(numLineBits_);
    // New arrays come after the indices, so the indices above still used the old widths.
    if (StateNewStyles() && !ReadNewStyles(stream)) return false;
    return stream.IsOK();
}

bool tStyleChangeRecordItem::WriteNewStyles(tSWFStream& stream) {
    // Same byte alignment as ReadNewStyles.
    stream.Align();
    if (!WriteInStyle(*newFillStyles_, ItemStyle(), stream) || !WriteInStyle(*newLineStyles_, ItemStyle(), stream)) {
        return false;
    }
    // New widths are sized from each array's element count, so an index up to that count fits.
    const uint32_t fillBits = BitsNeeded(newFillStyles_->Count(), false);
    const uint32_t lineBits = BitsNeeded(newLineStyles_->Count(), false);
    // A width above 15 cannot be stored in its four bits.
    if (fillBits > kMaxIndexBits || lineBits > kMaxIndexBits) return false;
    // Stored back into the record so tShapeItem can carry them on to later records.
    numFillBits_ = static_cast<uint8_t>(fillBits);
    numLineBits_ = static_cast<uint8_t>(lineBits);
    stream.WriteUB(fillBits, 4);
    stream.WriteUB(lineBits, 4);
    return stream.IsOK();
}

bool tStyleChangeRecordItem::Write(tSWFStream& stream) {
    // Flag order matches Read: new styles, line, fill 1, fill 0, move.
    for (bool flag : {StateNewStyles(), stateLineStyle_, stateFillStyle1_, stateFillStyle0_, stateMoveTo_}) {
        stream.WriteBit(flag);
    }
    if (IsEmpty()) {
        // End record: the flags only, padded to a byte boundary.
        stream.Align();
        return stream.IsOK();
    }
    if (stateMoveTo_) {
        // The narrowest width that holds both deltas; deltas 100 and -3 share the width of 100.
        const uint32_t bits = SignedBitsNeeded({moveDeltaX_, moveDeltaY_});
        // Five bits can record at most 31.
        if (bits > kMaxMoveBits) return false;
        stream.WriteUB(bits, 5);
        stream.WriteSB(moveDeltaX_, bits);
        stream.WriteSB(moveDeltaY_, bits);
    }
    // An index wider than the width in force would be cut silently.
    if ((stateFillStyle0_ && !FitsUnsigned(fillStyle0_, numFillBits_)) ||
        (stateFillStyle1_ && !FitsUnsigned(fillStyle1_, numFillBits_)) ||
        (stateLineStyle_ && !FitsUnsigned(lineStyle_, numLineBits_))) {
        return false;
    }
    // Indices go out with the widths tShapeItem set before calling Write.
    if (stateFillStyle0_) stream.WriteUB(fillStyle0_, numFillBits_);
    if (stateFillStyle1_) stream.WriteUB(fillStyle1_, numFillBits_);
    if (stateLineStyle_) stream.WriteUB(lineStyle_, numLineBits_);
    // Arrays come last, after the indices written with the old widths.
    if (StateNewStyles() && !WriteNewStyles(stream)) return false;
    return stream.IsOK();
}

void tStyleChangeRecordItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& record = static_cast<tStyleChangeRecordItem&>(copy);
    record.stateLineStyle_ = stateLineStyle_;
    record.stateFillStyle1_ = stateFillStyle1_;
    record.stateFillStyle0_ = stateFillStyle0_;
    record.stateMoveTo_ = stateMoveTo_;
    record.moveDeltaX_ = moveDeltaX_;
    record.moveDeltaY_ = moveDeltaY_;
    record.fillStyle0_ = fillStyle0_;
    record.fillStyle1_ = fillStyle1_;
    record.lineStyle_ = lineStyle_;
    record.numFillBits_ = numFillBits_;
    record.numLineBits_ = numLineBits_;
    // CopyPart is given this record's array pointers whether or not new styles are on.
    CopyPart(newFillStyles_.get(), record.newFillStyles_, copy.Owner());
    CopyPart(newLineStyles_.get(), record.newLineStyles_, copy.Owner());
}

// ---- shape ----

int32_t tShapeItem::AddRecord(tShapeRecordKind kind) {
    // Indexed by tShapeRecordKind, so the order must stay style change, straight edge, curved edge
    // to match the enum values 0, 1, 2.
    static const std::array<const tSWFClassRef& (*)(), 3> kRecordClasses = {
        &tStyleChangeRecordItem::Class, &tStraightedEdgeRecordItem::Class, &tCurvedEdgeRecordItem::Class};
    // Out-of-range kinds and failed creation both return -1.
    if (kind < srStyleChange || kind > srCurvedEdge) return -1;
    std::unique_ptr<tSWFItem> record;
    if (!CreateItem(record, kRecordClasses[static_cast<size_t>(kind)]())) return -1;
    Items().push_back(std::move(record));
    // The new record is last, so its index is Count() - 1.
    return Count() - 1;
}

// The class argument is ignored; the leading bits choose the class.
bool tShapeItem::ReadItem(tSWFStream& stream, std::unique_ptr<tSWFItem>& item, const tSWFClassRef&) {
    bool isEdge;
    if (!stream.ReadBit(isEdge)) return false;
    if (isEdge) {
        bool straight;
        if (!stream.ReadBit(straight)) return false;
        return CreateItem(item, straight ? tStraightedEdgeRecordItem::Class() : tCurvedEdgeRecordItem::Class()) &&
               ReadItemData(stream, *item);
    }
    if (!CreateItem(item, tStyleChangeRecordItem::Class())) return false;
    auto& record = static_cast<tStyleChangeRecordItem&>(*item);
    // The record reads its indices with the shape's current widths.
    record.SetNumFillBits(static_cast<uint8_t>(numFillBits_));
    record.SetNumLineBits(static_cast<uint8_t>(numLineBits_));
    const bool ok = ReadItemData(stream, record);
    // Takes back the widths, which ReadNewStyles may have replaced, for the next record.
    numFillBits_ = record.NumFillBits();
    numLineBits_ = record.NumLineBits();
    return ok;
}

bool tShapeItem::WriteItem(tSWFStream& stream, tSWFItem& item) {
    if (IsA<tStyleChangeRecordItem>(item)) {
        auto& record = static_cast<tStyleChangeRecordItem&>(item);
        // A leading 0 bit marks a style change record.
        if (!stream.WriteBit(false)) return false;
        record.SetNumFillBits(static_cast<uint8_t>(numFillBits_));
        record.SetNumLineBits(static_cast<uint8_t>(numLineBits_));
        const bool ok = WriteItemData(stream, record);
        // New style arrays in this record set the widths for the records after it.
        numFillBits_ = record.NumFillBits();
        numLineBits_ = record.NumLineBits();
        return ok;
    }
    const bool straight = IsA<tStraightedEdgeRecordItem>(item);
    // Items of any other class cannot be written and make the shape fail.
    if (!straight && !IsA<tCurvedEdgeRecordItem>(item)) return false;
    // 1 marks an edge; the next bit is 1 for straight and 0 for curved.
    return stream.WriteBit(true) && stream.WriteBit(straight) && WriteItemData(stream, item);
}

bool tShapeItem::Read(tSWFStream& stream) {
    // Initial widths, used by records before the first new style arrays.
    numFillBits_ = stream.UB(4);
    numLineBits_ = stream.UB(4);
    return tSWFItemsUnCountable::Read(stream);
}

// The first widths cover the indices used before the first new style arrays,
// which bring widths of their own.
bool tShapeItem::ChooseWidths() {
    uint32_t largestFill = 0, largestLine = 0;
    for (const auto& item : Items()) {
        if (!IsA<tStyleChangeRecordItem>(*item)) continue;
        const auto* record = static_cast<const tStyleChangeRecordItem*>(item.get());
        if (record->StateFillStyle0()) largestFill = std::max(largestFill, record->FillStyle0());
        if (record->StateFillStyle1()) largestFill = std::max(largestFill, record->FillStyle1());
        if (record->StateLineStyle()) largestLine = std::max(largestLine, record->LineStyle());
        if (record->StateNewStyles()) break;
    }
    numFillBits_ = BitsNeeded(largestFill, false);
    numLineBits_ = BitsNeeded(largestLine, false);
    // Fails when either width needs more bits than the four-bit field holds.
    return numFillBits_ <= kMaxIndexBits && numLineBits_ <= kMaxIndexBits;
}

bool tShapeItem::Write(tSWFStream& stream) {
    // Widths are recomputed on every write, overwriting any set with SetNumFillBits or left by
    // Read.
    if (!ChooseWidths()) return false;
    stream.WriteUB(numFillBits_, 4);
    stream.WriteUB(numLineBits_, 4);
    // Records are written only after both widths, since the first style change uses them.
    return stream.IsOK() && tSWFItemsUnCountable::Write(stream);
}

void tShapeItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItemsUnCountable::CopyFieldsTo(copy);
    auto& shape = static_cast<tShapeItem&>(copy);
    shape.numFillBits_ = numFillBits_;
    // Widths are copied as they stand; Write recomputes them anyway.
    shape.numLineBits_ = numLineBits_;
}

// ---- shape with styles ----

tShapeWithStyleItem::tShapeWithStyleItem(tSWF* owner, uint8_t style)
    : tSWFItem(owner, style),
      fillStyles_(std::make_unique<tFillStyleArrayItem>(owner, style)),
      lineStyles_(std::make_unique<tLineStyleArrayItem>(owner, style)),
      shape_(std::make_unique<tShapeItem>(owner, style)) {}

// All three parts follow the new style, so the colours inside gain or lose alpha together.
void tShapeWithStyleItem::SetItemStyle(uint8_t style) {
    tSWFItem::SetItemStyle(style);
    fillStyles_->SetItemStyle(style);
    lineStyles_->SetItemStyle(style);
    shape_->SetItemStyle(style);
}

bool tShapeWithStyleItem::Read(tSWFStream& stream) {
    // Stream order: fill styles, line styles, then the shape records.
    return ReadInStyle(*fillStyles_, ItemStyle(), stream) && ReadInStyle(*lineStyles_, ItemStyle(), stream) &&
           ReadInStyle(*shape_, ItemStyle(), stream);
}

bool tShapeWithStyleItem::Write(tSWFStream& stream) {
    return WriteInStyle(*fillStyles_, ItemStyle(), stream) && WriteInStyle(*lineStyles_, ItemStyle(), stream) &&
           WriteInStyle(*shape_, ItemStyle(), stream);
}

void tShapeWithStyleItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& shape = static_cast<tShapeWithStyleItem&>(copy);
    // Each part is replaced in the copy by a deep copy in its own style.
    fillStyles_->MakeCopy(copy.Owner(), fillStyles_->ItemStyle(), shape.fillStyles_);
    lineStyles_->MakeCopy(copy.Owner(), lineStyles_->ItemStyle(), shape.lineStyles_);
    shape_->MakeCopy(copy.Owner(), shape_->ItemStyle(), shape.shape_);
}

}  // namespace swf
