// SetTarget (0x8B): direct the following actions at a named movie clip.
#pragma once

#include "swf/actions/F_Fields.h"

namespace swf {

class tSetTargetAction : public tOneStringAction {
    SWF_CLASS(tSetTargetAction)
public:
    using tOneStringAction::tOneStringAction;

    t0TrmStringItem& TargetName() { return StringField(); }
    const t0TrmStringItem& TargetName() const { return StringField(); }
};

}  // namespace swf
