// DefineSprite: a movie clip with a timeline of its own. Its tag list runs in
// sprite mode, where only control tags are parsed and the rest is held raw.
#pragma once

#include <cstdint>
#include <memory>

#include "swf/core/I_Tags.h"

namespace swf {

class tDefineSpriteTag : public tTag {
    SWF_CLASS(tDefineSpriteTag)
public:
    tDefineSpriteTag(tSWF* owner, uint8_t style);

    uint16_t SpriteId() const { return spriteId_; }
    void SetSpriteId(uint16_t value) { spriteId_ = value; }
    tTagsItem& Tags() const { return *tags_; }

    bool Read(tSWFStream& stream) override { return stream.ReadU16(spriteId_) && tags_->Read(stream); }
    bool Write(tSWFStream& stream) override { return stream.WriteU16(spriteId_) && tags_->Write(stream); }

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint16_t spriteId_ = 0;
    std::unique_ptr<tTagsItem> tags_;
};

}  // namespace swf
