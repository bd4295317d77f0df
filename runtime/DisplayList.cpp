/*
 * Keeps each clip's display list in step with its timeline. ShowFrame either applies the
 * placements of later frames through Apply, PlaceNew and Modify, or, going backward, has Rebuild
 * replay the timeline into a plan and reconcile the list with it. SetCharacter is where a placed
 * sprite gets its own child clip, which it records in newClips_ for the caller. Objects and clips
 * taken off the stage are parked in removed_ and retiredClips_ rather than freed, and Purge
 * releases them down the tree once no walk holds pointers into it.
 */
#include "runtime/DisplayList.h"

#include <algorithm>

namespace flashrt {
namespace {

// Sprites placing sprites: deeper nesting than this is refused, which also stops
// a sprite that (directly or not) places itself.
constexpr int kMaxClipNesting = 64;

// Counts the clip and all its ancestors, so the main movie's clip gives 1.
int NestingOf(const TClip* clip) {
    int depth = 0;
    for (; clip != nullptr; clip = clip->Parent()) ++depth;
    return depth;
}

// A move that names another character swaps graphics only: sprites and buttons
// (and what would replace a graphic by one) keep their character.
bool IsGraphic(const TCharacter* character) {
    return character != nullptr && character->Kind != TCharacterKind::Sprite && character->Kind != TCharacterKind::Button;
}

// Both must be graphics: a sprite or button is never swapped out, a graphic is never swapped for
// one, and a replacement missing from the dictionary refuses the swap.
bool CanReplace(const TCharacter& current, const TCharacter* replacement) {
    return IsGraphic(&current) && IsGraphic(replacement);
}

bool SameName(const std::string& a, const std::string& b, bool ignoreCase) {
    return ignoreCase ? SameTextIgnoringCase(a, b) : a == b;
}

}  // namespace

TDisplayObject* TDisplayList::At(int32_t depth) const {
    const auto found = objects_.find(depth);
    return found != objects_.end() ? found->second.get() : nullptr;
}

// Any object already at the depth goes through Remove, so it stays alive in removed_ until Purge.
TDisplayObject& TDisplayList::Put(std::unique_ptr<TDisplayObject> object) {
    const int32_t depth = object->Depth;
    Remove(depth);
    auto& slot = objects_[depth];
    slot = std::move(object);
    return *slot;
}

bool TDisplayList::Remove(int32_t depth) {
    const auto found = objects_.find(depth);
    if (found == objects_.end()) return false;
    removed_.push_back(std::move(found->second));
    objects_.erase(found);
    return true;
}

// Scans in depth order, so with duplicate names the lowest depth wins; unnamed objects never
// match.
TDisplayObject* TDisplayList::FindByName(const std::string& name, bool ignoreCase) const {
    for (const auto& [depth, object] : objects_)
        if (!object->Name.empty() && SameName(object->Name, name, ignoreCase)) return object.get();
    return nullptr;
}

void TDisplayList::Clear() {
    // Objects are moved to removed_, not destroyed, for the same pointer-lifetime reason as
    // Remove.
    for (auto& [depth, object] : objects_) removed_.push_back(std::move(object));
    objects_.clear();
}

void TDisplayList::Purge() { removed_.clear(); }

std::vector<int32_t> TDisplayList::Depths() const {
    std::vector<int32_t> depths;
    depths.reserve(objects_.size());
    for (const auto& [depth, object] : objects_) depths.push_back(depth);
    return depths;
}

TClip::TClip(const TMovieModel& movie, const TTimelineDef& timeline, TClip* parent, TDisplayObject* owner)
    : movie_(movie), timeline_(timeline), parent_(parent), owner_(owner) {}

// Wraps to 0 after the last frame: with 3 frames, current 2 gives 0. Before any frame is shown
// (-1) it also gives 0.
int32_t TClip::NextFrame() const { return current_ + 1 < TotalFrames() ? current_ + 1 : 0; }

void TClip::ShowFrame(int32_t frame) {
    // An empty timeline leaves the list untouched and the current frame at -1.
    if (TotalFrames() == 0) return;
    frame = std::clamp(frame, 0, TotalFrames() - 1);
    if (frame == current_) return;
    // Placements cannot be undone one by one, so a backward jump rebuilds; the first show (from -1
    // to 0) takes the forward loop and applies frame 0.
    if (frame < current_) {
        Rebuild(frame);
    } else {
        for (int32_t next = current_ + 1; next <= frame; ++next)
            for (const TPlacement& placement : timeline_.Frames[static_cast<size_t>(next)].Placements)
                Apply(placement, next);
    }
    current_ = frame;
}

void TClip::Apply(const TPlacement& placement, int32_t frame) {
    if (placement.Kind == TPlacement::TKind::Remove) {
        list_.Remove(placement.Depth);
        return;
    }
    TDisplayObject* existing = list_.At(placement.Depth);
    // A move at an empty depth falls through to a new placement when it names a character and is
    // otherwise ignored; a non-move placement always makes a fresh object, replacing whatever held
    // its depth.
    if (placement.Move && existing != nullptr) {
        Modify(*existing, placement);
    } else if (placement.CharacterId) {
        PlaceNew(placement, frame);
    }
}

void TClip::PlaceNew(const TPlacement& placement, int32_t frame) {
    auto object = std::make_unique<TDisplayObject>();
    object->Depth = placement.Depth;
    // PlacedFrame is what Rebuild later compares to decide whether the object survives a backward
    // jump.
    object->PlacedFrame = frame;
    TDisplayObject& placed = list_.Put(std::move(object));
    Modify(placed, placement);
}

void TClip::Modify(TDisplayObject& object, const TPlacement& placement) {
    // The character changes only when the id differs or none is set yet, and only if the object
    // has none or both old and new are graphics; a move naming a new id for a sprite keeps the
    // sprite and its clip.
    if (placement.CharacterId && (*placement.CharacterId != object.CharacterId || object.Character == nullptr) &&
        (object.Character == nullptr || CanReplace(*object.Character, movie_.Character(*placement.CharacterId))))
        SetCharacter(object, *placement.CharacterId);
    // Once a script has moved the object, timeline matrices and colour transforms are skipped,
    // while ratio, clip depth and name still apply.
    if (placement.Matrix && !object.ScriptTransformed) object.Matrix = *placement.Matrix;
    if (placement.ColorTransform && !object.ScriptTransformed) object.ColorTransform = *placement.ColorTransform;
    if (placement.Ratio) object.Ratio = *placement.Ratio;
    if (placement.ClipDepth) object.ClipDepth = *placement.ClipDepth;
    if (placement.Name) object.Name = *placement.Name;
}

void TClip::SetCharacter(TDisplayObject& object, uint16_t id) {
    object.CharacterId = id;
    // An id missing from the dictionary leaves Character null, with any old clip still retired.
    object.Character = movie_.Character(id);
    // A clip being walked may lose its place here; it stays allocated until Purge.
    if (object.Clip) retiredClips_.push_back(std::move(object.Clip));
    if (object.Character == nullptr) return;
    if (object.Character->Kind == TCharacterKind::EditText)
        object.Text = static_cast<const TEditTextDef*>(object.Character)->InitialText;
    // At kMaxClipNesting or deeper, a sprite is placed without a clip of its own.
    if (object.Character->Kind != TCharacterKind::Sprite || NestingOf(this) >= kMaxClipNesting) return;
    const auto& sprite = static_cast<const TSpriteDef&>(*object.Character);
    object.Clip = std::make_unique<TClip>(movie_, sprite, this, &object);
    // The child reaches its first frame at once; sprites it places there go into the child's own
    // newClips_, not this one's.
    object.Clip->ShowFrame(0);
    newClips_.push_back(object.Clip.get());
}

void TClip::Rebuild(int32_t frame) {
    // What the placements of frames 0..frame leave standing, without sprites.
    struct TPlanned {
        uint16_t CharacterId = 0;
        int32_t PlacedFrame = -1;
        TPlacement Settings;
    };
    // Example: character 5 placed at depth 1 in frame 0 and moved in frame 2; jumping from frame 3
    // to 1 plans depth 1 as character 5 from frame 0 with frame 0's settings, so the object is
    // kept and its matrix restored.
    std::map<int32_t, TPlanned> plan;
    for (int32_t f = 0; f <= frame; ++f) {
        for (const TPlacement& placement : timeline_.Frames[static_cast<size_t>(f)].Placements) {
            if (placement.Kind == TPlacement::TKind::Remove) {
                plan.erase(placement.Depth);
                continue;
            }
            const auto found = plan.find(placement.Depth);
            // A move keeps the entry's PlacedFrame, so an object moved after its placement still
            // counts as the same placement.
            if (placement.Move && found != plan.end()) {
                TPlanned& planned = found->second;
                if (placement.CharacterId) planned.CharacterId = *placement.CharacterId;
                TPlacement& settings = planned.Settings;
                if (placement.Matrix) settings.Matrix = placement.Matrix;
                if (placement.ColorTransform) settings.ColorTransform = placement.ColorTransform;
                if (placement.Ratio) settings.Ratio = placement.Ratio;
                if (placement.ClipDepth) settings.ClipDepth = placement.ClipDepth;
                if (placement.Name) settings.Name = placement.Name;
            } else if (placement.CharacterId) {
                // A new placement at a planned depth starts a fresh entry with this frame as its
                // origin.
                plan[placement.Depth] = TPlanned{*placement.CharacterId, f, placement};
            }
        }
    }
    // Timeline objects the plan does not place the same way go; script-made ones stay.
    for (int32_t depth : list_.Depths()) {
        const TDisplayObject* object = list_.At(depth);
        if (object->PlacedFrame < 0) continue;
        const auto found = plan.find(depth);
        if (found == plan.end() || found->second.CharacterId != object->CharacterId ||
            found->second.PlacedFrame != object->PlacedFrame)
            list_.Remove(depth);
    }
    for (auto& [depth, planned] : plan) {
        TPlacement settings = planned.Settings;
        settings.Depth = depth;
        settings.CharacterId = planned.CharacterId;
        TDisplayObject* existing = list_.At(depth);
        // Kept objects get the accumulated settings again; anything else at the depth, a
        // script-made object included, is replaced by a new placement.
        if (existing != nullptr && existing->PlacedFrame == planned.PlacedFrame) {
            Modify(*existing, settings);
        } else {
            PlaceNew(settings, planned.PlacedFrame);
        }
    }
}

// Recurses only into clips of objects still on the stage; removed objects and retired clips are
// destroyed whole, their own clips with them.
void TClip::Purge() {
    list_.Purge();
    retiredClips_.clear();
    for (const auto& [depth, object] : list_.Objects())
        if (object->Clip) object->Clip->Purge();
}

}  // namespace flashrt
