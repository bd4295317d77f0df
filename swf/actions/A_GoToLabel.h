// GoToLabel (0x8C): go to the frame with a label.
#pragma once

#include "swf/actions/F_Fields.h"

namespace swf {

class tGoToLabelAction : public tOneStringAction {
    SWF_CLASS(tGoToLabelAction)
public:
    using tOneStringAction::tOneStringAction;

    t0TrmStringItem& Label() { return StringField(); }
    const t0TrmStringItem& Label() const { return StringField(); }
};

}  // namespace swf
