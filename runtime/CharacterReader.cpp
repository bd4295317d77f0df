/*
 * Converts character-defining tags read by the swf library into the runtime movie model, storing
 * each under its id in movie.Characters; a later tag with the same id replaces the earlier one.
 * ReadCharacterTag dispatches on the tag code. Shapes, morph shapes and glyphs share one pipeline:
 * FlattenEdges turns the record stream into absolute edges tagged with their styles, and then
 * consecutive edges with the same styles are grouped into paths. JPEGTables data is kept in
 * TDisplayReadState, so tags must pass through in file order for later DefineBits tags to receive
 * it. Bitmap bytes are stored raw for DecodeBitmap, and a tag that fails to read is skipped
 * without error.
 */
#include "runtime/CharacterReader.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "swf/core/I_MorphShapes.h"
#include "swf/core/I_Records.h"
#include "swf/core/I_Shapes.h"
#include "swf/core/I_Strings.h"
#include "swf/tags/I_ButtonRecords.h"
#include "swf/tags/I_FontTables.h"
#include "swf/tags/I_TextRecords.h"
#include "swf/tags/T_DefineButton.h"
#include "swf/tags/T_DefineEditText.h"
#include "swf/tags/T_DefineFont.h"
#include "swf/tags/T_DefineFont2.h"
#include "swf/tags/T_DefineMorphShape.h"
#include "swf/tags/T_DefineShape.h"
#include "swf/tags/T_DefineText.h"

