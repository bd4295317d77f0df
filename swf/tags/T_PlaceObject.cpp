/*
 * Handles the shared place base (depth) and PlaceObject: character id, depth, matrix, then an
 * optional colour transform in whatever body is left. A transform that reports IsEmpty is not
 * kept: Read drops it and Write leaves it out.
 */
#include "swf/tags/T_PlaceObject.h"


namespace swf {

void tPlaceObject::CopyFieldsTo(tSWFObject& copy) const {
    tTag::CopyFieldsTo(copy);
    static_cast<tPlaceObject&>(copy).depth_ = depth_;
}

tPlaceObjectTag::tPlaceObjectTag(tSWF* owner, uint8_t style)
    : tPlaceObject(owner, style), matrix_(std::make_unique<tMatrixItem>(owner, kAnyStyle)) {}

tCXFormItem& tPlaceObjectTag::ColorTransform() {
    // This call creates a transform when there is none. Code that only needs to test for one
    // should use HasColorTransform.
    if (!colorTransform_) colorTransform_ = std::make_unique<tCXFormItem>(Owner(), kAnyStyle);
    return *colorTransform_;
}

bool tPlaceObjectTag::Read(tSWFStream& stream) {
    // Cleared first, so a tag re-read without a transform does not keep the old one.
    colorTransform_.reset();
    uint16_t depth = 0;
    stream.ReadU16(characterId_);
    stream.ReadU16(depth);
    SetDepth(depth);
    if (!stream.IsOK() || !matrix_->Read(stream)) return false;
    // No bytes left after the matrix means the tag has no colour transform.
    if (stream.Remaining() <= 0) return true;
    tCXFormItem& transform = ColorTransform();
    // PlaceObject's transform has no alpha terms, so the form is set before the item parses.
    transform.SetHasAlpha(false);
    const bool ok = transform.Read(stream);
    // The transform is also dropped on failure, so a half-read transform never stays attached. The
    // failure is still returned.
    if (!ok || transform.IsEmpty()) colorTransform_.reset();
    return ok;
}

bool tPlaceObjectTag::Write(tSWFStream& stream) {
    if (!stream.WriteU16(characterId_) || !stream.WriteU16(Depth()) || !matrix_->Write(stream)) return false;
    if (!colorTransform_ || colorTransform_->IsEmpty()) return true;
    // Alpha is forced off again, so a transform given alpha elsewhere is still written in the form
    // Read expects.
    colorTransform_->SetHasAlpha(false);
    return colorTransform_->Write(stream);
}

void tPlaceObjectTag::CopyFieldsTo(tSWFObject& copy) const {
    tPlaceObject::CopyFieldsTo(copy);
    auto& tag = static_cast<tPlaceObjectTag&>(copy);
    tag.characterId_ = characterId_;
    matrix_->MakeCopy(copy.Owner(), matrix_->ItemStyle(), tag.matrix_);
    // When this tag has no transform, the copy ends with none as well.
    CopyPart(colorTransform_.get(), tag.colorTransform_, copy.Owner());
}

}  // namespace swf
