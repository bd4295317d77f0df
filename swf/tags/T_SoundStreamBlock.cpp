/*
 * A block's data lives in one sound data item. The copy gets its own item, built for the copy's
 * owner with the same style.
 */
#include "swf/tags/T_SoundStreamBlock.h"

namespace swf {

tSoundStreamBlockTag::tSoundStreamBlockTag(tSWF* owner, uint8_t style)
    : tTag(owner, style), data_(std::make_unique<tSoundDataItem>(owner, style)) {}

void tSoundStreamBlockTag::CopyFieldsTo(tSWFObject& copy) const {
    tTag::CopyFieldsTo(copy);
    data_->MakeCopy(copy.Owner(), data_->ItemStyle(), static_cast<tSoundStreamBlockTag&>(copy).data_);
}

}  // namespace swf
