/*
 * Protect's body is one byte dump, so the copy gets its own dump, made for the copy's owner.
 */
#include "swf/tags/T_Protect.h"

namespace swf {

tProtectTag::tProtectTag(tSWF* owner, uint8_t style)
    : tTag(owner, style), dump_(std::make_unique<tRestDumpItem>(owner, style)) {}

void tProtectTag::CopyFieldsTo(tSWFObject& copy) const {
    tTag::CopyFieldsTo(copy);
    dump_->MakeCopy(copy.Owner(), dump_->ItemStyle(), static_cast<tProtectTag&>(copy).dump_);
}

}  // namespace swf
