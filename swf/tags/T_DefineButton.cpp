/*
 * Reads and writes DefineButton and DefineButton2 bodies on a shared base that holds the button id
 * and the button records, in the style the class fixes. DefineButton follows the records with one
 * action list. DefineButton2 adds a 7-bit reserved field, the menu flag and an ActionOffset, and
 * reads its conditional action lists from where that offset points. Write puts 0 in ActionOffset
 * and patches it once the size of the records is known.
 */
#include "swf/tags/T_DefineButton.h"

#include "swf/core/F_Debugger.h"
#include "swf/tags/I_BitFields.h"

namespace swf {

namespace {

constexpr uint32_t kReservedBits = 7;
// ActionOffset counts from its own field, which follows ButtonId and the flags byte.
constexpr uint32_t kActionOffsetPosition = 3;

}  // namespace

tButtonTag::tButtonTag(tSWF* owner, uint8_t fixedStyle)
    : tTag(owner, fixedStyle), records_(std::make_unique<tButtonRecordsItem>(owner, fixedStyle)) {}

bool tButtonTag::ReadRecords(tSWFStream& stream) {
    return ReadInStyle(*records_, ItemStyle(), stream);
}

void tButtonTag::CopyFieldsTo(tSWFObject& copy) const {
    tTag::CopyFieldsTo(copy);
    auto& tag = static_cast<tButtonTag&>(copy);
    tag.buttonId_ = buttonId_;
    records_->MakeCopy(copy.Owner(), ItemStyle(), tag.records_);
}

// The style argument is ignored, and kButtonStyle is used for both the records and the actions.
tDefineButtonTag::tDefineButtonTag(tSWF* owner, uint8_t)
    : tButtonTag(owner, kButtonStyle), actions_(std::make_unique<tActionsItem>(owner, kButtonStyle)) {}

bool tDefineButtonTag::Read(tSWFStream& stream) {
    uint16_t id = 0;
    if (!stream.ReadU16(id)) return false;
    SetButtonId(id);
    return ReadRecords(stream) && actions_->Read(stream);
}

bool tDefineButtonTag::Write(tSWFStream& stream) {
    return stream.WriteU16(ButtonId()) && Characters().Write(stream) && actions_->Write(stream);
}

void tDefineButtonTag::CopyFieldsTo(tSWFObject& copy) const {
    tButtonTag::CopyFieldsTo(copy);
    actions_->MakeCopy(copy.Owner(), kButtonStyle, static_cast<tDefineButtonTag&>(copy).actions_);
}

tDefineButton2Tag::tDefineButton2Tag(tSWF* owner, uint8_t)
    : tButtonTag(owner, kButton2Style),
      condActions_(std::make_unique<tButtonCondActionsItem>(owner, kButton2Style)) {}

bool tDefineButton2Tag::Read(tSWFStream& stream) {
    uint16_t id = 0;
    if (!stream.ReadU16(id)) return false;
    SetButtonId(id);
    if (!ReadReservedField(this, stream, reserved_, kReservedBits)) return false;
    trackAsMenu_ = ReadFlag(stream);
    // An ActionOffset of 0 means that no conditional actions follow the records.
    const uint16_t actionOffset = stream.U16();
    // The lists are cleared first, so a skipped or failed action read leaves no lists from before.
    condActions_->Clear();
    bool ok = ReadRecords(stream);
    if (ok && actionOffset != 0) {
        // Any partial byte is dropped before the seek; e.g. an offset of 40 puts the actions at
        // body byte 43.
        stream.SetBitsLeft(8);
        stream.SetPosition(actionOffset + kActionOffsetPosition);
        ok = condActions_->Read(stream);
    }
    // Leftover bytes are only logged as a warning and do not make the read fail.
    if (stream.Remaining() > 0) Debugger().Log(this, ecRestTooLarge, lkWarning, stream.Remaining());
    return ok && stream.IsOK();
}

bool tDefineButton2Tag::Write(tSWFStream& stream) {
    stream.WriteU16(ButtonId());
    if (!WriteBitField(stream, reserved_, kReservedBits)) return false;
    stream.WriteBit(trackAsMenu_ != 0);
    // This is a placeholder for ActionOffset; it is patched below only when there are conditional
    // actions, so without them it stays 0.
    stream.WriteU16(0);
    if (!stream.IsOK() || !Characters().Write(stream)) return false;
    if (condActions_->Count() == 0) return true;
    // This is the distance from the ActionOffset field to the end of the records, e.g. records
    // ending at byte 50 give 47.
    const uint64_t actionOffset = uint64_t{stream.Size()} - kActionOffsetPosition;
    // An offset that needs more than 16 bits can't be stored, so the write fails before anything
    // is patched.
    if (actionOffset > 0xFFFF) return false;
    const uint32_t end = stream.Position();
    stream.SetPosition(kActionOffsetPosition);
    stream.WriteU16(static_cast<uint16_t>(actionOffset));
    stream.SetPosition(end);
    return condActions_->Write(stream);
}

void tDefineButton2Tag::CopyFieldsTo(tSWFObject& copy) const {
    tButtonTag::CopyFieldsTo(copy);
    auto& tag = static_cast<tDefineButton2Tag&>(copy);
    tag.reserved_ = reserved_;
    tag.trackAsMenu_ = trackAsMenu_;
    condActions_->MakeCopy(copy.Owner(), kButton2Style, tag.condActions_);
}

}  // namespace swf
