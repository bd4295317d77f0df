// RemoveObject2: takes whatever is at a depth off the display list.
#pragma once

#include "swf/tags/T_RemoveObject.h"

namespace swf {

class tReMoveObject2Tag : public tReMoveObject {
    SWF_CLASS(tReMoveObject2Tag)
public:
    using tReMoveObject::tReMoveObject;

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override { return stream.WriteU16(Depth()); }
};

}  // namespace swf
