// DefineMorphShape: a shape that morphs between start and end edges. The end
// edges are found through a stored offset rather than after the start edges.
#pragma once

#include <cstdint>
#include <memory>

#include "swf/core/I_MorphShapes.h"
#include "swf/core/I_Records.h"
#include "swf/core/I_Shapes.h"

namespace swf {

class tDefineMorphShapeTag : public tTag {
    SWF_CLASS(tDefineMorphShapeTag)
public:
    tDefineMorphShapeTag(tSWF* owner, uint8_t style);

    uint16_t CharacterId() const { return characterId_; }
    void SetCharacterId(uint16_t value) { characterId_ = value; }
    tRectItem& StartBounds() const { return *startBounds_; }
    tRectItem& EndBounds() const { return *endBounds_; }
    tMorphFillStylesItem& MorphFillStyles() const { return *fillStyles_; }
    tMorphLineStylesItem& MorphLineStyles() const { return *lineStyles_; }
    tShapeItem& StartEdges() const { return *startEdges_; }
    tShapeItem& EndEdges() const { return *endEdges_; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    void SetEdgeStyles();

    uint16_t characterId_ = 0;
    std::unique_ptr<tRectItem> startBounds_, endBounds_;
    std::unique_ptr<tMorphFillStylesItem> fillStyles_;
    std::unique_ptr<tMorphLineStylesItem> lineStyles_;
    std::unique_ptr<tShapeItem> startEdges_, endEdges_;
};

}  // namespace swf
