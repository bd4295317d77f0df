// Definition and placement tags for small test movies, built with the SWF
// library's own tag classes and written as their bodies.
#pragma once

#include <cstdint>
#include <vector>

#include <zlib.h>

#include "swf/core/D_Storages.h"
#include "swf/core/I_MorphShapes.h"
#include "swf/core/I_Shapes.h"
#include "swf/tags/T_DefineMorphShape.h"
#include "swf/tags/T_DefineShape.h"
#include "swf/tags/T_PlaceObject2.h"
#include "tests/runtime/MovieBuilder.h"

namespace flashrt::testing {

// Twips per pixel. Each pixel coordinate is multiplied by this before it goes into a tag, so 10
// pixels become 200 twips.
constexpr int32_t kTwips = 20;  // per pixel

// Splits a packed 0xRRGGBBAA value into bytes, highest byte first. For example, 0xFF000080 gives
// red 255, green 0, blue 0 and alpha 128.
inline void SetColor(swf::tColorItem& color, uint32_t rgba) {
    color.SetRGBA(uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba));
}

// A DefineShape3 drawn with a pen: styles first, then outlines in pixels.
class TShapeBuilder {
public:
    // The bounds are set to an empty rectangle here, and no method of this builder changes them
    // afterwards, whatever outlines are drawn.
    explicit TShapeBuilder(uint16_t id) : tag_(nullptr, swf::kAnyStyle) {
        tag_.SetShapeId(id);
        tag_.ShapeBounds().SetRect(0, 0, 0, 0);
    }
    // The fill style to set up; its number is the count of fills so far.
    swf::tFillStyleItem& AddFill(uint8_t type) {
        auto& fills = tag_.Shapes().FillStyles();
        // AddNew gives the new entry's handle, and Style turns that handle into the item that is
        // filled in below.
        swf::tFillStyleItem& fill = *fills.Style(fills.AddNew());
        fill.SetFillStyleType(type);
        return fill;
    }
    TShapeBuilder& Solid(uint32_t rgba) {
        // The fill's payload is cast to a colour item, which assumes a solid fill holds one
        // colour. MoveTo and Rect name fills counting from 1 in call order, because 0 there means
        // no fill; DefineMorphRect likewise names its only fill 1.
        SetColor(static_cast<swf::tColorItem&>(AddFill(swf::ftSolid).Fill()), rgba);
        return *this;
    }
    // The width is in twips, unlike the pixel coordinates. Line styles are numbered from 1 in call
    // order, and the default 0 in MoveTo and Rect means no line.
    TShapeBuilder& Line(uint16_t widthTwips, uint32_t rgba) {
        auto& lines = tag_.Shapes().LineStyles();
        swf::tLineStyleItem& line = *lines.Style(lines.AddNew());
        line.SetWidth(widthTwips);
        SetColor(line.Color(), rgba);
        return *this;
    }
    // A style-change move in SWF is measured from the shape origin, not from the pen, so x and y
    // are written whole rather than as deltas. Every call sets both fills and the line, so each
    // outline states all three of its styles.
    TShapeBuilder& MoveTo(int32_t x, int32_t y, uint32_t fill0, uint32_t fill1, uint32_t line = 0) {
        auto* change = Records().ItemAs<swf::tStyleChangeRecordItem>(Records().AddRecord(swf::srStyleChange));
        change->SetStateMoveTo(true);
        change->SetMoveDeltaX(x * kTwips);
        change->SetMoveDeltaY(y * kTwips);
        change->SetStateFillStyle0(true);
        change->SetFillStyle0(fill0);
        change->SetStateFillStyle1(true);
        change->SetFillStyle1(fill1);
        change->SetStateLineStyle(true);
        change->SetLineStyle(line);
        // Keeps the pen in pixels so that LineTo and CurveTo can write their edges as deltas from
        // it.
        at_ = {x, y};
        return *this;
    }
    TShapeBuilder& LineTo(int32_t x, int32_t y) {
        auto* edge = Records().ItemAs<swf::tStraightedEdgeRecordItem>(Records().AddRecord(swf::srStraightEdge));
        // The edge is the difference from the pen. With the pen at (10, 10), LineTo(30, 10) writes
        // 400, 0.
        edge->SetDeltaX((x - at_.first) * kTwips);
        edge->SetDeltaY((y - at_.second) * kTwips);
        at_ = {x, y};
        return *this;
    }
    TShapeBuilder& CurveTo(int32_t cx, int32_t cy, int32_t x, int32_t y) {
        auto* edge = Records().ItemAs<swf::tCurvedEdgeRecordItem>(Records().AddRecord(swf::srCurvedEdge));
        // The control point is measured from the pen and the anchor from the control point, as SWF
        // curved edges chain. With the pen at (0, 0), control (10, 0) and end (10, 10), this
        // writes 200, 0 and then 0, 200.
        edge->SetControlDeltaX((cx - at_.first) * kTwips);
        edge->SetControlDeltaY((cy - at_.second) * kTwips);
        edge->SetAnchorDeltaX((x - cx) * kTwips);
        edge->SetAnchorDeltaY((y - cy) * kTwips);
        at_ = {x, y};
        return *this;
    }
    // A rectangle walked clockwise on screen, so `fill` lies on its right.
    TShapeBuilder& Rect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t fill, uint32_t line = 0) {
        // fill0 is 0 and fill1 is `fill`. Rect(0, 0, 10, 10, 1) visits (0,0), (10,0), (10,10),
        // (0,10) and back to (0,0), which leaves the pen at the top left.
        return MoveTo(left, top, 0, fill, line).LineTo(right, top).LineTo(right, bottom).LineTo(left, bottom).LineTo(left, top);
    }
    // Writes the tag's current state under code 32 (DefineShape3). Calling this twice adds two
    // tags with the same id.
    void AddTo(TMovieBuilder& movie) {
        swf::tSWFStream body;
        tag_.Write(body);
        movie.Tag(32, body);
    }

