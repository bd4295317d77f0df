/*
 * Reads, writes and edits PlaceObject2: one byte of eight flag bits, the depth, then the optional
 * fields in a fixed order. Matrix, colour transform, name and clip actions are owned parts whose
 * presence is their flag, so their flag setters create or free them. Character, ratio and clip
 * depth instead keep flag bytes beside plain values. Read sets every flag before ReadParts
 * consults them, and Write builds the flag bits from the same state, so the flags and the fields
 * stay in step.
 */
#include "swf/tags/T_PlaceObject2.h"


namespace swf {

namespace {

// Creates or frees an optional part so that its presence matches `present`.
template <class T>
void SetPresence(std::unique_ptr<T>& part, bool present, tSWF* owner) {
    // An existing part is kept, so setting the flag twice does not wipe its contents.
    if (present && !part) part = std::make_unique<T>(owner, kAnyStyle);
    // Freeing a part loses its contents; setting the flag again yields a new, empty part.
    if (!present) part.reset();
}

}  // namespace

void tPlaceObject2Tag::SetHasMatrix(bool value) { SetPresence(matrix_, value, Owner()); }

void tPlaceObject2Tag::SetMatrix(const tMatrixItem* matrix) { CopyPart(matrix, matrix_, Owner()); }

void tPlaceObject2Tag::SetHasColorTransform(bool value) {
    SetPresence(colorTransform_, value, Owner());
    // PlaceObject2 transforms carry alpha, so every transform made present here is switched to
    // that form.
    if (colorTransform_) colorTransform_->SetHasAlpha(true);
}

void tPlaceObject2Tag::SetColorTransform(const tCXFormItem* transform) {
    CopyPart(transform, colorTransform_, Owner());
}

void tPlaceObject2Tag::SetHasName(bool value) { SetPresence(name_, value, Owner()); }

void tPlaceObject2Tag::SetName(const t0TrmStringItem* name) { CopyPart(name, name_, Owner()); }

void tPlaceObject2Tag::SetHasClipActions(bool value) { SetPresence(clipActions_, value, Owner()); }

void tPlaceObject2Tag::SetClipActions(const tClipActionsItem* clipActions) {
    CopyPart(clipActions, clipActions_, Owner());
}

// The fields come in flag order: character id, matrix, colour transform, ratio, name, clip depth,
// clip actions. WriteParts must keep exactly this order.
bool tPlaceObject2Tag::ReadParts(tSWFStream& stream) {
    // The results of the plain 16-bit reads are not checked one by one; the IsOK check below
    // covers character, ratio and clip depth.
    if (hasCharacter_) stream.ReadU16(characterId_);
    if (matrix_ && !matrix_->Read(stream)) return false;
    if (colorTransform_) {
        // Alpha is set again in case it was turned off after SetHasColorTransform, so the item
        // reads the form with alpha.
        colorTransform_->SetHasAlpha(true);
        if (!colorTransform_->Read(stream)) return false;
    }
    if (hasRatio_) stream.ReadU16(ratio_);
    if (name_ && !name_->Read(stream)) return false;
    if (hasClipDepth_) stream.ReadU16(clipDepth_);
    if (!stream.IsOK()) return false;
    // Clip actions are read last, and only after IsOK has confirmed every field before them.
    return !clipActions_ || clipActions_->Read(stream);
}

bool tPlaceObject2Tag::Read(tSWFStream& stream) {
    // The bits are taken in stream order, clip actions first and move last, mirroring Write's
    // list. Example: the flag bits 00000110 mean matrix and character are present and every other
    // flag is clear.
    SetHasClipActions(stream.Bit());
    hasClipDepth_ = stream.Bit();
    SetHasName(stream.Bit());
    hasRatio_ = stream.Bit();
    SetHasColorTransform(stream.Bit());
    SetHasMatrix(stream.Bit());
    hasCharacter_ = stream.Bit();
    move_ = stream.Bit();
    uint16_t depth = 0;
    stream.ReadU16(depth);
    SetDepth(depth);
    // The depth follows the eight flag bits, and the parts are read only if the stream is still
    // OK.
    return stream.IsOK() && ReadParts(stream);
}

bool tPlaceObject2Tag::WriteParts(tSWFStream& stream) {
    if (hasCharacter_) stream.WriteU16(characterId_);
    if (matrix_ && !matrix_->Write(stream)) return false;
    if (colorTransform_) {
        colorTransform_->SetHasAlpha(true);
        if (!colorTransform_->Write(stream)) return false;
    }
    if (hasRatio_) stream.WriteU16(ratio_);
    if (name_ && !name_->Write(stream)) return false;
    if (hasClipDepth_) stream.WriteU16(clipDepth_);
    if (!stream.IsOK()) return false;
    return !clipActions_ || clipActions_->Write(stream);
}

bool tPlaceObject2Tag::Write(tSWFStream& stream) {
    // The list mirrors Read's bit order. The uint8_t flags are compared with 0, so any non-zero
    // value is written as 1.
    for (bool flag : {HasClipActions(), hasClipDepth_ != 0, HasName(), hasRatio_ != 0, HasColorTransform(),
                      HasMatrix(), hasCharacter_ != 0, move_ != 0}) {
        stream.WriteBit(flag);
    }
    return stream.WriteU16(Depth()) && WriteParts(stream);
}

void tPlaceObject2Tag::CopyFieldsTo(tSWFObject& copy) const {
    tPlaceObject::CopyFieldsTo(copy);
    auto& tag = static_cast<tPlaceObject2Tag&>(copy);
    tag.characterId_ = characterId_;
    tag.ratio_ = ratio_;
    tag.clipDepth_ = clipDepth_;
    tag.hasCharacter_ = hasCharacter_;
    tag.move_ = move_;
    tag.hasRatio_ = hasRatio_;
    tag.hasClipDepth_ = hasClipDepth_;
    // CopyPart gives the copy its own part when the source has one and none otherwise, so the
    // presence flags travel with the parts.
    CopyPart(matrix_.get(), tag.matrix_, copy.Owner());
    CopyPart(colorTransform_.get(), tag.colorTransform_, copy.Owner());
    CopyPart(name_.get(), tag.name_, copy.Owner());
    CopyPart(clipActions_.get(), tag.clipActions_, copy.Owner());
}

}  // namespace swf
