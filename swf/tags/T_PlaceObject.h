// PlaceObject: puts a character on the display list at a depth, with a matrix
// and an optional colour transform. tPlaceObject is the base both place tags share.
#pragma once

#include <cstdint>
#include <memory>

#include "swf/core/I_Records.h"

namespace swf {

class tPlaceObject : public tTag {
public:
    using tTag::tTag;

    uint16_t Depth() const { return depth_; }
    void SetDepth(uint16_t value) { depth_ = value; }
    virtual uint16_t CharacterId() const = 0;
    virtual void SetCharacterId(uint16_t value) = 0;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint16_t depth_ = 0;
};

class tPlaceObjectTag : public tPlaceObject {
    SWF_CLASS(tPlaceObjectTag)
public:
    tPlaceObjectTag(tSWF* owner, uint8_t style);

    uint16_t CharacterId() const override { return characterId_; }
    void SetCharacterId(uint16_t value) override { characterId_ = value; }
    tMatrixItem& Matrix() const { return *matrix_; }
    bool HasColorTransform() const { return colorTransform_ != nullptr; }
    // Creates an identity transform (without alpha) when there is none.
    tCXFormItem& ColorTransform();

    bool Read(tSWFStream& stream) override;
    // An identity transform is left out: it would change nothing.
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint16_t characterId_ = 0;
    std::unique_ptr<tMatrixItem> matrix_;
    std::unique_ptr<tCXFormItem> colorTransform_;
};

}  // namespace swf