private:
    // Every style change and edge goes into this one record list, in call order.
    swf::tShapeItem& Records() { return tag_.Shapes().Shape(); }
    swf::tDefineShape3Tag tag_;
    // The pen position in pixels. It starts at the shape origin.
    std::pair<int32_t, int32_t> at_{0, 0};
};

// One PlaceObject2. A zero CharacterId with Move set changes an existing placement, and flags are
// written only for the fields that are given.
struct TPlace {
    uint16_t Depth = 1;
    uint16_t CharacterId = 0;  // 0: none (a move)
    bool Move = false;
    int32_t X = 0, Y = 0;      // pixels
    float Scale = 1;
    // 0 means the placement masks nothing. A non-zero value clips the depths above this one, up to
    // and including that depth.
    uint16_t ClipDepth = 0;
    int32_t Ratio = -1;        // -1: none
    // Colour transform terms (red, green, blue, alpha); empty: none.
    std::vector<int32_t> Mult, Add;
};

// The matrix is always written, so a move also resets the position and scale. A non-empty Mult or
// Add must hold four entries, because indices 0 to 3 are read unchecked.
inline swf::tSWFStream PlaceBody(const TPlace& place) {
    swf::tPlaceObject2Tag tag(nullptr, swf::kAnyStyle);
    tag.SetDepth(place.Depth);
    tag.SetMove(place.Move);
    if (place.CharacterId != 0) {
        tag.SetHasCharacter(1);
        tag.SetCharacterId(place.CharacterId);
    }
    tag.SetHasMatrix(true);
    tag.Matrix()->SetTranslateX(place.X * kTwips);
    tag.Matrix()->SetTranslateY(place.Y * kTwips);
    tag.Matrix()->SetScaleX(place.Scale);
    tag.Matrix()->SetScaleY(place.Scale);
    if (!place.Mult.empty() || !place.Add.empty()) {
        tag.SetHasColorTransform(true);
        swf::tCXFormItem& cx = *tag.ColorTransform();
        // Alpha terms are always carried, since both lists hold an alpha value as their fourth
        // entry.
        cx.SetHasAlpha(true);
        if (!place.Mult.empty()) {
            cx.SetRedMult(place.Mult[0]);
            cx.SetGreenMult(place.Mult[1]);
            cx.SetBlueMult(place.Mult[2]);
            cx.SetAlphaMult(place.Mult[3]);
        }
        if (!place.Add.empty()) {
            cx.SetRedAdd(place.Add[0]);
            cx.SetGreenAdd(place.Add[1]);
            cx.SetBlueAdd(place.Add[2]);
            cx.SetAlphaAdd(place.Add[3]);
        }
    }
    if (place.ClipDepth != 0) {
        tag.SetHasClipDepth(1);
        tag.SetClipDepth(place.ClipDepth);
    }
    // Ratios above 65535 are cut to 16 bits by the cast, and any negative value means no ratio.
    if (place.Ratio >= 0) {
        tag.SetHasRatio(1);
        tag.SetRatio(uint16_t(place.Ratio));
    }
    swf::tSWFStream body;
    tag.Write(body);
    return body;
}

inline void Place(TMovieBuilder& movie, const TPlace& place) {
    swf::tSWFStream body = PlaceBody(place);
    // 26 is PlaceObject2's tag code.
    movie.Tag(26, body);
}

