/*
 * Copies a GetURL action's URL and target text into another instance after the base action fields.
 */
#include "swf/actions/A_GetURL.h"

namespace swf {

void tGetURLAction::CopyFieldsTo(tSWFObject& copy) const {
    tAction::CopyFieldsTo(copy);
    auto& action = static_cast<tGetURLAction&>(copy);
    action.url_.SetText(url_.Text());
    action.target_.SetText(target_.Text());
}

}  // namespace swf
