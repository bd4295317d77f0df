/*
 * Reads, writes and copies the morph shape records, in which each value comes as a start and an
 * end value. A fill style reads its type byte first and lets SetFillStyleType pick the sub-record
 * class from kMorphFillClasses; only then does the sub-record read itself. Each Read and Write
 * handles the fields in the order they are stored. Each CopyFieldsTo copies the plain fields and
 * rebuilds the owned sub-items through MakeCopy for the copy's owner. The fill style array stops
 * reading at the first element that fails.
 */
#include "swf/core/I_MorphShapes.h"

#include <array>

#include "swf/core/F_Debugger.h"
#include "swf/core/I_Shapes.h"

namespace swf {

namespace {

// Five morph fill types are listed; any other type byte finds no entry, so SetFillStyleType
// refuses it. Linear and radial fills share one layout, as do tiled and clipped bitmaps; only the
// class that is created differs.
const std::array<tFillClass, 5> kMorphFillClasses = {{
    {ftSolid, &tMorphColorItem::Class},
    {ftLinearGradient, &tMorphLinearGradientItem::Class},
    {ftRadialGradient, &tMorphRadialGradientItem::Class},
    {ftTiledBitmap, &tMorphTiledBitMapItem::Class},
    {ftClippedBitmap, &tMorphClippedBitMapItem::Class},
}};

// Morph colours always carry alpha, whatever style the pair was given.
std::unique_ptr<tColorItem> NewMorphColor(tSWF* owner) { return std::make_unique<tColorItem>(owner, kMorphStyle); }

// Each copy is made in the style of its source colour.
void CopyColors(const tColorItem& start, const tColorItem& end, tSWF* owner, std::unique_ptr<tColorItem>& startCopy,
                std::unique_ptr<tColorItem>& endCopy) {
    start.MakeCopy(owner, start.ItemStyle(), startCopy);
    end.MakeCopy(owner, end.ItemStyle(), endCopy);
}

}  // namespace

// ---- colour pair ----

tMorphColorItem::tMorphColorItem(tSWF* owner, uint8_t)
    : tSWFItem(owner, kMorphStyle), startColor_(NewMorphColor(owner)), endColor_(NewMorphColor(owner)) {}

bool tMorphColorItem::Read(tSWFStream& stream) {
    // Reading stops after the start colour if that fails. Both colours use the pair's style, which
    // the constructor fixes at kMorphStyle.
    return ReadInStyle(*startColor_, ItemStyle(), stream) && ReadInStyle(*endColor_, ItemStyle(), stream);
}

bool tMorphColorItem::Write(tSWFStream& stream) {
    return WriteInStyle(*startColor_, ItemStyle(), stream) && WriteInStyle(*endColor_, ItemStyle(), stream);
}

void tMorphColorItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& pair = static_cast<tMorphColorItem&>(copy);
    CopyColors(*startColor_, *endColor_, copy.Owner(), pair.startColor_, pair.endColor_);
}

// ---- gradients ----

tMorphGradRecordItem::tMorphGradRecordItem(tSWF* owner, uint8_t style)
    : tSWFItem(owner, style),
      startColor_(std::make_unique<tColorItem>(owner, style)),
      endColor_(std::make_unique<tColorItem>(owner, style)) {}

// The end ratio is read even after a bad start colour, so the record keeps what it can.
bool tMorphGradRecordItem::Read(tSWFStream& stream) {
    stream.ReadU8(startRatio_);
    const bool startOK = ReadInStyle(*startColor_, ItemStyle(), stream);
    stream.ReadU8(endRatio_);
    const bool endOK = ReadInStyle(*endColor_, ItemStyle(), stream);
    // The result is false if either colour failed, even though both were attempted.
    return startOK && endOK;
}

