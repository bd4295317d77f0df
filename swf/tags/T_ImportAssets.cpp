/*
 * Import tag body: the URL string first, then the asset list from tAssetTag. Read and Write keep
 * that order, and && skips the assets once the URL fails.
 */
#include "swf/tags/T_ImportAssets.h"

namespace swf {

tImportAssetsTag::tImportAssetsTag(tSWF* owner, uint8_t style)
    : tAssetTag(owner, style), url_(std::make_unique<t0TrmStringItem>(owner, style)) {}

bool tImportAssetsTag::Read(tSWFStream& stream) { return url_->Read(stream) && Assets().Read(stream); }

bool tImportAssetsTag::Write(tSWFStream& stream) { return url_->Write(stream) && Assets().Write(stream); }

void tImportAssetsTag::CopyFieldsTo(tSWFObject& copy) const {
    tAssetTag::CopyFieldsTo(copy);
    url_->MakeCopy(copy.Owner(), url_->ItemStyle(), static_cast<tImportAssetsTag&>(copy).url_);
}

}  // namespace swf
