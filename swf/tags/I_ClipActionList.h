// The action list of a clip action record.
#pragma once

#include "swf/actions/I_Actions.h"

namespace swf {

using tClipActionList = tActionsItem;

}  // namespace swf
