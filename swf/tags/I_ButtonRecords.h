// Button records: which character a button shows in which of its states, where,
// and (in DefineButton2, style 6) with which colour transform.
#pragma once

#include <cstdint>
#include <memory>

#include "swf/core/F_Lists.h"
#include "swf/core/I_Records.h"

namespace swf {

// Item style of the records and actions of DefineButton and DefineButton2.
constexpr uint8_t kButtonStyle = 5;
constexpr uint8_t kButton2Style = 6;

class tButtonRecord : public tSWFItem {
    SWF_CLASS(tButtonRecord)
public:
    tButtonRecord(tSWF* owner, uint8_t style);

    uint8_t Reserved() const { return reserved_; }
    void SetReserved(uint8_t value) { reserved_ = value; }
    uint8_t StateHitTest() const { return stateHitTest_; }
    void SetStateHitTest(uint8_t value) { stateHitTest_ = value; }
    uint8_t StateDown() const { return stateDown_; }
    void SetStateDown(uint8_t value) { stateDown_ = value; }
    uint8_t StateOver() const { return stateOver_; }
    void SetStateOver(uint8_t value) { stateOver_ = value; }
    uint8_t StateUp() const { return stateUp_; }
    void SetStateUp(uint8_t value) { stateUp_ = value; }
    uint16_t CharacterId() const { return characterId_; }
    void SetCharacterId(uint16_t value) { characterId_ = value; }
    uint16_t PlaceDepth() const { return placeDepth_; }
    void SetPlaceDepth(uint16_t value) { placeDepth_ = value; }
    // Made on first use.
    tMatrixItem& PlaceMatrix();
    // Present exactly while the style is 6.
    tCXFormItem* ColorTransform() const { return colorTransform_.get(); }

    // Empty when no state flag is set: the 0x00 byte that ends the records.
    bool IsEmpty() const override;
    void MakeEmpty() override;
    void SetItemStyle(uint8_t style) override;
    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint8_t reserved_ = 0;
    uint8_t stateHitTest_ = 0, stateDown_ = 0, stateOver_ = 0, stateUp_ = 0;
    uint16_t characterId_ = 0, placeDepth_ = 0;
    std::unique_ptr<tMatrixItem> placeMatrix_;
    std::unique_ptr<tCXFormItem> colorTransform_;
};

class tButtonRecordsItem : public tSWFItemsUnCountable {
    SWF_CLASS(tButtonRecordsItem)
public:
    tButtonRecordsItem(tSWF* owner, uint8_t style) : tSWFItemsUnCountable(owner, style, tButtonRecord::Class()) {}
    tButtonRecord* Record(int32_t index) const { return ItemAs<tButtonRecord>(index); }
};

}  // namespace swf
