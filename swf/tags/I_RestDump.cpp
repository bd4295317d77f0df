#include "swf/tags/I_RestDump.h"

namespace swf {

bool tRestDumpItem::Read(tSWFStream& stream) {
    SetDumpSize(BytesLeft(stream));
    return tDumpItem::Read(stream);
}

bool ReadRestInto(tSWFStream& stream, tDumpItem& block) {
    block.SetDumpSize(BytesLeft(stream));
    return block.Read(stream);
}

}  // namespace swf
