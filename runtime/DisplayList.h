// The display list: what stands on the stage. A clip (the main movie or a sprite
// instance) has a timeline position and a display list of objects by depth; a
// placed sprite owns the clip of its own timeline, so the stage is a tree.
//
// Frame changes move a clip's display list only; running frame actions and
// stepping the tree on each tick is the timeline's business (Timeline.h).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/MovieModel.h"

namespace flashrt {

class TClip;

// What the script engine keeps for a display object (the link to its script
// object); the display list only holds it.
class TDisplayScript {
public:
    virtual ~TDisplayScript() = default;
};

class TDisplayObject {
public:
    int32_t Depth = 0;
    uint16_t CharacterId = 0;
    const TCharacter* Character = nullptr;  // owned by the movie's dictionary
    TMatrix Matrix;
    TColorTransform ColorTransform;
    uint16_t Ratio = 0;      // morph shapes: 0 start .. 65535 end
    int32_t ClipDepth = 0;   // not 0: a mask over the depths above it up to this one
    std::string Name;        // instance name
    bool Visible = true;
    // The parent frame whose placement created the object; -1 when a script did.
    // A backward jump keeps an object only if the same placement made it.
    int32_t PlacedFrame = -1;
    // A script moved it: the timeline's placement moves no longer apply.
    bool ScriptTransformed = false;
    std::string Text;                     // edit text: what it shows
    std::unique_ptr<TClip> Clip;          // sprites: the instance's own timeline
    std::shared_ptr<TDisplayScript> Script;

    bool IsMask() const { return ClipDepth != 0; }
};

// Objects ordered by depth. Removed objects are kept alive until Purge, so
// pointers taken while the tree is walked (and scripts run) stay valid for the
// walk.
class TDisplayList {
public:
    using TObjects = std::map<int32_t, std::unique_ptr<TDisplayObject>>;

    TDisplayObject* At(int32_t depth) const;
    // Puts `object` at its depth, replacing whatever was there.
    TDisplayObject& Put(std::unique_ptr<TDisplayObject> object);
    bool Remove(int32_t depth);
    // The first object named `name`; `ignoreCase` for movies before version 7.
    TDisplayObject* FindByName(const std::string& name, bool ignoreCase) const;
    void Clear();
    // Frees objects removed since the last call.
    void Purge();

    const TObjects& Objects() const { return objects_; }
    // The depths in order, for walks that may change the list.
    std::vector<int32_t> Depths() const;

private:
    TObjects objects_;
    std::vector<std::unique_ptr<TDisplayObject>> removed_;
};

// A timeline instance: the main movie (no owner) or a placed sprite.
class TClip {
public:
    // `timeline` and `movie` must outlive the clip; `owner` is the display object
    // holding the clip (nullptr for the main movie).
    TClip(const TMovieModel& movie, const TTimelineDef& timeline, TClip* parent, TDisplayObject* owner);

    const TMovieModel& Movie() const { return movie_; }
    const TTimelineDef& Timeline() const { return timeline_; }
    TClip* Parent() const { return parent_; }
    TDisplayObject* Owner() const { return owner_; }
    bool IsRoot() const { return parent_ == nullptr; }

    int32_t TotalFrames() const { return timeline_.TotalFrames(); }
    // -1 before the first frame has been shown.
    int32_t CurrentFrame() const { return current_; }
    bool Playing() const { return playing_; }
    void SetPlaying(bool playing) { playing_ = playing; }

    TDisplayList& DisplayList() { return list_; }
    const TDisplayList& DisplayList() const { return list_; }

    // Brings the display list to `frame` (clamped): forward by applying the
    // placements of the frames in between, backward by rebuilding from the first
    // frame, keeping the objects the rebuild would place the same way. Sprites
    // placed by the change show their first frame. Runs no actions.
    void ShowFrame(int32_t frame);
    // The frame after the current one: the next, or the first at the end.
    int32_t NextFrame() const;

    // Sprite clips created by the last ShowFrame (their first frame shown, its
    // actions not yet run), in the order they were placed.
    std::vector<TClip*> TakeNewClips() { return std::move(newClips_); }

    // Frees removed objects and replaced clips of this clip and its children.
    void Purge();

private:
    void Apply(const TPlacement& placement, int32_t frame);
    void PlaceNew(const TPlacement& placement, int32_t frame);
    void Modify(TDisplayObject& object, const TPlacement& placement);
    void SetCharacter(TDisplayObject& object, uint16_t id);
    void Rebuild(int32_t frame);

    const TMovieModel& movie_;
    const TTimelineDef& timeline_;
    TClip* parent_;
    TDisplayObject* owner_;
    int32_t current_ = -1;
    bool playing_ = true;
    TDisplayList list_;
    std::vector<TClip*> newClips_;
    std::vector<std::unique_ptr<TClip>> retiredClips_;
};

// Calls `visit(clip)` for `root` and every clip below it, parents first and
// children in depth order.
template <typename TVisit>
void ForEachClip(TClip& root, TVisit&& visit) {
    visit(root);
    for (const auto& [depth, object] : root.DisplayList().Objects())
        if (object->Clip) ForEachClip(*object->Clip, visit);
}

}  // namespace flashrt
