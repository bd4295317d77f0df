/*
 * Reads and writes a frame label: a name string, optionally followed by one anchor byte. Read
 * infers the anchor from bytes left after the name. Write drops the anchor byte in documents below
 * version 6, even when the flag is set.
 */
#include "swf/tags/T_FrameLabel.h"

#include "swf/core/F_Debugger.h"
#include "swf/core/SWF.h"

namespace swf {

namespace {

constexpr uint8_t kFirstAnchorVersion = 6;

}  // namespace

tFrameLabelTag::tFrameLabelTag(tSWF* owner, uint8_t style)
    : tTag(owner, style), name_(std::make_unique<t0TrmStringItem>(owner, style)) {}

bool tFrameLabelTag::AnchorInVersion() const { return DocumentVersion(*this) >= kFirstAnchorVersion; }

void tFrameLabelTag::SetHasNamedAnchorFlag(bool value) {
    hasAnchor_ = value;
    if (value && !AnchorInVersion()) Debugger().LogVersionParameter(this, "HasNamedAnchorFlag", 1);
}

bool tFrameLabelTag::Read(tSWFStream& stream) {
    hasAnchor_ = false;
    if (!name_->Read(stream)) return false;
    // Any byte left after the name marks a named anchor, and an empty remainder means a plain
    // label. Because hasAnchor_ is cleared above, re-reading a tag without the byte drops the flag
    // from an earlier read.
    if (stream.Remaining() <= 0) return true;
    // This goes through the setter, so a document below version 6 that carries an anchor byte gets
    // logged.
    SetHasNamedAnchorFlag(true);
    return stream.ReadU8(anchor_);
}

bool tFrameLabelTag::Write(tSWFStream& stream) {
    if (!name_->Write(stream)) return false;
    // Example: in a version 5 document with hasAnchor_ true, hasAnchor_ && AnchorInVersion() is
    // false, so the expression is true and no byte is written.
    return !(hasAnchor_ && AnchorInVersion()) || stream.WriteU8(anchor_);
}

void tFrameLabelTag::CopyFieldsTo(tSWFObject& copy) const {
    tTag::CopyFieldsTo(copy);
    auto& tag = static_cast<tFrameLabelTag&>(copy);
    name_->MakeCopy(copy.Owner(), name_->ItemStyle(), tag.name_);
    tag.anchor_ = anchor_;
    // The setter is used so that the copy logs again if its owner's version is below 6.
    tag.SetHasNamedAnchorFlag(hasAnchor_);
}

}  // namespace swf
