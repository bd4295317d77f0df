// DefineShape, DefineShape2 and DefineShape3: a character id, its bounds and a
// shape with its styles. The version is fixed by the class: each constructor
// sets item style 1, 2 or 3, and the tag ignores styles handed down later.
#pragma once

#include <cstdint>
#include <memory>

#include "swf/core/I_Records.h"
#include "swf/core/I_Shapes.h"

namespace swf {

class tShapeTag : public tTag {
    SWF_CLASS(tShapeTag)
public:
    tShapeTag(tSWF* owner, uint8_t style);

    uint16_t ShapeId() const { return shapeId_; }
    void SetShapeId(uint16_t value) { shapeId_ = value; }
    tRectItem& ShapeBounds() const { return *shapeBounds_; }
    tShapeWithStyleItem& Shapes() const { return *shapes_; }

    // The version style set by the constructor stays.
    void SetItemStyle(uint8_t) override {}
    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    // Sets the version style of the tag and all its records.
    void FixVersionStyle(uint8_t style);
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint16_t shapeId_ = 0;
    std::unique_ptr<tRectItem> shapeBounds_;
    std::unique_ptr<tShapeWithStyleItem> shapes_;
};

class tDefineShapeTag : public tShapeTag {
    SWF_CLASS(tDefineShapeTag)
public:
    tDefineShapeTag(tSWF* owner, uint8_t style);
};

class tDefineShape2Tag : public tShapeTag {
    SWF_CLASS(tDefineShape2Tag)
public:
    tDefineShape2Tag(tSWF* owner, uint8_t style);
};

class tDefineShape3Tag : public tShapeTag {
    SWF_CLASS(tDefineShape3Tag)
public:
    tDefineShape3Tag(tSWF* owner, uint8_t style);
};

}  // namespace swf
