// ExportAssets: makes characters of this movie available to others by name.
#pragma once

#include "swf/tags/I_Assets.h"

namespace swf {

class tExportAssetsTag : public tAssetTag {
    SWF_CLASS(tExportAssetsTag)
public:
    using tAssetTag::tAssetTag;

    bool Read(tSWFStream& stream) override { return Assets().Read(stream); }
    bool Write(tSWFStream& stream) override { return Assets().Write(stream); }
};

}  // namespace swf