bool tMorphGradRecordItem::Write(tSWFStream& stream) {
    return stream.WriteU8(startRatio_) && WriteInStyle(*startColor_, ItemStyle(), stream) &&
           stream.WriteU8(endRatio_) && WriteInStyle(*endColor_, ItemStyle(), stream);
}

void tMorphGradRecordItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& record = static_cast<tMorphGradRecordItem&>(copy);
    record.startRatio_ = startRatio_;
    record.endRatio_ = endRatio_;
    CopyColors(*startColor_, *endColor_, copy.Owner(), record.startColor_, record.endColor_);
}

tMorphFillGradientItem::tMorphFillGradientItem(tSWF* owner, uint8_t style)
    : tSWFItem(owner, style),
      startMatrix_(std::make_unique<tMatrixItem>(owner, kAnyStyle)),
      endMatrix_(std::make_unique<tMatrixItem>(owner, kAnyStyle)),
      gradient_(std::make_unique<tMorphGradientItem>(owner, style)) {}

bool tMorphFillGradientItem::Read(tSWFStream& stream) {
    // A failed matrix stops the read before the gradient list.
    if (!startMatrix_->Read(stream) || !endMatrix_->Read(stream)) return false;
    return ReadInStyle(*gradient_, ItemStyle(), stream);
}

bool tMorphFillGradientItem::Write(tSWFStream& stream) {
    if (!startMatrix_->Write(stream) || !endMatrix_->Write(stream)) return false;
    return WriteInStyle(*gradient_, ItemStyle(), stream);
}

void tMorphFillGradientItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& fill = static_cast<tMorphFillGradientItem&>(copy);
    // The matrices are copied in their own style, kAnyStyle from the constructor, and the gradient
    // keeps its own style.
    startMatrix_->MakeCopy(copy.Owner(), startMatrix_->ItemStyle(), fill.startMatrix_);
    endMatrix_->MakeCopy(copy.Owner(), endMatrix_->ItemStyle(), fill.endMatrix_);
    gradient_->MakeCopy(copy.Owner(), gradient_->ItemStyle(), fill.gradient_);
}

// ---- bitmap fills ----

tMorphFillBitMapItem::tMorphFillBitMapItem(tSWF* owner, uint8_t style)
    : tSWFItem(owner, style),
      startMatrix_(std::make_unique<tMatrixItem>(owner, kAnyStyle)),
      endMatrix_(std::make_unique<tMatrixItem>(owner, kAnyStyle)) {}

bool tMorphFillBitMapItem::Read(tSWFStream& stream) {
    // The stored order is bitmap id, start matrix, end matrix; the first failure ends the read.
    return stream.ReadU16(bitmapId_) && startMatrix_->Read(stream) && endMatrix_->Read(stream);
}

bool tMorphFillBitMapItem::Write(tSWFStream& stream) {
    return stream.WriteU16(bitmapId_) && startMatrix_->Write(stream) && endMatrix_->Write(stream);
}

void tMorphFillBitMapItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& fill = static_cast<tMorphFillBitMapItem&>(copy);
    fill.bitmapId_ = bitmapId_;
    startMatrix_->MakeCopy(copy.Owner(), startMatrix_->ItemStyle(), fill.startMatrix_);
    endMatrix_->MakeCopy(copy.Owner(), endMatrix_->ItemStyle(), fill.endMatrix_);
}

// ---- styles ----

tMorphFillStyleItem::tMorphFillStyleItem(tSWF* owner, uint8_t)
    : tSWFItem(owner, kMorphStyle), fill_(std::make_unique<tMorphColorItem>(owner, kMorphStyle)) {}

bool tMorphFillStyleItem::SetFillStyleType(uint8_t type) {
    const tSWFClassRef* fillClass = FindFillClass(kMorphFillClasses, type);
    if (fillClass == nullptr) {
        Debugger().Log(this, ecInvalidParameter, lkInternalError, 0, "FillStyle");
        return false;
    }
    // Setting the current type again keeps the sub-record and its values. A different type
    // replaces the sub-record with a new, empty item of the table's class in this item's style,
    // and the old one is dropped.
    if (type == fillStyleType_) return true;
    fill_ = fillClass->Create(Owner(), ItemStyle());
    fillStyleType_ = type;
    return true;
}

