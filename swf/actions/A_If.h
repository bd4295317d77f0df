// If (0x9D): branch like Jump when the value on the stack is true.
#pragma once

#include "swf/actions/I_Actions.h"

namespace swf {

class tIfAction : public tBranchOffsetAction {
    SWF_CLASS(tIfAction)
public:
    using tBranchOffsetAction::tBranchOffsetAction;
};

}  // namespace swf
