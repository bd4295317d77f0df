#include "swf/tags/I_Pictures.h"

namespace swf {

void tDefinePicture::CopyFieldsTo(tSWFObject& copy) const {
    tTag::CopyFieldsTo(copy);
    static_cast<tDefinePicture&>(copy).characterId_ = characterId_;
}

bool ReadRestInto(tSWFStream& stream, tDumpItem& block) {
    const int32_t remaining = stream.Remaining();
    block.SetDumpSize(remaining > 0 ? static_cast<uint32_t>(remaining) : 0);
    return block.Read(stream);
}

}  // namespace swf
