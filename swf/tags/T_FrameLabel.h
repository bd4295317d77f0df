// FrameLabel: names the current frame. From SWF 6 on a byte after the name can
// mark the label as a named anchor.
#pragma once

#include <cstdint>
#include <memory>

#include "swf/core/I_Strings.h"

namespace swf {

class tFrameLabelTag : public tTag {
    SWF_CLASS(tFrameLabelTag)
public:
    tFrameLabelTag(tSWF* owner, uint8_t style);

    t0TrmStringItem& Name() const { return *name_; }
    bool HasNamedAnchorFlag() const { return hasAnchor_; }
    // Setting it in a document below SWF 6 is noted in the log: the flag is not written there.
    void SetHasNamedAnchorFlag(bool value);
    uint8_t NamedAnchor() const { return anchor_; }
    void SetNamedAnchor(uint8_t value) { anchor_ = value; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    bool AnchorInVersion() const;

    std::unique_ptr<t0TrmStringItem> name_;
    bool hasAnchor_ = false;
    uint8_t anchor_ = 0;
};

}  // namespace swf
