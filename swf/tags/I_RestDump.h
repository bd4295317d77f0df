// A raw byte block that takes every byte left in a tag body: sample data, video
// frames and tags held without interpretation.
#pragma once

#include <cstdint>

#include "swf/core/I_Dumps.h"

namespace swf {

class tRestDumpItem : public tDumpItem {
    SWF_CLASS(tRestDumpItem)
public:
    using tDumpItem::tDumpItem;

    bool Read(tSWFStream& stream) override;
};

// Bytes left in the stream; none once a read has run past its end.
inline uint32_t BytesLeft(const tSWFStream& stream) {
    const int32_t remaining = stream.Remaining();
    return remaining > 0 ? static_cast<uint32_t>(remaining) : 0;
}

// Reads every byte left in the stream into a block of any class.
bool ReadRestInto(tSWFStream& stream, tDumpItem& block);

}  // namespace swf
