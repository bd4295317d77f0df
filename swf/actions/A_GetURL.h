// GetURL (0x83): load a URL into a window or level.
#pragma once

#include "swf/core/I_Strings.h"

namespace swf {

// Payload is two zero-terminated strings, URL first and then target.
class tGetURLAction : public tAction {
    SWF_CLASS(tGetURLAction)
public:
    tGetURLAction(tSWF* owner, uint8_t style) : tAction(owner, style), url_(owner, style), target_(owner, style) {}

    t0TrmStringItem& URL() { return url_; }
    const t0TrmStringItem& URL() const { return url_; }
    t0TrmStringItem& Target() { return target_; }
    const t0TrmStringItem& Target() const { return target_; }

    // The target is read only after the URL reads successfully, and Write keeps the same order, so
    // both methods agree on the layout.
    bool Read(tSWFStream& stream) override { return url_.Read(stream) && target_.Read(stream); }
    bool Write(tSWFStream& stream) override { return url_.Write(stream) && target_.Write(stream); }

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    t0TrmStringItem url_;
    t0TrmStringItem target_;
};

}  // namespace swf
