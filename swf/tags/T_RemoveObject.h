// RemoveObject: takes a character off the display list. tReMoveObject is the
// base it shares with RemoveObject2, which names the depth alone.
#pragma once

#include <cstdint>

#include "swf/core/F_Base.h"

namespace swf {

class tReMoveObject : public tTag {
public:
    using tTag::tTag;

    uint16_t Depth() const { return depth_; }
    void SetDepth(uint16_t value) { depth_ = value; }

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint16_t depth_ = 0;
};

class tReMoveObjectTag : public tReMoveObject {
    SWF_CLASS(tReMoveObjectTag)
public:
    using tReMoveObject::tReMoveObject;

    uint16_t CharacterId() const { return characterId_; }
    void SetCharacterId(uint16_t value) { characterId_ = value; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint16_t characterId_ = 0;
};

}  // namespace swf
