// The actions of a tag, as JSON entries: index, code, class, payload fields in a
// short readable form, and the resolved targets of branches.
#pragma once

#include "swf/actions/I_Actions.h"
#include "tools/swfinfo/MovieInfo.h"

namespace swftools {

Report DescribeActions(const swf::tActionsItem& actions);

// One text line per action entry made by DescribeActions.
std::string FormatActionLine(const Report& action);

}  // namespace swftools
