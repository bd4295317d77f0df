/*
 * Reads, writes and copies envelope points and the sound style that may carry them. A flag byte
 * decides which optional fields follow it. The envelope flag is not stored as a field: it is
 * whether the envelope object exists, so SetHasEnvelope, Envelope, Read and Write all create or
 * free that object.
 */
#include "swf/tags/I_SoundInfo.h"

#include "swf/tags/I_BitFields.h"

namespace swf {

bool tSoundEnvelopeItem::Read(tSWFStream& stream) {
    // Each point is 8 bytes: a 32-bit position, then the left and right 16-bit levels; the first
    // failing call stops the chain.
    return stream.ReadU32(pos44_) && stream.ReadU16(leftLevel_) && stream.ReadU16(rightLevel_);
}

bool tSoundEnvelopeItem::Write(tSWFStream& stream) {
    return stream.WriteU32(pos44_) && stream.WriteU16(leftLevel_) && stream.WriteU16(rightLevel_);
}

void tSoundEnvelopeItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& point = static_cast<tSoundEnvelopeItem&>(copy);
    point.pos44_ = pos44_;
    point.leftLevel_ = leftLevel_;
    point.rightLevel_ = rightLevel_;
}

void tSoundInfoItem::SetHasEnvelope(bool value) {
    // Setting true when an envelope already exists keeps its points rather than replacing them.
    if (value == HasEnvelope()) return;
    if (value) {
        envelope_ = std::make_unique<tSoundEnvelopeRecordsItem>(Owner(), ItemStyle());
    } else {
        envelope_.reset();
    }
}

tSoundEnvelopeRecordsItem& tSoundInfoItem::Envelope() {
    SetHasEnvelope(true);
    return *envelope_;
}

bool tSoundInfoItem::Read(tSWFStream& stream) {
    if (!ReadReservedField(this, stream, reserved_, 2)) return false;
    syncStop_ = stream.Bit();
    syncNoMultiple_ = stream.Bit();
    SetHasEnvelope(stream.Bit());
    hasLoops_ = stream.Bit();
    hasOutPoint_ = stream.Bit();
    hasInPoint_ = stream.Bit();
    // These reads are not checked one by one; the IsOK test below catches any failure before the
    // envelope is read.
    if (hasInPoint_) stream.ReadU32(inPoint_);
    if (hasOutPoint_) stream.ReadU32(outPoint_);
    if (hasLoops_) stream.ReadU16(loopCount_);
    if (!stream.IsOK()) return false;
    return !envelope_ || envelope_->Read(stream);
}

bool tSoundInfoItem::Write(tSWFStream& stream) {
    // This must come before the flag loop, because HasEnvelope() is read there; it also changes
    // this object, so it no longer holds the empty envelope after writing.
    if (envelope_ && envelope_->Count() == 0) envelope_.reset();
    if (!WriteBitField(stream, reserved_, 2)) return false;
    // Flags go out in the same order Read takes them, and any nonzero byte is written as a set
    // bit.
    for (bool flag : {syncStop_ != 0, syncNoMultiple_ != 0, HasEnvelope(), hasLoops_ != 0, hasOutPoint_ != 0,
                      hasInPoint_ != 0}) {
        stream.WriteBit(flag);
    }
    if (hasInPoint_) stream.WriteU32(inPoint_);
    if (hasOutPoint_) stream.WriteU32(outPoint_);
    if (hasLoops_) stream.WriteU16(loopCount_);
    if (!stream.IsOK()) return false;
    return !envelope_ || envelope_->Write(stream);
}

void tSoundInfoItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& info = static_cast<tSoundInfoItem&>(copy);
    info.reserved_ = reserved_;
    info.syncStop_ = syncStop_;
    info.syncNoMultiple_ = syncNoMultiple_;
    info.hasLoops_ = hasLoops_;
    info.hasOutPoint_ = hasOutPoint_;
    info.hasInPoint_ = hasInPoint_;
    info.inPoint_ = inPoint_;
    info.outPoint_ = outPoint_;
    info.loopCount_ = loopCount_;
    CopyPart(envelope_.get(), info.envelope_, copy.Owner());
}

}  // namespace swf
