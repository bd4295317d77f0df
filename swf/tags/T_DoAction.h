// Frame scripts (DoAction, code 12) and sprite initialisation scripts
// (DoInitAction, code 59): tags whose body is an action list.
#pragma once

#include <memory>

#include "swf/actions/I_Actions.h"

namespace swf {

// A frame script whose whole body is one action list. Reading and writing hand the stream straight
// to that list.
class tDoActionTag : public tTag {
    SWF_CLASS(tDoActionTag)
public:
    // The list is created here with kAnyStyle rather than the tag's style. So actions_ is set from
    // construction on, and Actions() can dereference it.
    tDoActionTag(tSWF* owner, uint8_t style)
        : tTag(owner, style), actions_(std::make_unique<tActionsItem>(owner, kAnyStyle)) {}

    tActionsItem& Actions() { return *actions_; }
    const tActionsItem& Actions() const { return *actions_; }

    bool Read(tSWFStream& stream) override { return actions_->Read(stream); }
    bool Write(tSWFStream& stream) override { return actions_->Write(stream); }

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    std::unique_ptr<tActionsItem> actions_;
};

// Like tDoActionTag, but the action list is preceded by the 16-bit id of the sprite it
// initialises.
class tDoInitActionsTag : public tTag {
    SWF_CLASS(tDoInitActionsTag)
public:
    tDoInitActionsTag(tSWF* owner, uint8_t style)
        : tTag(owner, style), actions_(std::make_unique<tActionsItem>(owner, kAnyStyle)) {}

    uint16_t SpriteId() const { return spriteId_; }
    void SetSpriteId(uint16_t value) { spriteId_ = value; }
    tActionsItem& Actions() { return *actions_; }
    const tActionsItem& Actions() const { return *actions_; }

    // The sprite id comes first. If its read or write fails, && stops before the action list is
    // touched.
    bool Read(tSWFStream& stream) override { return stream.ReadU16(spriteId_) && actions_->Read(stream); }
    bool Write(tSWFStream& stream) override { return stream.WriteU16(spriteId_) && actions_->Write(stream); }

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint16_t spriteId_ = 0;
    std::unique_ptr<tActionsItem> actions_;
};

}  // namespace swf
