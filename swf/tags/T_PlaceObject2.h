// PlaceObject2: places a new character or changes one already on the display
// list; every field after the depth is optional and announced by a flag bit.
#pragma once

#include <cstdint>
#include <memory>

#include "swf/core/I_Records.h"
#include "swf/core/I_Strings.h"
#include "swf/tags/I_ClipActions.h"
#include "swf/tags/T_PlaceObject.h"

namespace swf {

class tPlaceObject2Tag : public tPlaceObject {
    SWF_CLASS(tPlaceObject2Tag)
public:
    using tPlaceObject::tPlaceObject;

    uint16_t CharacterId() const override { return characterId_; }
    void SetCharacterId(uint16_t value) override { characterId_ = value; }
    uint8_t HasCharacter() const { return hasCharacter_; }
    void SetHasCharacter(uint8_t value) { hasCharacter_ = value; }
    uint8_t Move() const { return move_; }
    void SetMove(uint8_t value) { move_ = value; }
    uint8_t HasRatio() const { return hasRatio_; }
    void SetHasRatio(uint8_t value) { hasRatio_ = value; }
    uint16_t Ratio() const { return ratio_; }
    void SetRatio(uint16_t value) { ratio_ = value; }
    uint8_t HasClipDepth() const { return hasClipDepth_; }
    void SetHasClipDepth(uint8_t value) { hasClipDepth_ = value; }
    uint16_t ClipDepth() const { return clipDepth_; }
    void SetClipDepth(uint16_t value) { clipDepth_ = value; }

    // Optional parts: the flag is the part's presence. Setting it creates an empty
    // part, clearing it frees the part; the setters copy a part (none clears it).
    bool HasMatrix() const { return matrix_ != nullptr; }
    void SetHasMatrix(bool value);
    tMatrixItem* Matrix() const { return matrix_.get(); }
    void SetMatrix(const tMatrixItem* matrix);

    bool HasColorTransform() const { return colorTransform_ != nullptr; }
    void SetHasColorTransform(bool value);
    tCXFormItem* ColorTransform() const { return colorTransform_.get(); }
    void SetColorTransform(const tCXFormItem* transform);

    bool HasName() const { return name_ != nullptr; }
    void SetHasName(bool value);
    t0TrmStringItem* Name() const { return name_.get(); }
    void SetName(const t0TrmStringItem* name);

    bool HasClipActions() const { return clipActions_ != nullptr; }
    void SetHasClipActions(bool value);
    tClipActionsItem* ClipActions() const { return clipActions_.get(); }
    void SetClipActions(const tClipActionsItem* clipActions);

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    bool ReadParts(tSWFStream& stream);
    bool WriteParts(tSWFStream& stream);

    uint16_t characterId_ = 0, ratio_ = 0, clipDepth_ = 0;
    uint8_t hasCharacter_ = 0, move_ = 0, hasRatio_ = 0, hasClipDepth_ = 0;
    std::unique_ptr<tMatrixItem> matrix_;
    std::unique_ptr<tCXFormItem> colorTransform_;
    std::unique_ptr<t0TrmStringItem> name_;
    std::unique_ptr<tClipActionsItem> clipActions_;
};

}  // namespace swf
