/*
 * The shared remove base copies only the depth. RemoveObject adds the character id, which comes
 * before the depth on the wire.
 */
#include "swf/tags/T_RemoveObject.h"

namespace swf {

void tReMoveObject::CopyFieldsTo(tSWFObject& copy) const {
    tTag::CopyFieldsTo(copy);
    static_cast<tReMoveObject&>(copy).depth_ = depth_;
}

// Both 16-bit reads run before a single IsOK check decides the result.
bool tReMoveObjectTag::Read(tSWFStream& stream) {
    uint16_t depth = 0;
    stream.ReadU16(characterId_);
    stream.ReadU16(depth);
    SetDepth(depth);
    return stream.IsOK();
}

bool tReMoveObjectTag::Write(tSWFStream& stream) {
    return stream.WriteU16(characterId_) && stream.WriteU16(Depth());
}

void tReMoveObjectTag::CopyFieldsTo(tSWFObject& copy) const {
    tReMoveObject::CopyFieldsTo(copy);
    static_cast<tReMoveObjectTag&>(copy).characterId_ = characterId_;
}

}  // namespace swf
