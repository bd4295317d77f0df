/*
 * Reads and writes a morph shape: id, start and end bounds, a 32-bit offset, fill and line styles,
 * start edges, then end edges. Both edge sets are reset to morph style before every read and
 * write. On write, the offset goes out as a zero placeholder and is patched once the length of the
 * start edges is known.
 */
#include "swf/tags/T_DefineMorphShape.h"

#include <algorithm>
#include <limits>

namespace swf {

tDefineMorphShapeTag::tDefineMorphShapeTag(tSWF* owner, uint8_t)
    : tTag(owner, kMorphStyle),
      startBounds_(std::make_unique<tRectItem>(owner, kAnyStyle)),
      endBounds_(std::make_unique<tRectItem>(owner, kAnyStyle)),
      fillStyles_(std::make_unique<tMorphFillStylesItem>(owner, kMorphStyle)),
      lineStyles_(std::make_unique<tMorphLineStylesItem>(owner, kMorphStyle)),
      startEdges_(std::make_unique<tShapeItem>(owner, kMorphStyle)),
      endEdges_(std::make_unique<tShapeItem>(owner, kMorphStyle)) {}

void tDefineMorphShapeTag::SetEdgeStyles() {
    // Both edge sets are forced back to morph style, overriding any style set on them since
    // construction.
    startEdges_->SetItemStyle(kMorphStyle);
    endEdges_->SetItemStyle(kMorphStyle);
}

bool tDefineMorphShapeTag::Read(tSWFStream& stream) {
    stream.ReadU16(characterId_);
    SetEdgeStyles();
    bool ok = stream.IsOK() && startBounds_->Read(stream) && endBounds_->Read(stream);
    uint32_t offset = 0;
    ok = ok && stream.ReadU32(offset);
    // Counted from just after the offset field. Example: position 20 after the read, offset 300,
    // so the end edges start at 320.
    const uint64_t endEdgesAt = static_cast<uint64_t>(stream.Position()) + offset;
    ok = ok && fillStyles_->Read(stream) && lineStyles_->Read(stream) && startEdges_->Read(stream);
    // The offset, not the start edges' length, says where the end edges begin;
    // a position past the body leaves the stream short and the end edges unread.
    stream.SetPosition(static_cast<uint32_t>(std::min<uint64_t>(endEdgesAt, std::numeric_limits<uint32_t>::max())));
    return ok && stream.IsOK() && endEdges_->Read(stream);
}

bool tDefineMorphShapeTag::Write(tSWFStream& stream) {
    stream.WriteU16(characterId_);
    SetEdgeStyles();
    if (!stream.IsOK() || !startBounds_->Write(stream) || !endBounds_->Write(stream)) return false;
    // Remembered so the placeholder can be overwritten later.
    const uint32_t offsetAt = stream.Position();
    if (!stream.WriteU32(0) || !fillStyles_->Write(stream) || !lineStyles_->Write(stream) ||
        !startEdges_->Write(stream)) {
        return false;
    }
    const uint32_t endEdgesAt = stream.Position();
    stream.SetPosition(offsetAt);
    // Example: offset field at 30, start edges ending at 130, gives 130-30-4 = 96, measured from
    // after the field as Read expects.
    stream.WriteU32(endEdgesAt - offsetAt - 4);
    // Returns to the end of the start edges before writing the end edges.
    stream.SetPosition(endEdgesAt);
    return stream.IsOK() && endEdges_->Write(stream);
}

void tDefineMorphShapeTag::CopyFieldsTo(tSWFObject& copy) const {
    tTag::CopyFieldsTo(copy);
    auto& tag = static_cast<tDefineMorphShapeTag&>(copy);
    tag.characterId_ = characterId_;
    startBounds_->MakeCopy(copy.Owner(), startBounds_->ItemStyle(), tag.startBounds_);
    endBounds_->MakeCopy(copy.Owner(), endBounds_->ItemStyle(), tag.endBounds_);
    // Style tables and edges are copied in morph style, not in their current style.
    fillStyles_->MakeCopy(copy.Owner(), kMorphStyle, tag.fillStyles_);
    lineStyles_->MakeCopy(copy.Owner(), kMorphStyle, tag.lineStyles_);
    startEdges_->MakeCopy(copy.Owner(), kMorphStyle, tag.startEdges_);
    endEdges_->MakeCopy(copy.Owner(), kMorphStyle, tag.endEdges_);
}

}  // namespace swf
