/*
 * tText holds the character id, and tTextTag adds bounds, a matrix and text records, all built
 * with the style passed at construction. Reading and writing go in that order.
 */
#include "swf/tags/T_DefineText.h"

namespace swf {

void tText::CopyFieldsTo(tSWFObject& copy) const {
    tTag::CopyFieldsTo(copy);
    static_cast<tText&>(copy).characterId_ = characterId_;
}

tTextTag::tTextTag(tSWF* owner, uint8_t fixedStyle)
    : tText(owner, fixedStyle),
      bounds_(std::make_unique<tRectItem>(owner, fixedStyle)),
      matrix_(std::make_unique<tMatrixItem>(owner, fixedStyle)),
      records_(std::make_unique<tTextRecordsItem>(owner, fixedStyle)) {}

bool tTextTag::Read(tSWFStream& stream) {
    uint16_t id = 0;
    // Stops at once on a short stream; the id is stored only when it was read.
    if (!stream.ReadU16(id)) return false;
    SetCharacterId(id);
    // The text records are parsed in the tag's own style.
    return bounds_->Read(stream) && matrix_->Read(stream) && ReadInStyle(*records_, ItemStyle(), stream);
}

bool tTextTag::Write(tSWFStream& stream) {
    return stream.WriteU16(CharacterId()) && bounds_->Write(stream) && matrix_->Write(stream) &&
           WriteInStyle(*records_, ItemStyle(), stream);
}

void tTextTag::CopyFieldsTo(tSWFObject& copy) const {
    tText::CopyFieldsTo(copy);
    auto& tag = static_cast<tTextTag&>(copy);
    bounds_->MakeCopy(copy.Owner(), bounds_->ItemStyle(), tag.bounds_);
    matrix_->MakeCopy(copy.Owner(), matrix_->ItemStyle(), tag.matrix_);
    // Records are copied in the source tag's style, while bounds and matrix keep their own styles.
    records_->MakeCopy(copy.Owner(), ItemStyle(), tag.records_);
}

}  // namespace swf