namespace flashrt {
namespace {

using swf::tSWFStream;

// Tag codes this reader handles; ReadCharacterTag returns false for any other code.
enum : uint16_t {
    kTagDefineShape = 2,
    kTagDefineBits = 6,
    kTagDefineButton = 7,
    kTagJPEGTables = 8,
    kTagDefineFont = 10,
    kTagDefineText = 11,
    kTagDefineBitsLossless = 20,
    kTagDefineBitsJPEG2 = 21,
    kTagDefineShape2 = 22,
    kTagDefineShape3 = 32,
    kTagDefineText2 = 33,
    kTagDefineButton2 = 34,
    kTagDefineBitsJPEG3 = 35,
    kTagDefineBitsLossless2 = 36,
    kTagDefineEditText = 37,
    kTagDefineMorphShape = 46,
    kTagDefineFont2 = 48,
};

uint32_t Argb(const swf::tColorItem& color) {
    // A colour with no alpha channel reads as fully opaque.
    return MakeArgb(color.HasAlpha() ? color.Alpha() : 255, color.Red(), color.Green(), color.Blue());
}

TMatrix ToMatrix(const swf::tMatrixItem& item) {
    return TMatrix{item.ScaleX(), item.RotateSkew0(), item.RotateSkew1(), item.ScaleY(),
                   double(item.TranslateX()), double(item.TranslateY())};
}

TTwipsRect ToRect(const swf::tRectItem& rect) {
    TTwipsRect out;
    out.Add(TPoint{double(rect.Xmin()), double(rect.Ymin())});
    out.Add(TPoint{double(rect.Xmax()), double(rect.Ymax())});
    return out;
}

TColorTransform ToColorTransform(const swf::tCXFormItem& item) {
    // Absent multiply terms read as 1 (the library's marker), meaning unchanged.
    auto mult = [](int32_t raw) { return raw == 1 ? 1.0 : raw / 256.0; };
    TColorTransform transform;
    transform.Mult[0] = mult(item.RedMult());
    transform.Mult[1] = mult(item.GreenMult());
    transform.Mult[2] = mult(item.BlueMult());
    transform.Add[0] = item.RedAdd();
    transform.Add[1] = item.GreenAdd();
    transform.Add[2] = item.BlueAdd();
    // Without alpha terms, the alpha entries keep TColorTransform's defaults.
    if (item.HasAlpha()) {
        transform.Mult[3] = mult(item.AlphaMult());
        transform.Add[3] = item.AlphaAdd();
    }
    return transform;
}

// ---- Shapes ----------------------------------------------------------------

TFillStyle ToFill(const swf::tFillStyleItem& item) {
    TFillStyle fill;
    const uint8_t type = item.FillStyleType();
    // A solid colour keeps the default fill type and sets only Color.
    if (const auto* color = dynamic_cast<const swf::tColorItem*>(&item.Fill())) {
        fill.Color = Argb(*color);
    } else if (const auto* gradient = dynamic_cast<const swf::tFillGradientItem*>(&item.Fill())) {
        // Any gradient type other than radial is treated as linear.
        fill.Type = type == swf::ftRadialGradient ? TFillStyle::TType::RadialGradient : TFillStyle::TType::LinearGradient;
        fill.Matrix = ToMatrix(gradient->GradientMatrix());
        for (int32_t i = 0; i < gradient->Gradient().Count(); ++i)
            if (const swf::tGradRecordItem* stop = gradient->Gradient().Record(i))
                fill.Stops.push_back(TGradientStop{stop->Ratio(), Argb(stop->Color())});
        // A gradient with no readable stops falls back to the default fill.
        if (fill.Stops.empty()) fill = TFillStyle{};
    } else if (const auto* bitmap = dynamic_cast<const swf::tFillBitMapItem*>(&item.Fill())) {
        fill.Type = TFillStyle::TType::Bitmap;
        fill.BitmapId = bitmap->BitmapId();
        fill.Matrix = ToMatrix(bitmap->BitmapMatrix());
        // Only the tiled type repeats; any other bitmap type is drawn once.
        fill.Repeat = type == swf::ftTiledBitmap;
    }
    return fill;
}

// One edge of a shape's record stream with the styles in force for it.
struct TFlatEdge {
    TPoint From, Control, To;
    bool Curved = false;
    bool StartsRun = false;  // a style change or move came before it
    // These are 1-based global style numbers, where 0 means no style.
    uint32_t Fill0 = 0, Fill1 = 0, Line = 0;
};

// Walks the records; style numbers are made global when `geometry` collects the
// styles (new style arrays append to it), and numbers naming no style become 0.
std::vector<TFlatEdge> FlattenEdges(const swf::tShapeItem& records, TShapeGeometry* geometry, size_t fillCount,
                                    size_t lineCount) {
    std::vector<TFlatEdge> edges;
    TPoint at;
    uint32_t fill0 = 0, fill1 = 0, line = 0;
    size_t fillBase = 0, lineBase = 0;
    bool startsRun = true;
    // Maps a 1-based index local to the current style arrays onto the global list. After a first
    // array of 3 fills, a second array gives fillBase 3, so its index 2 becomes 5, which is
    // Fills[4]. An index of 0 or one past fillCount becomes 0.
    auto fillIndex = [&](uint32_t index) { return index == 0 || index > fillCount ? 0 : uint32_t(fillBase + index); };
    auto lineIndex = [&](uint32_t index) { return index == 0 || index > lineCount ? 0 : uint32_t(lineBase + index); };
    for (int32_t i = 0; i < records.Count(); ++i) {
        const swf::tSWFItem* record = records.Item(i);
        if (const auto* change = dynamic_cast<const swf::tStyleChangeRecordItem*>(record)) {
            // New style arrays are honoured only when geometry is given. For morphs and glyphs
            // they are ignored, and indexes stay checked against the counts passed in.
            if (change->NewFillStyles() != nullptr && geometry != nullptr) {
                fillBase = geometry->Fills.size();
                lineBase = geometry->Lines.size();
                const auto& fills = *change->NewFillStyles();
                for (int32_t f = 0; f < fills.Count(); ++f)
                    if (fills.Style(f)) geometry->Fills.push_back(ToFill(*fills.Style(f)));
                const auto& lines = *change->NewLineStyles();
                for (int32_t l = 0; l < lines.Count(); ++l)
                    if (const auto* style = lines.Style(l))
                        geometry->Lines.push_back(TLineStyle{style->Width(), Argb(style->Color())});
                fillCount = geometry->Fills.size() - fillBase;
                lineCount = geometry->Lines.size() - lineBase;
                // The selected styles are cleared because their numbers referred to the previous
                // arrays.
                fill0 = fill1 = line = 0;
            }
            // The move sets an absolute position from the shape origin; it does not offset the
            // current pen.
            if (change->StateMoveTo()) at = TPoint{double(change->MoveDeltaX()), double(change->MoveDeltaY())};
            if (change->StateFillStyle0()) fill0 = fillIndex(change->FillStyle0());
            if (change->StateFillStyle1()) fill1 = fillIndex(change->FillStyle1());
            if (change->StateLineStyle()) line = lineIndex(change->LineStyle());
            // Any style-change record, even a bare move, makes the next edge start a new path.
            startsRun = true;
            continue;
        }
        TFlatEdge edge;
        edge.From = at;
        if (const auto* straight = dynamic_cast<const swf::tStraightedEdgeRecordItem*>(record)) {
            edge.To = TPoint{at.X + straight->DeltaX(), at.Y + straight->DeltaY()};
        } else if (const auto* curve = dynamic_cast<const swf::tCurvedEdgeRecordItem*>(record)) {
            edge.Curved = true;
            edge.Control = TPoint{at.X + curve->ControlDeltaX(), at.Y + curve->ControlDeltaY()};
            // The anchor delta is relative to the control point, not to the edge's start.
            edge.To = TPoint{edge.Control.X + curve->AnchorDeltaX(), edge.Control.Y + curve->AnchorDeltaY()};
        } else {
            // Records that are neither style changes nor edges, such as the end record, are
            // skipped.
            continue;
        }
        edge.StartsRun = startsRun;
        edge.Fill0 = fill0;
        edge.Fill1 = fill1;
        edge.Line = line;
        startsRun = false;
        // The pen moves to the end of each edge, so the next edge starts where this one ended.
        at = edge.To;
        edges.push_back(edge);
    }
    return edges;
}

bool ContinuesPath(const TShapePath& path, const TFlatEdge& edge) {
    // An edge extends the last path only when no style change came between them and all three
    // styles match.
    return !edge.StartsRun && path.Fill0 == edge.Fill0 && path.Fill1 == edge.Fill1 && path.Line == edge.Line;
}

void AppendEdge(TShapePath& path, const TFlatEdge& edge, bool curved) {
    if (curved) {
        // When a curve is forced on a straight edge, its midpoint serves as the control point. The
        // segment stays straight, and paired start and end paths keep equal point counts.
        path.Points.push_back(edge.Curved ? edge.Control : TPoint{(edge.From.X + edge.To.X) / 2, (edge.From.Y + edge.To.Y) / 2});
        // IsControl runs in parallel with Points, one flag for each point.
        path.IsControl.push_back(true);
    }
    path.Points.push_back(edge.To);
    path.IsControl.push_back(false);
}

TShapePath StartPath(const TFlatEdge& edge) {
    TShapePath path;
    path.Fill0 = edge.Fill0;
    path.Fill1 = edge.Fill1;
    path.Line = edge.Line;
    // Every path opens with the edge's start as an on-curve point.
    path.Points.push_back(edge.From);
    path.IsControl.push_back(false);
    return path;
}

void BuildPaths(const std::vector<TFlatEdge>& edges, TShapeGeometry& geometry) {
    for (const TFlatEdge& edge : edges) {
        if (geometry.Paths.empty() || !ContinuesPath(geometry.Paths.back(), edge))
            geometry.Paths.push_back(StartPath(edge));
        AppendEdge(geometry.Paths.back(), edge, edge.Curved);
    }
}

TShapeGeometry ReadShapeWithStyle(const swf::tShapeWithStyleItem& shape) {
    TShapeGeometry geometry;
    for (int32_t f = 0; f < shape.FillStyles().Count(); ++f)
        if (shape.FillStyles().Style(f)) geometry.Fills.push_back(ToFill(*shape.FillStyles().Style(f)));
    for (int32_t l = 0; l < shape.LineStyles().Count(); ++l)
        if (const auto* style = shape.LineStyles().Style(l))
            geometry.Lines.push_back(TLineStyle{style->Width(), Argb(style->Color())});
    // The first-level style indexes resolve against the initial arrays with base 0; later arrays
    // append after them.
    BuildPaths(FlattenEdges(shape.Shape(), &geometry, geometry.Fills.size(), geometry.Lines.size()), geometry);
    return geometry;
}

template <class TTagClass>
void ReadShape(tSWFStream& body, TMovieModel& movie) {
    TTagClass tag(nullptr, swf::kAnyStyle);
    // A tag that fails to read leaves the movie unchanged.
    if (!tag.Read(body)) return;
    auto shape = std::make_shared<TShapeDef>();
    shape->Id = tag.ShapeId();
    shape->Bounds = ToRect(tag.ShapeBounds());
    shape->Geometry = ReadShapeWithStyle(tag.Shapes());
    movie.Characters[shape->Id] = std::move(shape);
}

// ---- Morph shapes ------------------------------------------------------------

void AddMorphFill(const swf::tMorphFillStyleItem& item, TMorphShapeDef& morph) {
    // Start and end fills are always pushed together, so Start.Fills and End.Fills stay the same
    // length and index-aligned.
    TFillStyle start, end;
    const uint8_t type = item.FillStyleType();
    if (const auto* color = dynamic_cast<const swf::tMorphColorItem*>(&item.Fill())) {
        start.Color = Argb(color->StartColor());
        end.Color = Argb(color->EndColor());
    } else if (const auto* gradient = dynamic_cast<const swf::tMorphFillGradientItem*>(&item.Fill())) {
        start.Type = end.Type =
            type == swf::ftRadialGradient ? TFillStyle::TType::RadialGradient : TFillStyle::TType::LinearGradient;
        start.Matrix = ToMatrix(gradient->StartGradientMatrix());
        end.Matrix = ToMatrix(gradient->EndGradientMatrix());
        for (int32_t i = 0; i < gradient->Gradient().Count(); ++i) {
            if (const auto* stop = gradient->Gradient().Record(i)) {
                start.Stops.push_back(TGradientStop{stop->StartRatio(), Argb(stop->StartColor())});
                end.Stops.push_back(TGradientStop{stop->EndRatio(), Argb(stop->EndColor())});
            }
        }
        // If no stops were read, both sides reset, keeping the pair consistent.
        if (start.Stops.empty()) start = end = TFillStyle{};
    } else if (const auto* bitmap = dynamic_cast<const swf::tMorphFillBitMapItem*>(&item.Fill())) {
        start.Type = end.Type = TFillStyle::TType::Bitmap;
        start.BitmapId = end.BitmapId = bitmap->BitmapId();
        start.Repeat = end.Repeat = type == swf::ftTiledBitmap;
        start.Matrix = ToMatrix(bitmap->StartBitmapMatrix());
        end.Matrix = ToMatrix(bitmap->EndBitmapMatrix());
    }
    morph.Start.Fills.push_back(std::move(start));
    morph.End.Fills.push_back(std::move(end));
}

void ReadMorphShape(tSWFStream& body, TMovieModel& movie) {
    swf::tDefineMorphShapeTag tag(nullptr, swf::kAnyStyle);
    if (!tag.Read(body)) return;
    auto morph = std::make_shared<TMorphShapeDef>();
    morph->Id = tag.CharacterId();
    morph->Bounds = ToRect(tag.StartBounds());
    morph->EndBounds = ToRect(tag.EndBounds());
    for (int32_t f = 0; f < tag.MorphFillStyles().Count(); ++f)
        if (const auto* style = tag.MorphFillStyles().Style(f)) AddMorphFill(*style, *morph);
    for (int32_t l = 0; l < tag.MorphLineStyles().Count(); ++l) {
        if (const auto* style = tag.MorphLineStyles().Style(l)) {
            morph->Start.Lines.push_back(TLineStyle{style->StartWidth(), Argb(style->StartColor())});
            morph->End.Lines.push_back(TLineStyle{style->EndWidth(), Argb(style->EndColor())});
        }
    }
    // Start edges resolve style indexes against the morph's own fill and line counts. End edges
    // pass zero counts, so all their styles become 0, but the pairing loop below overwrites them
    // from the start edges.
    const auto startEdges = FlattenEdges(tag.StartEdges(), nullptr, morph->Start.Fills.size(), morph->Start.Lines.size());
    const auto endEdges = FlattenEdges(tag.EndEdges(), nullptr, 0, 0);
    // Edges pair up in order; a curve paired with a line makes both curves.
    const size_t count = std::min(startEdges.size(), endEdges.size());
    for (size_t i = 0; i < count; ++i) {
        const TFlatEdge& start = startEdges[i];
        TFlatEdge end = endEdges[i];
        // The end edge copies its run break and styles from the start edge, so both path lists
        // split at the same places and stay index-aligned.
        end.StartsRun = start.StartsRun;
        end.Fill0 = start.Fill0;
        end.Fill1 = start.Fill1;
        end.Line = start.Line;
        if (morph->Start.Paths.empty() || !ContinuesPath(morph->Start.Paths.back(), start)) {
            morph->Start.Paths.push_back(StartPath(start));
            morph->End.Paths.push_back(StartPath(end));
        }
        const bool curved = start.Curved || end.Curved;
        AppendEdge(morph->Start.Paths.back(), start, curved);
        AppendEdge(morph->End.Paths.back(), end, curved);
    }
    movie.Characters[morph->Id] = std::move(morph);
}

// ---- Fonts and text ----------------------------------------------------------

TShapeGeometry ReadGlyph(const swf::tShapeItem& glyph) {
    TShapeGeometry geometry;
    // Only fill 1 exists and lineCount is 0, so any line style named by a glyph becomes 0.
    geometry.Fills.push_back(TFillStyle{});  // glyphs fill with style 1; text colours it
    BuildPaths(FlattenEdges(glyph, nullptr, 1, 0), geometry);
    return geometry;
}

void ReadFont(tSWFStream& body, TMovieModel& movie) {
    swf::tDefineFontTag tag(nullptr, swf::kAnyStyle);
    if (!tag.Read(body)) return;
    auto font = std::make_shared<TFontDef>();
    font->Id = tag.FontId();
    for (int32_t i = 0; i < tag.GlyphShapeTable().Count(); ++i)
        if (const auto* glyph = tag.GlyphShapeTable().Glyph(i)) font->Glyphs.push_back(ReadGlyph(*glyph));
    movie.Characters[font->Id] = std::move(font);
}

void ReadFont2(tSWFStream& body, TMovieModel& movie) {
    swf::tDefineFont2Tag tag(nullptr, swf::kAnyStyle);
    if (!tag.Read(body)) return;
    auto font = std::make_shared<TFontDef>();
    font->Id = tag.FontId();
    font->Name = tag.FontName().AsString();
    for (int32_t i = 0; i < tag.GlyphShapeTable().Count(); ++i)
        if (const auto* glyph = tag.GlyphShapeTable().Glyph(i)) font->Glyphs.push_back(ReadGlyph(*glyph));
    const swf::tFontCodeTableItem& codes = tag.CodeTable();
    const uint8_t* codeBytes = codes.StoredData().Memory();
    // The code count is limited by both the glyph count and the stored bytes: 10 glyphs with wide
    // codes in 16 bytes give 8 codes.
    const int32_t codeCount = std::min<int32_t>(codes.GlyphCount(), int32_t(codes.StoredData().Size() / (codes.WideCodes() ? 2 : 1)));
    for (int32_t i = 0; i < codeCount; ++i)
        font->Codes.push_back(codes.WideCodes() ? uint16_t(codeBytes[2 * i] | (codeBytes[2 * i + 1] << 8)) : codeBytes[i]);
    // Ascent, descent, leading and advances are filled in only when the tag carries an advance
    // table.
    if (const swf::tFontAdvanceTableItem* advances = tag.AdvanceTable()) {
        font->HasLayout = true;
        font->Ascent = tag.FontAscent();
        font->Descent = tag.FontDescent();
        font->Leading = tag.FontLeading();
        const uint8_t* bytes = advances->StoredData().Memory();
        const uint32_t count = advances->StoredData().Size() / 2;
        // Advances are signed 16-bit little-endian values.
        for (uint32_t i = 0; i < count; ++i) font->Advances.push_back(int16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
    }
    movie.Characters[font->Id] = std::move(font);
}

template <class TTagClass>
void ReadText(tSWFStream& body, TMovieModel& movie) {
    TTagClass tag(nullptr, swf::kAnyStyle);
    if (!tag.Read(body)) return;
    auto text = std::make_shared<TTextDef>();
    text->Id = tag.CharacterId();
    text->Bounds = ToRect(tag.TextBounds());
    text->Matrix = ToMatrix(tag.TextMatrix());
    // Font, height, colour and position carry over from record to record until a style record
    // changes them.
    TTextRun style;
    const swf::tTextRecordsItem& records = tag.TextRecords();
    for (int32_t i = 0; i < records.Count(); ++i) {
        if (const auto* change = dynamic_cast<const swf::tTextRecordType1Item*>(records.Item(i))) {
            if (change->HasFont()) {
                style.FontId = change->FontId();
                style.Height = change->TextHeight();
            }
            if (change->HasColor()) style.Color = Argb(*change->TextColor());
            if (change->HasXOffset()) style.X = change->XOffset();
            if (change->HasYOffset()) style.Y = change->YOffset();
        } else if (const auto* glyphs = dynamic_cast<const swf::tTextRecordType0Item*>(records.Item(i))) {
            TTextRun run = style;
            run.Glyphs.clear();
            for (int32_t g = 0; g < glyphs->Count(); ++g) {
                if (const auto* entry = glyphs->Entry(g)) {
                    run.Glyphs.push_back(TGlyphEntry{entry->GlyphIndex(), entry->GlyphAdvance()});
                    // The shared X advances past each glyph, so a later glyph record without an X
                    // offset continues where this one ended. This run keeps its starting X.
                    style.X += entry->GlyphAdvance();
                }
            }
            text->Runs.push_back(std::move(run));
        }
    }
    movie.Characters[text->Id] = std::move(text);
}

void ReadEditText(tSWFStream& body, TMovieModel& movie) {
    swf::tDefineEditTextTag tag(nullptr, swf::kAnyStyle);
    if (!tag.Read(body)) return;
    auto edit = std::make_shared<TEditTextDef>();
    edit->Id = tag.CharacterId();
    edit->Bounds = ToRect(tag.Bounds());
    edit->WordWrap = tag.WordWrap();
    edit->Multiline = tag.Multiline();
    edit->Password = tag.Password();
    edit->ReadOnly = tag.ReadOnly();
    edit->UseOutlines = tag.UseOutlines();
    edit->Border = tag.Border();
    edit->NoSelect = tag.NoSelect();
    edit->Html = tag.HTML();
    edit->AutoSize = tag.AutoSize();
    if (tag.HasFont()) {
        edit->FontId = tag.FontId();
        edit->Height = tag.FontHeight();
    }
    if (tag.HasTextColor()) edit->Color = Argb(*tag.TextColor());
    if (tag.HasMaxLength()) edit->MaxLength = tag.MaxLength();
    edit->Align = tag.Align();
    edit->LeftMargin = tag.LeftMargin();
    edit->RightMargin = tag.RightMargin();
    edit->Indent = tag.Indent();
    edit->Leading = static_cast<int16_t>(tag.Leading());
    edit->VariableName = tag.VariableName().AsString();
    if (tag.HasText()) edit->InitialText = tag.InitialText()->AsString();
    movie.Characters[edit->Id] = std::move(edit);
}

// ---- Buttons -------------------------------------------------------------------

template <class TTagClass>
void ReadButton(tSWFStream& body, TMovieModel& movie) {
    TTagClass tag(nullptr, swf::kAnyStyle);
    if (!tag.Read(body)) return;
    auto button = std::make_shared<TButtonDef>();
    button->Id = tag.ButtonId();
    // TrackAsMenu exists only on DefineButton2; if constexpr keeps the call out of the
    // DefineButton instantiation.
    if constexpr (std::is_same_v<TTagClass, swf::tDefineButton2Tag>) button->TrackAsMenu = tag.TrackAsMenu();
    swf::tButtonRecordsItem& records = tag.Characters();
    for (int32_t i = 0; i < records.Count(); ++i) {
        swf::tButtonRecord* record = records.Record(i);
        if (record == nullptr) continue;
        TButtonRecord out;
        // The four state flags combine into one bitmask, so a single record can appear in several
        // states.
        out.States = uint8_t((record->StateUp() ? TButtonRecord::kUp : 0) | (record->StateOver() ? TButtonRecord::kOver : 0) |
                             (record->StateDown() ? TButtonRecord::kDown : 0) |
                             (record->StateHitTest() ? TButtonRecord::kHitTest : 0));
        out.CharacterId = record->CharacterId();
        out.Depth = record->PlaceDepth();
        out.Matrix = ToMatrix(record->PlaceMatrix());
        // Without a colour transform, the record keeps TColorTransform's defaults.
        if (const swf::tCXFormItem* transform = record->ColorTransform())
            out.ColorTransform = ToColorTransform(*transform);
        button->Records.push_back(out);
    }
    movie.Characters[button->Id] = std::move(button);
}

// ---- Bitmaps -------------------------------------------------------------------

std::vector<uint8_t> Rest(tSWFStream& body) {
    // Remaining can go negative after an overrun; clamping it to 0 yields an empty vector.
    const int32_t rest = std::max<int32_t>(body.Remaining(), 0);
    return std::vector<uint8_t>(body.Current(), body.Current() + rest);
}

void AddBitmap(std::shared_ptr<TBitmapDef> bitmap, TMovieModel& movie) {
    // The id is read before the move, because bitmap is empty afterwards.
    const uint16_t id = bitmap->Id;
    movie.Characters[id] = std::move(bitmap);
}

void ReadJpeg(uint16_t code, tSWFStream& body, TMovieModel& movie, const TDisplayReadState& state) {
    auto bitmap = std::make_shared<TBitmapDef>();
    bitmap->Id = body.U16();
    uint32_t alphaOffset = 0;
    // For JPEG3, this offset gives the length of the JPEG bytes, and the compressed alpha plane
    // follows them.
    if (code == kTagDefineBitsJPEG3) alphaOffset = body.U32();
    if (!body.IsOK()) return;
    std::vector<uint8_t> data = Rest(body);
    if (code == kTagDefineBitsJPEG3) {
        // An offset past the end of the data drops the whole tag.
        if (alphaOffset > data.size()) return;
        bitmap->AlphaData.assign(data.begin() + alphaOffset, data.end());
        data.resize(alphaOffset);
    }
    // DefineBits carries no tables of its own, so the last JPEGTables bytes go in front; they are
    // empty if none were seen.
    if (code == kTagDefineBits) data.insert(data.begin(), state.JpegTables.begin(), state.JpegTables.end());
    bitmap->Data = std::move(data);
    AddBitmap(std::move(bitmap), movie);
}

void ReadLossless(uint16_t code, tSWFStream& body, TMovieModel& movie) {
    auto bitmap = std::make_shared<TBitmapDef>();
    bitmap->Format = code == kTagDefineBitsLossless2 ? TBitmapDef::TFormat::Lossless2 : TBitmapDef::TFormat::Lossless;
    bitmap->Id = body.U16();
    bitmap->LosslessFormat = body.U8();
    bitmap->LosslessWidth = body.U16();
    bitmap->LosslessHeight = body.U16();
    // Only the palette format (3) stores a colour table size.
    if (bitmap->LosslessFormat == 3) bitmap->ColorTableSize = body.U8();
    // A truncated header, found after all the fixed fields are read, drops the tag.
    if (!body.IsOK()) return;
    bitmap->Data = Rest(body);
    AddBitmap(std::move(bitmap), movie);
}

}  // namespace

bool ReadMatrix(tSWFStream& body, TMatrix& matrix) {
    swf::tMatrixItem item(nullptr, swf::kAnyStyle);
    if (!item.Read(body)) return false;
    matrix = ToMatrix(item);
    return true;
}

bool ReadColorTransform(tSWFStream& body, bool withAlpha, TColorTransform& transform) {
    swf::tCXFormItem item(nullptr, swf::kAnyStyle);
    // Alpha terms must be enabled before Read, because they change what the item consumes.
    item.SetHasAlpha(withAlpha);
    if (!item.Read(body)) return false;
    transform = ToColorTransform(item);
    return true;
}

// Returns true for every handled code even when the tag itself fails to read, and false only for
// codes this reader does not handle.
bool ReadCharacterTag(uint16_t code, tSWFStream& body, TMovieModel& movie, TDisplayReadState& state) {
    switch (code) {
    case kTagDefineShape: ReadShape<swf::tDefineShapeTag>(body, movie); return true;
    case kTagDefineShape2: ReadShape<swf::tDefineShape2Tag>(body, movie); return true;
    case kTagDefineShape3: ReadShape<swf::tDefineShape3Tag>(body, movie); return true;
    case kTagDefineMorphShape: ReadMorphShape(body, movie); return true;
    case kTagDefineFont: ReadFont(body, movie); return true;
    case kTagDefineFont2: ReadFont2(body, movie); return true;
    case kTagDefineText: ReadText<swf::tDefineTextTag>(body, movie); return true;
    case kTagDefineText2: ReadText<swf::tDefineText2Tag>(body, movie); return true;
    case kTagDefineEditText: ReadEditText(body, movie); return true;
    case kTagDefineButton: ReadButton<swf::tDefineButtonTag>(body, movie); return true;
    case kTagDefineButton2: ReadButton<swf::tDefineButton2Tag>(body, movie); return true;
    // Each JPEGTables tag replaces any earlier tables for the DefineBits tags that follow.
    case kTagJPEGTables: state.JpegTables = Rest(body); return true;
    case kTagDefineBits:
    case kTagDefineBitsJPEG2:
    case kTagDefineBitsJPEG3: ReadJpeg(code, body, movie, state); return true;
    case kTagDefineBitsLossless:
    case kTagDefineBitsLossless2: ReadLossless(code, body, movie); return true;
    default: return false;
    }
}

}  // namespace flashrt
