// SetBackgroundColor: the movie's background, an opaque RGB colour.
#pragma once

#include <memory>

#include "swf/core/I_Records.h"

namespace swf {

// The tag owns one colour item, made in the constructor, so Color() always has an object to
// return.
class tSetBackGroundColorTag : public tTag {
    SWF_CLASS(tSetBackGroundColorTag)
public:
    tSetBackGroundColorTag(tSWF* owner, uint8_t style);

    tColorItem& Color() const { return *color_; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    // CopyFieldsTo gives a copy its own colour item rather than sharing this one.
    std::unique_ptr<tColorItem> color_;
};

}  // namespace swf
