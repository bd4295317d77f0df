// Jump (0x99): continue at the action BranchOffset bytes after this one.
#pragma once

#include "swf/actions/I_Actions.h"

namespace swf {

class tJumpAction : public tBranchOffsetAction {
    SWF_CLASS(tJumpAction)
public:
    using tBranchOffsetAction::tBranchOffsetAction;
};

}  // namespace swf
