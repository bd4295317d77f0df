/*
 * Carries a picture tag's character identifier over when the tag is copied.
 */
#include "swf/tags/I_Pictures.h"

namespace swf {

void tDefinePicture::CopyFieldsTo(tSWFObject& copy) const {
    tTag::CopyFieldsTo(copy);
    static_cast<tDefinePicture&>(copy).characterId_ = characterId_;
}

}  // namespace swf
