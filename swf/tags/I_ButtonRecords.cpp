/*
 * Reads and writes one button record: a byte of four reserved bits and four state flags, then,
 * unless every flag is clear, the character id, depth, placement matrix and, for style 6 only, a
 * colour transform with alpha. A record with no flag set is the end marker and has no further
 * fields. The style decides whether a colour transform exists, so the style setup runs again after
 * a read.
 */
#include "swf/tags/I_ButtonRecords.h"

#include "swf/tags/I_BitFields.h"

namespace swf {

namespace {

constexpr uint32_t kReservedBits = 4;

}  // namespace

// Running the style setup here means a record made with style 6 starts with its colour transform.
tButtonRecord::tButtonRecord(tSWF* owner, uint8_t style) : tSWFItem(owner, style) { SetItemStyle(style); }

tMatrixItem& tButtonRecord::PlaceMatrix() {
    if (!placeMatrix_) placeMatrix_ = std::make_unique<tMatrixItem>(Owner(), ItemStyle());
    return *placeMatrix_;
}

bool tButtonRecord::IsEmpty() const { return stateHitTest_ == 0 && stateDown_ == 0 && stateOver_ == 0 && stateUp_ == 0; }

void tButtonRecord::MakeEmpty() {
    stateHitTest_ = stateDown_ = stateOver_ = stateUp_ = 0;
    placeMatrix_.reset();
    colorTransform_.reset();
}

void tButtonRecord::SetItemStyle(uint8_t style) {
    tSWFItem::SetItemStyle(style);
    if (style != kButton2Style) {
        colorTransform_.reset();
    } else if (!colorTransform_) {
        colorTransform_ = std::make_unique<tCXFormItem>(Owner(), style);
    }
}

bool tButtonRecord::Read(tSWFStream& stream) {
    // Clearing first drops a matrix and transform left from an earlier read, so an end record read
    // into this item holds neither.
    MakeEmpty();
    if (!ReadReservedField(this, stream, reserved_, kReservedBits)) return false;
    for (uint8_t* flag : {&stateHitTest_, &stateDown_, &stateOver_, &stateUp_}) *flag = ReadFlag(stream);
    if (IsEmpty()) return stream.IsOK();
    stream.ReadU16(characterId_);
    stream.ReadU16(placeDepth_);
    if (!PlaceMatrix().Read(stream)) return false;
    // MakeEmpty removed the colour transform; running the style setup again recreates it only for
    // style 6, so style 5 records read no transform.
    SetItemStyle(ItemStyle());
    if (colorTransform_) {
        colorTransform_->SetHasAlpha(true);
        if (!colorTransform_->Read(stream)) return false;
    }
    return stream.IsOK();
}

bool tButtonRecord::Write(tSWFStream& stream) {
    if (!WriteBitField(stream, reserved_, kReservedBits)) return false;
    for (uint8_t flag : {stateHitTest_, stateDown_, stateOver_, stateUp_}) stream.WriteBit(flag != 0);
    if (IsEmpty()) return stream.IsOK();
    stream.WriteU16(characterId_);
    stream.WriteU16(placeDepth_);
    if (!PlaceMatrix().Write(stream)) return false;
    if (colorTransform_ && !colorTransform_->Write(stream)) return false;
    return stream.IsOK();
}

void tButtonRecord::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& record = static_cast<tButtonRecord&>(copy);
    record.reserved_ = reserved_;
    record.stateHitTest_ = stateHitTest_;
    record.stateDown_ = stateDown_;
    record.stateOver_ = stateOver_;
    record.stateUp_ = stateUp_;
    record.characterId_ = characterId_;
    record.placeDepth_ = placeDepth_;
    CopyPart(placeMatrix_.get(), record.placeMatrix_, copy.Owner());
    CopyPart(colorTransform_.get(), record.colorTransform_, copy.Owner());
}

}  // namespace swf
