/*
 * Keeps each object's properties in an insertion-ordered vector, adding a name-to-position index
 * once an object holds more than twelve of them, and stores array elements in a separate vector
 * reached through the "special" get and set hooks. The heap collects garbage in two steps: callers
 * mark the roots with Mark, then Sweep drains the work list so everything reachable is marked,
 * keeps only marked objects and clears their marks for the next cycle.
 */
#include "runtime/ScriptObject.h"

#include <algorithm>

#include "runtime/ScriptEngine.h"

namespace flashrt {
namespace {

// Objects with more properties than this keep a name index.
constexpr size_t kIndexThreshold = 12;
// Arrays grow by assignment to an index; one far past the end is refused
// instead of allocating gigabytes.
constexpr int64_t kMaxArrayLength = 1 << 24;

const TValue kUndefined;

}  // namespace

// Reading past the supplied arguments yields a shared undefined value, so callers need not check
// Count.
const TValue& TCallArgs::operator[](size_t i) const { return i < Count ? Values[i] : kUndefined; }

// Returns properties_.size() when the name is absent; a case-insensitive object keys its index by
// folded names, so the lookup name is folded the same way.
size_t TScriptObject::IndexOf(const std::string& name) const {
    if (!index_.empty()) {
        const auto found = index_.find(caseSensitive_ ? name : FoldCase(name));
        return found == index_.end() ? properties_.size() : found->second;
    }
    for (size_t i = 0; i < properties_.size(); ++i) {
        const std::string& own = properties_[i].Name;
        if (caseSensitive_ ? own == name : SameNameIgnoringCase(own, name)) return i;
    }
    return properties_.size();
}

// At or below the threshold the index stays empty and IndexOf falls back to a linear scan.
void TScriptObject::RebuildIndex() {
    index_.clear();
    if (properties_.size() <= kIndexThreshold) return;
    for (size_t i = 0; i < properties_.size(); ++i) {
        const std::string& name = properties_[i].Name;
        index_.emplace(caseSensitive_ ? name : FoldCase(name), static_cast<uint32_t>(i));
    }
}

TProperty* TScriptObject::FindOwn(const std::string& name) {
    const size_t i = IndexOf(name);
    return i < properties_.size() ? &properties_[i] : nullptr;
}

// Redefining an existing name keeps its position but replaces value and flags and drops any getter
// or setter.
TProperty& TScriptObject::DefineOwn(const std::string& name, const TValue& value, uint8_t flags) {
    if (TProperty* existing = FindOwn(name)) {
        existing->Value = value;
        existing->Flags = flags;
        existing->Getter = existing->Setter = nullptr;
        return *existing;
    }
    properties_.push_back(TProperty{name, value, flags, nullptr, nullptr});
    if (!index_.empty()) {
        index_.emplace(caseSensitive_ ? name : FoldCase(name), static_cast<uint32_t>(properties_.size() - 1));
    } else if (properties_.size() > kIndexThreshold) {
        RebuildIndex();
    }
    return properties_.back();
}

bool TScriptObject::DeleteOwn(const std::string& name) {
    const size_t i = IndexOf(name);
    if (i >= properties_.size() || (properties_[i].Flags & kDontDelete) != 0) return false;
    // Erasing shifts every later property down one slot, so the stored positions are stale and the
    // index is rebuilt.
    properties_.erase(properties_.begin() + static_cast<std::ptrdiff_t>(i));
    RebuildIndex();
    return true;
}

void TScriptFunction::MarkChildren(TScriptHeap& heap) {
    for (TScriptObject* object : scope_) heap.Mark(object);
    heap.Mark(target_);
}

int64_t TArrayObject::IndexFromName(const std::string& name) {
    // Accepts only canonical decimal names: "" and "07" are rejected, "0" is accepted, and ten
    // digits (at most 9999999999) cannot overflow int64.
    if (name.empty() || name.size() > 10) return -1;
    if (name.size() > 1 && name[0] == '0') return -1;
    int64_t index = 0;
    for (char c : name) {
        if (c < '0' || c > '9') return -1;
        index = index * 10 + (c - '0');
    }
    return index;
}

bool TArrayObject::GetSpecial(TScriptEngine&, const std::string& name, TValue& value) {
    if (name == "length") {
        value = TValue::Number(static_cast<double>(elements_.size()));
        return true;
    }
    const int64_t index = IndexFromName(name);
    if (index < 0 || index >= static_cast<int64_t>(elements_.size())) return false;
    value = elements_[static_cast<size_t>(index)];
    return true;
}

bool TArrayObject::SetSpecial(TScriptEngine& engine, const std::string& name, const TValue& value) {
    if (name == "length") {
        const double length = engine.ToNumber(value);
        // Negative, NaN or oversized lengths leave the array unchanged, yet still report the
        // assignment as handled.
        if (length >= 0 && length <= kMaxArrayLength) elements_.resize(static_cast<size_t>(length));
        return true;
    }
    const int64_t index = IndexFromName(name);
    if (index < 0) return false;
    // For example "16777216" is logged and dropped rather than growing the vector.
    if (index >= kMaxArrayLength) {
        engine.Log("array index " + name + " is too large; the assignment is ignored");
        return true;
    }
    // Slots skipped over hold default-constructed values.
    if (index >= static_cast<int64_t>(elements_.size())) elements_.resize(static_cast<size_t>(index) + 1);
    elements_[static_cast<size_t>(index)] = value;
    return true;
}

void TArrayObject::SpecialNames(std::vector<std::string>& names) const {
    for (size_t i = 0; i < elements_.size(); ++i)
        if (!elements_[i].IsUndefined()) names.push_back(std::to_string(i));
}

void TArrayObject::MarkChildren(TScriptHeap& heap) {
    for (const TValue& value : elements_) heap.Mark(value);
}

bool TPrimitiveObject::GetSpecial(TScriptEngine&, const std::string& name, TValue& value) {
    if (!value_.IsString() || name != "length") return false;
    value = TValue::Number(static_cast<double>(value_.StringValue().size()));
    return true;
}

TScriptHeap::~TScriptHeap() = default;

// The mark is set before queuing, so each object enters the work list at most once per cycle and
// reference cycles end.
void TScriptHeap::Mark(TScriptObject* object) {
    if (object == nullptr || object->marked_) return;
    object->marked_ = true;
    pending_.push_back(object);
}

// Children are visited from a work list, not by recursion: deep chains of objects
// must not exhaust the native stack.
void TScriptHeap::Drain() {
    while (!pending_.empty()) {
        TScriptObject* object = pending_.back();
        pending_.pop_back();
        Mark(object->proto_);
        for (const TProperty& property : object->properties_) {
            Mark(property.Value);
            Mark(property.Getter);
            Mark(property.Setter);
        }
        object->MarkChildren(*this);
    }
}

void TScriptHeap::Sweep() {
    // Finishes marking from the roots already marked, then compacts survivors to the front in
    // place.
    Drain();
    size_t kept = 0;
    for (auto& object : objects_) {
        if (object->marked_) {
            object->marked_ = false;
            objects_[kept++] = std::move(object);
        }
    }
    objects_.resize(kept);
}

}  // namespace flashrt