// DefineBitsLossless2, 32-bit: `argb` premultiplied, rows top first.
inline void DefineBitmap(TMovieBuilder& movie, uint16_t id, uint16_t width, uint16_t height,
                         const std::vector<uint32_t>& argb) {
    // Each pixel becomes four bytes, highest first (A, R, G, B). For example, 0x80FF0000 gives
    // 0x80, 0xFF, 0, 0.
    std::vector<uint8_t> raw;
    for (uint32_t p : argb)
        for (int shift : {24, 16, 8, 0}) raw.push_back(uint8_t(p >> shift));
    // compressBound sizes the buffer for the worst case. compress then lowers `size` to the bytes
    // actually written, and only those go into the tag.
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(size);
    compress(packed.data(), &size, raw.data(), uLong(raw.size()));
    swf::tSWFStream body;
    body.WriteU16(id);
    // Format 5 is the 32-bit ARGB form of the lossless bitmap tags. Tag code 36 below is
    // DefineBitsLossless2.
    body.WriteU8(5);
    body.WriteU16(width);
    body.WriteU16(height);
    body.WriteBytes(packed.data(), uint32_t(size));
    movie.Tag(36, body);
}

// A sprite whose frames are written by `frames` into its own tag list.
inline void DefineSprite(TMovieBuilder& movie, uint16_t id, uint16_t frameCount,
                         const std::vector<std::vector<TPlace>>& frames) {
    // The sprite body holds its id, frameCount as given (not taken from frames.size(), so the two
    // can disagree), and then its own tag list. That list is each frame's PlaceObject2 tags, each
    // frame closed by a ShowFrame (code 1) with no body.
    swf::tSWFStream body;
    body.WriteU16(id);
    body.WriteU16(frameCount);
    for (const auto& frame : frames) {
        for (const TPlace& place : frame) {
            swf::tSWFStream placeBody = PlaceBody(place);
            body.WriteTagHeader(26, false, &placeBody);
        }
        body.WriteTagHeader(1, false, nullptr);
    }
    // A zero U16 is an End tag header and closes the sprite's tag list. 39 is DefineSprite's code.
    body.WriteU16(0);
    movie.Tag(39, body);
}

// A DefineMorphShape of one solid rectangle going from `start` to `end` (pixels:
// left, top, right, bottom) and from `startColor` to `endColor`.
inline void DefineMorphRect(TMovieBuilder& movie, uint16_t id, const std::vector<int32_t>& start,
                            const std::vector<int32_t>& end, uint32_t startColor, uint32_t endColor) {
    swf::tDefineMorphShapeTag tag(nullptr, swf::kAnyStyle);
    tag.SetCharacterId(id);
    // The rectangle is passed as left, right, top, bottom, so start {0, 0, 10, 5} gives 0, 200, 0,
    // 100.
    tag.StartBounds().SetRect(start[0] * kTwips, start[2] * kTwips, start[1] * kTwips, start[3] * kTwips);
    tag.EndBounds().SetRect(end[0] * kTwips, end[2] * kTwips, end[1] * kTwips, end[3] * kTwips);
    auto& fills = tag.MorphFillStyles();
    swf::tMorphFillStyleItem& fill = *fills.Style(fills.AddNew());
    fill.SetFillStyleType(swf::ftSolid);
    // The solid morph fill's payload is cast to a start and end colour pair.
    auto& colors = static_cast<swf::tMorphColorItem&>(fill.Fill());
    SetColor(colors.StartColor(), startColor);
    SetColor(colors.EndColor(), endColor);
    // Moves to the top left, then walks four straight edges clockwise. For r = {0, 0, 10, 5} this
    // writes a move to (0, 0), then edges (200, 0), (0, 100), (-200, 0) and (0, -100).
    auto outline = [](swf::tShapeItem& records, const std::vector<int32_t>& r, bool styled) {
        auto* move = records.ItemAs<swf::tStyleChangeRecordItem>(records.AddRecord(swf::srStyleChange));
        move->SetStateMoveTo(true);
        move->SetMoveDeltaX(r[0] * kTwips);
        move->SetMoveDeltaY(r[1] * kTwips);
        // Only the start outline names the fill. A morph's end edges take their styles from the
        // start edges, so both lists keep the same records in the same order: one move and four
        // edges each.
        if (styled) {
            move->SetStateFillStyle1(true);
            move->SetFillStyle1(1);
        }
        const int32_t w = (r[2] - r[0]) * kTwips, h = (r[3] - r[1]) * kTwips;
        for (auto [dx, dy] : {std::pair{w, 0}, std::pair{0, h}, std::pair{-w, 0}, std::pair{0, -h}}) {
            auto* edge = records.ItemAs<swf::tStraightedEdgeRecordItem>(records.AddRecord(swf::srStraightEdge));
            edge->SetDeltaX(dx);
            edge->SetDeltaY(dy);
        }
    };
    outline(tag.StartEdges(), start, true);
    outline(tag.EndEdges(), end, false);
    swf::tSWFStream body;
    tag.Write(body);
    // 46 is DefineMorphShape's tag code.
    movie.Tag(46, body);
}

}  // namespace flashrt::testing
