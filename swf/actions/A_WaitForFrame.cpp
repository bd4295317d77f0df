/*
 * Copies a WaitForFrame action's frame number and skip count into another instance.
 */
#include "swf/actions/A_WaitForFrame.h"

namespace swf {

void tWaitForFrameAction::CopyFieldsTo(tSWFObject& copy) const {
    tAction::CopyFieldsTo(copy);
    auto& action = static_cast<tWaitForFrameAction&>(copy);
    action.frame_ = frame_;
    action.skipCount_ = skipCount_;
}

}  // namespace swf
