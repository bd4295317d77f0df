// ImportAssets: takes named characters from the movie at a URL.
#pragma once

#include <memory>

#include "swf/tags/I_Assets.h"

namespace swf {

class tImportAssetsTag : public tAssetTag {
    SWF_CLASS(tImportAssetsTag)
public:
    tImportAssetsTag(tSWF* owner, uint8_t style);

    t0TrmStringItem& URL() const { return *url_; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    std::unique_ptr<t0TrmStringItem> url_;
};

}  // namespace swf
