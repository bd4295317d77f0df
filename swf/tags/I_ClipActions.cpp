/*
 * Reads and writes PlaceObject2 clip actions: a reserved word, the flags of all events, then
 * records until one with no event. Each record holds its event flags, a 32-bit body size, and a
 * body of an optional key code and an action list. On write, the body goes to a scratch stream
 * first so its size can come before it. Event flags keep the 18 known events as one byte each and
 * any higher bits as raw bits.
 */
#include "swf/tags/I_ClipActions.h"

#include "swf/core/F_Debugger.h"
#include "swf/core/SWF.h"
#include "swf/tags/I_RestDump.h"

namespace swf {

namespace {

constexpr uint8_t kFirstWideVersion = 6;
// With 18 events this is the low 18 bits, 0x3FFFF; SetValue keeps everything above them in
// otherBits_.
constexpr uint32_t kEventMask = (1u << kClipEventCount) - 1;

}  // namespace

// ---- event flags ----

uint32_t tClipEventFlagsItem::Value() const {
    uint32_t value = otherBits_;
    for (size_t bit = 0; bit < flags_.size(); ++bit) {
        // Only a byte of exactly 1 sets its bit; for example, flags at ceLoad and ceKeyPress give
        // 0x20001, combined with otherBits_.
        if (flags_[bit] == 1) value |= 1u << bit;
    }
    return value;
}

void tClipEventFlagsItem::SetValue(uint32_t value) {
    for (size_t bit = 0; bit < flags_.size(); ++bit) flags_[bit] = (value >> bit) & 1u;
    // Example: a read value of 0x40001 sets the ceLoad byte and keeps 0x40000 in otherBits_, so
    // Value returns 0x40001 again.
    otherBits_ = value & ~kEventMask;
}

bool tClipEventFlagsItem::WideForm() const { return DocumentVersion(*this) >= kFirstWideVersion; }

bool tClipEventFlagsItem::Read(tSWFStream& stream) {
    uint32_t value = 0;
    if (WideForm()) {
        stream.ReadU32(value);
    } else {
        value = stream.U16();
    }
    SetValue(value);
    return stream.IsOK();
}

// Events that two bytes cannot hold fail the write: dropping them could turn a
// record into an end record and lose every record after it.
bool tClipEventFlagsItem::Write(tSWFStream& stream) {
    const uint32_t value = Value();
    if (WideForm()) return stream.WriteU32(value);
    return value <= 0xFFFF && stream.WriteU16(static_cast<uint16_t>(value));
}

void tClipEventFlagsItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& flags = static_cast<tClipEventFlagsItem&>(copy);
    flags.flags_ = flags_;
    flags.otherBits_ = otherBits_;
}

// ---- one clip action record ----

tClipActionsRecordItem::tClipActionsRecordItem(tSWF* owner, uint8_t style)
    : tSWFItem(owner, style),
      eventFlags_(std::make_unique<tClipEventFlagsItem>(owner, style)),
      actions_(std::make_unique<tClipActionList>(owner, kAnyStyle)) {}

void tClipActionsRecordItem::MakeEmpty() {
    eventFlags_->MakeEmpty();
    actions_->MakeEmpty();
}

// The body is read from a view of its own; a size beyond the bytes left is cut
// to them rather than letting the view reach past the tag.
bool tClipActionsRecordItem::ReadBody(tSWFStream& stream, uint32_t size) {
    const uint32_t available = BytesLeft(stream);
    if (size > available) {
        Debugger().Log(this, ecDumpCut, lkWarning, static_cast<int32_t>(available), "New size follow");
        size = available;
    }
    tSWFStream body;
    // A size of 0 leaves the view unattached. The outer position moves past the whole body either
    // way, so bytes the actions leave unread are skipped.
    if (size != 0) body.Attach(stream.Memory() + stream.Position(), size);
    stream.SetPosition(stream.Position() + size);
    // The key code comes first in the body only when the key-press event is set.
    if (HasKeyCode() && !body.ReadU8(keyCode_)) return false;
    return actions_->Read(body);
}

bool tClipActionsRecordItem::Read(tSWFStream& stream) {
    actions_->MakeEmpty();
    // Flags of 0 mark the end record, which has no size or body. A failed flags read also stops
    // here and returns the stream's failed state.
    if (!eventFlags_->Read(stream) || eventFlags_->IsEmpty()) return stream.IsOK();
    uint32_t size = 0;
    if (!stream.ReadU32(size)) return false;
    // A size of 0 means no body: there is no key code and the action list stays empty, even when
    // the key-press event is set.
    return size == 0 || ReadBody(stream, size);
}

bool tClipActionsRecordItem::Write(tSWFStream& stream) {
    if (!eventFlags_->Write(stream)) return false;
    if (eventFlags_->IsEmpty()) return true;
    tSWFStream body;
    if (HasKeyCode() && !body.WriteU8(keyCode_)) return false;
    if (!actions_->Write(body)) return false;
    return stream.WriteU32(body.Size()) && stream.WriteBytes(body.Memory(), body.Size());
}

void tClipActionsRecordItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& record = static_cast<tClipActionsRecordItem&>(copy);
    eventFlags_->MakeCopy(copy.Owner(), eventFlags_->ItemStyle(), record.eventFlags_);
    record.keyCode_ = keyCode_;
    actions_->MakeCopy(copy.Owner(), actions_->ItemStyle(), record.actions_);
}

// ---- clip actions ----

tClipActionsItem::tClipActionsItem(tSWF* owner, uint8_t style)
    : tSWFItem(owner, style),
      allEventFlags_(std::make_unique<tClipEventFlagsItem>(owner, style)),
      records_(std::make_unique<tClipActionsRecordsItem>(owner, style)) {}

bool tClipActionsItem::Read(tSWFStream& stream) {
    uint16_t reserved = 0;
    if (!stream.ReadU16(reserved)) return false;
    if (reserved != 0) Debugger().Log(this, ecReservedNotZero, lkHint, reserved);
    return allEventFlags_->Read(stream) && records_->Read(stream);
}

bool tClipActionsItem::Write(tSWFStream& stream) {
    // The reserved word is always written as 0, whatever value was read.
    return stream.WriteU16(0) && allEventFlags_->Write(stream) && records_->Write(stream);
}

void tClipActionsItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& clip = static_cast<tClipActionsItem&>(copy);
    allEventFlags_->MakeCopy(copy.Owner(), allEventFlags_->ItemStyle(), clip.allEventFlags_);
    records_->MakeCopy(copy.Owner(), records_->ItemStyle(), clip.records_);
}

}  // namespace swf
