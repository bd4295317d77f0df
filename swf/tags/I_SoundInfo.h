// The sound style with which a tag or a button state starts an event sound:
// synchronisation, in and out points, loops and a volume envelope.
#pragma once

#include <cstdint>
#include <memory>

#include "swf/core/F_Lists.h"

namespace swf {

// One envelope point: a 32-bit sample position and the left and right channel levels, each stored
// in 16 bits.
class tSoundEnvelopeItem : public tSWFItem {
    SWF_CLASS(tSoundEnvelopeItem)
public:
    using tSWFItem::tSWFItem;

    uint32_t Pos44() const { return pos44_; }
    void SetPos44(uint32_t value) { pos44_ = value; }
    uint16_t LeftLevel() const { return leftLevel_; }
    void SetLeftLevel(uint16_t value) { leftLevel_ = value; }
    uint16_t RightLevel() const { return rightLevel_; }
    void SetRightLevel(uint16_t value) { rightLevel_ = value; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint32_t pos44_ = 0;
    uint16_t leftLevel_ = 0, rightLevel_ = 0;
};

// The points of a volume envelope; Point casts the entry at an index to an envelope point.
class tSoundEnvelopeRecordsItem : public tSWFItemsByteCount {
    SWF_CLASS(tSoundEnvelopeRecordsItem)
public:
    tSoundEnvelopeRecordsItem(tSWF* owner, uint8_t style)
        : tSWFItemsByteCount(owner, style, tSoundEnvelopeItem::Class()) {}
    tSoundEnvelopeItem* Point(int32_t index) const { return ItemAs<tSoundEnvelopeItem>(index); }
};

class tSoundInfoItem : public tSWFItem {
    SWF_CLASS(tSoundInfoItem)
public:
    using tSWFItem::tSWFItem;

    // The two bits before the flags, kept so that a value that was read is written back unchanged;
    // Write passes it to WriteBitField with a width of two.
    uint8_t Reserved() const { return reserved_; }
    void SetReserved(uint8_t value) { reserved_ = value; }
    // The flags are held as bytes but written as single bits, so any nonzero value counts as set.
    uint8_t SyncStop() const { return syncStop_; }
    void SetSyncStop(uint8_t value) { syncStop_ = value; }
    uint8_t SyncNoMultiple() const { return syncNoMultiple_; }
    void SetSyncNoMultiple(uint8_t value) { syncNoMultiple_ = value; }
    // Each Has flag alone decides whether its field is read and written; setting InPoint, OutPoint
    // or LoopCount does not set the flag, so the value is not written until the flag is set.
    uint8_t HasLoops() const { return hasLoops_; }
    void SetHasLoops(uint8_t value) { hasLoops_ = value; }
    uint8_t HasOutPoint() const { return hasOutPoint_; }
    void SetHasOutPoint(uint8_t value) { hasOutPoint_ = value; }
    uint8_t HasInPoint() const { return hasInPoint_; }
    void SetHasInPoint(uint8_t value) { hasInPoint_ = value; }
    uint32_t InPoint() const { return inPoint_; }
    void SetInPoint(uint32_t value) { inPoint_ = value; }
    uint32_t OutPoint() const { return outPoint_; }
    void SetOutPoint(uint32_t value) { outPoint_ = value; }
    uint16_t LoopCount() const { return loopCount_; }
    void SetLoopCount(uint16_t value) { loopCount_ = value; }

    // The envelope exists exactly when HasEnvelope is set; the getter creates it.
    bool HasEnvelope() const { return envelope_ != nullptr; }
    void SetHasEnvelope(bool value);
    // Calling this on a sound info without an envelope creates an empty one, which turns
    // HasEnvelope on; EnvelopeIfAny looks without making that change.
    tSoundEnvelopeRecordsItem& Envelope();
    const tSoundEnvelopeRecordsItem* EnvelopeIfAny() const { return envelope_.get(); }

    bool Read(tSWFStream& stream) override;
    // An envelope without points is dropped, so HasEnvelope is written clear.
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint8_t reserved_ = 0;
    uint8_t syncStop_ = 0, syncNoMultiple_ = 0, hasLoops_ = 0, hasOutPoint_ = 0, hasInPoint_ = 0;
    uint32_t inPoint_ = 0, outPoint_ = 0;
    uint16_t loopCount_ = 0;
    // Owned here; a null pointer means no envelope, so this pointer is the HasEnvelope flag.
    std::unique_ptr<tSoundEnvelopeRecordsItem> envelope_;
};

}  // namespace swf
