// DefineText and DefineText2: static text, a run of glyph records placed by a
// matrix. The class fixes the colour form of its records: RGB in DefineText
// (style 2), RGBA in DefineText2 (style 3).
#pragma once

#include <cstdint>
#include <memory>

#include "swf/core/I_Records.h"
#include "swf/tags/I_TextRecords.h"

namespace swf {

// A text character: what static and edit texts share.
class tText : public tTag {
public:
    using tTag::tTag;

    uint16_t CharacterId() const { return characterId_; }
    void SetCharacterId(uint16_t value) { characterId_ = value; }

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint16_t characterId_ = 0;
};

class tTextTag : public tText {
public:
    tRectItem& TextBounds() const { return *bounds_; }
    tMatrixItem& TextMatrix() const { return *matrix_; }
    tTextRecordsItem& TextRecords() const { return *records_; }

    void SetItemStyle(uint8_t) override {}
    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    tTextTag(tSWF* owner, uint8_t fixedStyle);
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    std::unique_ptr<tRectItem> bounds_;
    std::unique_ptr<tMatrixItem> matrix_;
    std::unique_ptr<tTextRecordsItem> records_;
};

class tDefineTextTag : public tTextTag {
    SWF_CLASS(tDefineTextTag)
public:
    tDefineTextTag(tSWF* owner, uint8_t) : tTextTag(owner, 2) {}
};

class tDefineText2Tag : public tTextTag {
    SWF_CLASS(tDefineText2Tag)
public:
    tDefineText2Tag(tSWF* owner, uint8_t) : tTextTag(owner, 3) {}
};

}  // namespace swf
