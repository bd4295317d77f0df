// Named characters exchanged between movies: the asset list that ExportAssets and
// ImportAssets carry, and the tag base that owns it.
#pragma once

#include <cstdint>
#include <memory>

#include "swf/core/I_Strings.h"

namespace swf {

// A character id followed by the name it goes by.
class tAssetItem : public t0TrmStringItem {
    SWF_CLASS(tAssetItem)
public:
    using t0TrmStringItem::t0TrmStringItem;

    uint16_t CharacterId() const { return characterId_; }
    void SetCharacterId(uint16_t value) { characterId_ = value; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint16_t characterId_ = 0;
};

class tAssetsItem : public tSWFItemsWordCount {
    SWF_CLASS(tAssetsItem)
public:
    tAssetsItem(tSWF* owner, uint8_t style) : tSWFItemsWordCount(owner, style, tAssetItem::Class()) {}
    tAssetItem* Asset(int32_t index) const { return ItemAs<tAssetItem>(index); }
};

class tAssetTag : public tTag {
public:
    tAssetTag(tSWF* owner, uint8_t style);

    tAssetsItem& Assets() const { return *assets_; }

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    std::unique_ptr<tAssetsItem> assets_;
};

}  // namespace swf
