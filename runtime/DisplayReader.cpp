/*
 * Turns the placement tags of a frame into TPlacement records appended to that frame, and hands
 * every other tag to the character reader. PlaceObject always yields a fresh placement,
 * PlaceObject2 a new placement or a move depending on its first flag bit, and both RemoveObject
 * forms a removal by depth.
 */
#include "runtime/DisplayReader.h"

#include "runtime/CharacterReader.h"
#include "swf/core/I_Records.h"

namespace flashrt {
namespace {

using swf::tSWFStream;

enum : uint16_t {
    kTagPlaceObject = 4,
    kTagRemoveObject = 5,
    kTagPlaceObject2 = 26,
    kTagRemoveObject2 = 28,
};

// PlaceObject has no move flag, so the placement always creates a new object; its colour transform
// is optional and is dropped if it fails to read.
bool ReadPlaceObject(tSWFStream& body, TFrame& frame) {
    TPlacement placement;
    placement.CharacterId = body.U16();
    placement.Depth = body.U16();
    TMatrix matrix;
    if (!ReadMatrix(body, matrix)) return false;
    placement.Matrix = matrix;
    if (body.Remaining() > 0) {
        TColorTransform transform;
        if (ReadColorTransform(body, false, transform)) placement.ColorTransform = transform;
    }
    frame.Placements.push_back(std::move(placement));
    return true;
}

// Stops at the terminating zero byte or when the stream fails, returning false in the latter case.
bool ReadCString(tSWFStream& body, std::string& text) {
    text.clear();
    for (uint8_t c = body.U8(); body.IsOK() && c != 0; c = body.U8()) text.push_back(static_cast<char>(c));
    return body.IsOK();
}

// The fields up to the clip depth; clip actions, when present, follow them.
bool ReadPlaceObject2(tSWFStream& body, TFrame& frame) {
    // Bit 0 marks a move, then bits 1 to 6 say which of character, matrix, colour transform,
    // ratio, name and clip depth follow, in that order.
    const uint8_t flags = body.U8();
    TPlacement placement;
    placement.Move = (flags & 0x01) != 0;
    placement.Depth = body.U16();
    if (flags & 0x02) placement.CharacterId = body.U16();
    if (flags & 0x04) {
        TMatrix matrix;
        if (!ReadMatrix(body, matrix)) return false;
        placement.Matrix = matrix;
    }
    if (flags & 0x08) {
        TColorTransform transform;
        if (!ReadColorTransform(body, true, transform)) return false;
        placement.ColorTransform = transform;
    }
    if (flags & 0x10) placement.Ratio = body.U16();
    if (flags & 0x20) {
        std::string name;
        if (!ReadCString(body, name)) return false;
        placement.Name = std::move(name);
    }
    if (flags & 0x40) placement.ClipDepth = body.U16();
    if (!body.IsOK()) return false;
    frame.Placements.push_back(std::move(placement));
    return true;
}

bool ReadRemoveObject(tSWFStream& body, bool withCharacter, TFrame& frame) {
    TPlacement placement;
    placement.Kind = TPlacement::TKind::Remove;
    // RemoveObject's character id is read only to reach the depth, then discarded.
    if (withCharacter) body.U16();
    placement.Depth = body.U16();
    if (!body.IsOK()) return false;
    frame.Placements.push_back(placement);
    return true;
}

}  // namespace

bool ReadDisplayTag(uint16_t code, tSWFStream& body, TMovieModel& movie, TFrame& frame, TDisplayReadState& state) {
    switch (code) {
    // The readers' results are dropped, so a placement tag counts as handled even when its body
    // fails to read and nothing is added.
    case kTagPlaceObject: ReadPlaceObject(body, frame); return true;
    case kTagPlaceObject2: ReadPlaceObject2(body, frame); return true;
    case kTagRemoveObject: ReadRemoveObject(body, true, frame); return true;
    case kTagRemoveObject2: ReadRemoveObject(body, false, frame); return true;
    default: return ReadCharacterTag(code, body, movie, state);
    }
}

}  // namespace flashrt
