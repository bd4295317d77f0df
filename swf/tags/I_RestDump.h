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

}  // namespace swf
