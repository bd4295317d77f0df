/*
 * Turns the stage into pixels. Render fills the background alone when there is no stage; otherwise
 * it asks RenderPixels for a buffer and hands it to the target. RenderPixels starts a frame on the
 * shape renderer held in TState, builds the twips-to-buffer matrix and lets TStageWalker draw the
 * display-list tree. The walker recurses through clips, buttons and sprite first frames, composing
 * matrices and colour transforms on the way down. Masks are pushed onto the shape renderer and
 * popped when drawing passes their clip depth. MakeScene computes the transform for a picture of a
 * given size and position.
 */
#include "runtime/Renderer.h"

#include <algorithm>
#include <cmath>

#include "runtime/DisplayList.h"
#include "runtime/ShapeRenderer.h"

namespace flashrt {
namespace {

// Matrices this far from sane (nested scaling gone wild, damaged files) would
// only produce overflowing coordinates; what they place is not drawn.
constexpr double kMaxMatrixTerm = 1e7;

// A single NaN, infinity or term beyond 1e7 rejects the whole matrix.
bool IsSane(const TMatrix& m) {
    for (double v : {m.A, m.B, m.C, m.D, m.Tx, m.Ty})
        if (!std::isfinite(v) || std::fabs(v) > kMaxMatrixTerm) return false;
    return true;
}

// Turns every colour into opaque white: masks draw with it, so only coverage counts.
TColorTransform MaskColorTransform() {
    TColorTransform transform;
    for (int i = 0; i < 4; ++i) {
        transform.Mult[i] = 0;
        transform.Add[i] = 255;
    }
    return transform;
}

}  // namespace

struct TMovieRenderer::TState {
    TShapeRenderer shapes;
};

// Quality values 0 and 2 draw without smoothing; every other value, including out-of-range ones,
// smooths.
bool QualityAntialiases(int32_t quality) { return quality != 0 && quality != 2; }

// The shape renderer lives as long as the renderer, so its buffer and any state it keeps between
// frames carry over from one Render to the next.
TMovieRenderer::TMovieRenderer() : state_(std::make_unique<TState>()) {}
TMovieRenderer::~TMovieRenderer() = default;

// An empty or inverted picture draws nothing, not even the background.
void TMovieRenderer::Render(TRenderTarget& target, const TPictureScene& scene, const TClip* stage) {
    if (scene.Bounds.Width() <= 0 || scene.Bounds.Height() <= 0) return;
    if (stage == nullptr) {
        target.FillRect(scene.Bounds, scene.Background);
        return;
    }
    target.DrawPixels(scene.Bounds, RenderPixels(scene, stage).data());
}

// Walks the display-list tree, drawing each object under its parents' matrices
// and colour transforms, and masks over the depths they clip.
class TStageWalker {
public:
    TStageWalker(TShapeRenderer& shapes, const TMovieModel& movie) : shapes_(shapes), movie_(movie) {}

    // Objects are drawn in the order Objects() yields them. A mask clips the objects after it up
    // to its ClipDepth: a mask with ClipDepth 5 covers depths 3 to 5, and the object at depth 6
    // pops it. Only masks pushed by this list are popped at the end, so a parent's masks stay
    // active.
    void DrawList(const TDisplayList& list, const TMatrix& matrix, const TColorTransform& transform) {
        const size_t outerMasks = shapes_.MaskDepth();
        std::vector<int32_t> clipDepths;  // of the masks this list pushed
        for (const auto& [depth, object] : list.Objects()) {
            while (!clipDepths.empty() && depth > clipDepths.back()) {
                clipDepths.pop_back();
                shapes_.PopMask();
            }
            // Masks draw even when hidden, since they shape what is drawn rather than being seen.
            if (!object->Visible && !object->IsMask()) continue;
            if (object->IsMask()) {
                // Inside a mask a mask can only hide: what it clips is drawn whole.
                if (shapes_.DrawingMask()) continue;
                shapes_.BeginMask();
                DrawObject(*object, matrix, MaskColorTransform());
                shapes_.EndMask();
                clipDepths.push_back(object->ClipDepth);
            } else {
                DrawObject(*object, matrix, transform);
            }
        }
        while (shapes_.MaskDepth() > outerMasks) shapes_.PopMask();
    }

private:
    // The parent's matrix and colour transform are applied outside the object's own. An object
    // with a live clip recurses into that clip's current display list; any other object draws its
    // character with its ratio and text.
    void DrawObject(const TDisplayObject& object, const TMatrix& parentMatrix, const TColorTransform& parentTransform) {
        if (object.Character == nullptr) return;
        const TMatrix matrix = parentMatrix * object.Matrix;
        const TColorTransform transform = parentTransform * object.ColorTransform;
        if (!IsSane(matrix) || transform.HidesEverything()) return;
        if (object.Clip) {
            DrawList(object.Clip->DisplayList(), matrix, transform);
            return;
        }
        DrawCharacter(*object.Character, matrix, transform, object.Ratio, &object.Text, 0);
    }

    // The static_casts rely on Kind matching the character's concrete type.
    void DrawCharacter(const TCharacter& character, const TMatrix& matrix, const TColorTransform& transform,
                       uint16_t ratio, const std::string* text, int nesting) {
        switch (character.Kind) {
        case TCharacterKind::Shape:
            shapes_.DrawShape(&character, static_cast<const TShapeDef&>(character).Geometry, matrix, transform,
                              movie_);
            break;
        case TCharacterKind::MorphShape:
            shapes_.DrawMorph(static_cast<const TMorphShapeDef&>(character), ratio, matrix, transform, movie_);
            break;
        case TCharacterKind::Text: shapes_.DrawText(static_cast<const TTextDef&>(character), matrix, transform, movie_); break;
        case TCharacterKind::EditText:
            shapes_.DrawEditText(static_cast<const TEditTextDef&>(character), text ? *text : std::string(), matrix,
                                 transform, movie_);
            break;
        case TCharacterKind::Button: DrawButtonUpState(static_cast<const TButtonDef&>(character), matrix, transform, nesting); break;
        default: break;  // sprites draw through their clips; fonts and bitmaps are not placed
        }
    }

