/*
 * Reads and writes the shape tags: id, bounds, then a shape with styles. The shape records are
 * read and written in the version style that each subclass constructor fixes.
 */
#include "swf/tags/T_DefineShape.h"

namespace swf {

tShapeTag::tShapeTag(tSWF* owner, uint8_t style)
    : tTag(owner, style),
      shapeBounds_(std::make_unique<tRectItem>(owner, kAnyStyle)),
      shapes_(std::make_unique<tShapeWithStyleItem>(owner, style)) {}

void tShapeTag::FixVersionStyle(uint8_t style) {
    // Calls the base setter directly, because this class's own override ignores every style.
    tTag::SetItemStyle(style);
    shapes_->SetItemStyle(style);
}

bool tShapeTag::Read(tSWFStream& stream) {
    // The tag's fixed style decides how the records are parsed.
    return stream.ReadU16(shapeId_) && shapeBounds_->Read(stream) && ReadInStyle(*shapes_, ItemStyle(), stream);
}

bool tShapeTag::Write(tSWFStream& stream) {
    return stream.WriteU16(shapeId_) && shapeBounds_->Write(stream) && WriteInStyle(*shapes_, ItemStyle(), stream);
}

void tShapeTag::CopyFieldsTo(tSWFObject& copy) const {
    tTag::CopyFieldsTo(copy);
    auto& tag = static_cast<tShapeTag&>(copy);
    tag.shapeId_ = shapeId_;
    shapeBounds_->MakeCopy(copy.Owner(), shapeBounds_->ItemStyle(), tag.shapeBounds_);
    // The copy's style was fixed by its own constructor, so the records follow the copy's class.
    shapes_->MakeCopy(copy.Owner(), copy.ItemStyle(), tag.shapes_);
}

tDefineShapeTag::tDefineShapeTag(tSWF* owner, uint8_t style) : tShapeTag(owner, style) { FixVersionStyle(1); }

tDefineShape2Tag::tDefineShape2Tag(tSWF* owner, uint8_t style) : tShapeTag(owner, style) { FixVersionStyle(2); }

tDefineShape3Tag::tDefineShape3Tag(tSWF* owner, uint8_t style) : tShapeTag(owner, style) { FixVersionStyle(3); }

}  // namespace swf
