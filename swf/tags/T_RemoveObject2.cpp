/*
 * Reads the depth, RemoveObject2's only field; the depth is stored even when the read fails.
 */
#include "swf/tags/T_RemoveObject2.h"

namespace swf {

bool tReMoveObject2Tag::Read(tSWFStream& stream) {
    uint16_t depth = 0;
    const bool ok = stream.ReadU16(depth);
    SetDepth(depth);
    return ok;
}

}  // namespace swf