bool tMorphFillStyleItem::Read(tSWFStream& stream) {
    uint8_t type;
    // The type byte comes first so that fill_ has the right class before its contents are read; an
    // unknown type fails with that byte already consumed.
    if (!stream.ReadU8(type) || !SetFillStyleType(type)) return false;
    return ReadInStyle(*fill_, ItemStyle(), stream);
}

bool tMorphFillStyleItem::Write(tSWFStream& stream) {
    // The byte written is fillStyleType_, not a value taken from the class of fill_.
    if (!stream.WriteU8(fillStyleType_)) return false;
    return WriteInStyle(*fill_, ItemStyle(), stream);
}

void tMorphFillStyleItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& style = static_cast<tMorphFillStyleItem&>(copy);
    fill_->MakeCopy(copy.Owner(), fill_->ItemStyle(), style.fill_);
    style.fillStyleType_ = fillStyleType_;
}

tMorphLineStyleItem::tMorphLineStyleItem(tSWF* owner, uint8_t style)
    : tSWFItem(owner, style), startColor_(NewMorphColor(owner)), endColor_(NewMorphColor(owner)) {}

bool tMorphLineStyleItem::Read(tSWFStream& stream) {
    stream.ReadU16(startWidth_);
    stream.ReadU16(endWidth_);
    // The two width reads are checked together through IsOK. The colours always use kMorphStyle,
    // whatever this item's own style is.
    return stream.IsOK() && ReadInStyle(*startColor_, kMorphStyle, stream) &&
           ReadInStyle(*endColor_, kMorphStyle, stream);
}

bool tMorphLineStyleItem::Write(tSWFStream& stream) {
    return stream.WriteU16(startWidth_) && stream.WriteU16(endWidth_) &&
           WriteInStyle(*startColor_, kMorphStyle, stream) && WriteInStyle(*endColor_, kMorphStyle, stream);
}

void tMorphLineStyleItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& style = static_cast<tMorphLineStyleItem&>(copy);
    style.startWidth_ = startWidth_;
    style.endWidth_ = endWidth_;
    CopyColors(*startColor_, *endColor_, copy.Owner(), style.startColor_, style.endColor_);
}

// ---- style arrays ----

tMorphFillStylesItem::tMorphFillStylesItem(tSWF* owner, uint8_t)
    : tSWFItemsByteWordCount(owner, kMorphStyle, tMorphFillStyleItem::Class()) {}

bool tMorphFillStylesItem::ReadItem(tSWFStream& stream, std::unique_ptr<tSWFItem>& item,
                                    const tSWFClassRef& itemClass) {
    // After one element has failed, each later call in the same Read gives an empty item and false
    // without touching the stream.
    if (elementFailed_) {
        item.reset();
        return false;
    }
    const bool ok = tSWFItemsByteWordCount::ReadItem(stream, item, itemClass);
    // The failure is remembered so the calls that follow stop, because the stream position after a
    // failed element is not known.
    elementFailed_ = !ok;
    return ok;
}

bool tMorphFillStylesItem::Read(tSWFStream& stream) {
    // The flag is cleared before and after the base read so each Read starts afresh; the result is
    // false if the base read or any element failed.
    elementFailed_ = false;
    const bool ok = tSWFItemsByteWordCount::Read(stream);
    const bool complete = !elementFailed_;
    elementFailed_ = false;
    return ok && complete;
}

tMorphLineStylesItem::tMorphLineStylesItem(tSWF* owner, uint8_t)
    : tSWFItemsByteWordCount(owner, kMorphStyle, tMorphLineStyleItem::Class()) {}

}  // namespace swf
