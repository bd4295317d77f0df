/*
 * Reads a dump sized to every byte still left in the body.
 */
#include "swf/tags/I_RestDump.h"

namespace swf {

bool tRestDumpItem::Read(tSWFStream& stream) {
    SetDumpSize(BytesLeft(stream));
    return tDumpItem::Read(stream);
}

}  // namespace swf
