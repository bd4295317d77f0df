// With (0x94): run the next Size bytes of actions with an object as scope.
#pragma once

#include "swf/actions/I_Actions.h"

namespace swf {

class tWithAction : public tBranchingAction {
    SWF_CLASS(tWithAction)
public:
    tWithAction(tSWF* owner, uint8_t style) : tBranchingAction(owner, style, 1, false) {}

    uint16_t Size() const { return static_cast<uint16_t>(Branch(0).Stored); }
    void SetSize(uint16_t value) { Branch(0).Stored = value; }
    int32_t EndIndex() const { return Branch(0).Target; }
    void SetEndIndex(int32_t index) { Branch(0).Target = index; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override { return stream.WriteU16(Size()); }
};

}  // namespace swf
