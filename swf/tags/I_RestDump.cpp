#include "swf/tags/I_RestDump.h"

namespace swf {

bool tRestDumpItem::Read(tSWFStream& stream) {
    const int32_t remaining = stream.Remaining();
    SetDumpSize(remaining > 0 ? static_cast<uint32_t>(remaining) : 0);
    return tDumpItem::Read(stream);
}

}  // namespace swf
