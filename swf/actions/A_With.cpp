/*
 * Reads the 16-bit With block size into the action's single branch.
 */
#include "swf/actions/A_With.h"

namespace swf {

bool tWithAction::Read(tSWFStream& stream) {
    uint16_t size;
    const bool ok = stream.ReadU16(size);
    SetSize(size);
    return ok;
}

}  // namespace swf
