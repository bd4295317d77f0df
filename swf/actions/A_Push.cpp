/*
 * Copies the pushed value list into another Push action after the base fields.
 */
#include "swf/actions/A_Push.h"

namespace swf {

void tPushAction::CopyFieldsTo(tSWFObject& copy) const {
    tAction::CopyFieldsTo(copy);
    values_.CopyInto(static_cast<tPushAction&>(copy).values_);
}

}  // namespace swf