    // Buttons show their up state; a sprite in it shows its first frame's shapes.
    void DrawButtonUpState(const TButtonDef& button, const TMatrix& matrix, const TColorTransform& transform,
                           int nesting) {
        // Nesting counts button-in-button and button-in-sprite levels, bounding the recursion that
        // DrawCharacter and DrawSpriteFirstFrame can re-enter.
        constexpr int kMaxButtonNesting = 8;
        if (nesting >= kMaxButtonNesting) return;
        std::vector<const TButtonRecord*> records;
        for (const TButtonRecord& record : button.Records)
            if (record.States & TButtonRecord::kUp) records.push_back(&record);
        // Lower depths are drawn first, underneath. stable_sort keeps the records' own order among
        // equal depths.
        std::stable_sort(records.begin(), records.end(),
                         [](const TButtonRecord* a, const TButtonRecord* b) { return a->Depth < b->Depth; });
        for (const TButtonRecord* record : records) {
            const TCharacter* character = movie_.Character(record->CharacterId);
            if (character == nullptr) continue;
            const TMatrix placed = matrix * record->Matrix;
            const TColorTransform tinted = transform * record->ColorTransform;
            if (!IsSane(placed) || tinted.HidesEverything()) continue;
            // A sprite in a button has no running clip here, so only its first frame is shown.
            if (character->Kind == TCharacterKind::Sprite) {
                DrawSpriteFirstFrame(static_cast<const TSpriteDef&>(*character), placed, tinted, nesting + 1);
            } else {
                DrawCharacter(*character, placed, tinted, 0, nullptr, nesting + 1);
            }
        }
    }

    // The first frame's placements are replayed onto a depth map. A removal erases its depth; a
    // placement without a character id leaves the map unchanged.
    void DrawSpriteFirstFrame(const TSpriteDef& sprite, const TMatrix& matrix, const TColorTransform& transform,
                              int nesting) {
        if (sprite.Frames.empty()) return;
        std::map<int32_t, const TPlacement*> placed;
        for (const TPlacement& placement : sprite.Frames.front().Placements) {
            if (placement.Kind == TPlacement::TKind::Remove) {
                placed.erase(placement.Depth);
            } else if (placement.CharacterId) {
                placed[placement.Depth] = &placement;
            }
        }
        for (const auto& [depth, placement] : placed) {
            const TCharacter* character = movie_.Character(*placement->CharacterId);
            // Nested sprites and masking placements are skipped. A missing matrix, colour
            // transform or ratio falls back to a default-constructed value or 0.
            if (character == nullptr || character->Kind == TCharacterKind::Sprite || placement->ClipDepth) continue;
            const TMatrix m = matrix * placement->Matrix.value_or(TMatrix{});
            const TColorTransform t = transform * placement->ColorTransform.value_or(TColorTransform{});
            if (IsSane(m) && !t.HidesEverything()) DrawCharacter(*character, m, t, placement->Ratio.value_or(0), nullptr, nesting);
        }
    }

    TShapeRenderer& shapes_;
    const TMovieModel& movie_;
};

// The background gets an opaque alpha byte added. The movie's Serial is 0 when there is no stage.
const std::vector<uint32_t>& TMovieRenderer::RenderPixels(const TPictureScene& scene, const TClip* stage) {
    const int32_t width = std::max(scene.Bounds.Width(), 0), height = std::max(scene.Bounds.Height(), 0);
    TShapeRenderer& shapes = state_->shapes;
    shapes.BeginFrame(width, height, 0xFF000000 | scene.Background, scene.Antialias,
                      stage != nullptr ? stage->Movie().Serial : 0);
    if (stage != nullptr && width > 0 && height > 0) {
        // Subtracting the bounds origin puts the picture's top-left at buffer pixel (0, 0):
        // OffsetX 110 with Bounds.Left 100 lands 10 pixels into the buffer. This undoes the shift
        // MakeScene adds.
        const TMatrix toPixels{scene.Transform.ScaleX, 0, 0, scene.Transform.ScaleY,
                               scene.Transform.OffsetX - scene.Bounds.Left, scene.Transform.OffsetY - scene.Bounds.Top};
        TStageWalker(shapes, stage->Movie()).DrawList(stage->DisplayList(), toPixels, TColorTransform{});
    }
    return shapes.Pixels();
}

TPictureScene MakeScene(const TPictureGeometry& geometry, int32_t left, int32_t top, int32_t width, int32_t height,
                        uint32_t background) {
    // The geometry is copied so the caller's own client size is not touched. The layout is
    // computed for width x height, then shifted by (left, top) into target pixels.
    TPictureGeometry sized = geometry;
    sized.SetClientSize(width, height);
    TPictureScene scene;
    scene.Bounds = TRect{left, top, left + width, top + height};
    scene.Background = background;
    scene.Transform = sized.Layout();
    scene.Transform.OffsetX += left;
    scene.Transform.OffsetY += top;
    scene.FrameArea = scene.Transform.Map(geometry.MovieFrame());
    return scene;
}

}  // namespace flashrt
