// Push (0x96): push typed values onto the stack.
#pragma once

#include "swf/actions/I_PushArray.h"
#include "swf/core/F_Base.h"

namespace swf {

class tPushAction : public tAction {
    SWF_CLASS(tPushAction)
public:
    tPushAction(tSWF* owner, uint8_t style)
        : tAction(owner, style), values_(owner, kAnyStyle) {}

    tPushArrayItems& Values() { return values_; }
    const tPushArrayItems& Values() const { return values_; }

    // A value cut short by the end of the payload fails the whole action.
    bool Read(tSWFStream& stream) override { return values_.Read(stream) && stream.IsOK(); }
    bool Write(tSWFStream& stream) override { return values_.Write(stream); }

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    tPushArrayItems values_;
};

}  // namespace swf
