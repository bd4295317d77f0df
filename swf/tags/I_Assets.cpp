/*
 * Reads and writes an asset entry as a 16-bit character id followed by its terminated name.
 * Copying an asset tag copies its asset list into the copy's own list.
 */
#include "swf/tags/I_Assets.h"

namespace swf {

// The id comes first; if reading it fails, the name is not read, because && stops there.
bool tAssetItem::Read(tSWFStream& stream) { return stream.ReadU16(characterId_) && t0TrmStringItem::Read(stream); }

bool tAssetItem::Write(tSWFStream& stream) { return stream.WriteU16(characterId_) && t0TrmStringItem::Write(stream); }

void tAssetItem::CopyFieldsTo(tSWFObject& copy) const {
    t0TrmStringItem::CopyFieldsTo(copy);
    static_cast<tAssetItem&>(copy).characterId_ = characterId_;
}

tAssetTag::tAssetTag(tSWF* owner, uint8_t style)
    : tTag(owner, style), assets_(std::make_unique<tAssetsItem>(owner, style)) {}

void tAssetTag::CopyFieldsTo(tSWFObject& copy) const {
    tTag::CopyFieldsTo(copy);
    assets_->MakeCopy(copy.Owner(), assets_->ItemStyle(), static_cast<tAssetTag&>(copy).assets_);
}

}  // namespace swf
