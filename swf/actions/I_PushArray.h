// The value list of a Push action: typed values filling the whole payload, with
// no count and no terminator on the stream.
#pragma once

#include "swf/core/F_Lists.h"

namespace swf {

class tPushArrayItems : public tSWFItemsUnCountable {
    SWF_CLASS(tPushArrayItems)
public:
    tPushArrayItems(tSWF* owner, uint8_t style) : tSWFItemsUnCountable(owner, style, tSWFItem::Class()) {}

    bool Read(tSWFStream& stream) override;
    // The values alone: nothing follows the last one.
    bool Write(tSWFStream& stream) override { return WriteElements(stream); }
    bool ReadItem(tSWFStream& stream, std::unique_ptr<tSWFItem>& item, const tSWFClassRef& itemClass) override;
    bool WriteItem(tSWFStream& stream, tSWFItem& item) override;

private:
    const tSWFClassRef* ClassForFloat(tSWFStream& stream) const;
};

}  // namespace swf
