// The standard objects and global functions movies rely on: Object, Function,
// Array, String, Number, Boolean, Math, the global conversion functions, and the
// movie clip methods that drive timelines.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>

#include "runtime/ScriptEngine.h"
#include "runtime/ScriptFrame.h"

namespace flashrt {
namespace {

using TArgs = TCallArgs;

// A default-constructed TValue is what this file treats as undefined. ArrayConstruct's resize and
// addProperty's placeholder value rely on the same default.
TValue Undefined() { return {}; }
TValue Num(double value) { return TValue::Number(value); }
TValue Str(std::string text) { return TValue::String(std::move(text)); }

// Unwraps a boxed primitive, so methods shared by wrappers and plain objects see the underlying
// value. A null receiver gives undefined, and any other object comes back as an object value.
TValue SelfValue(TScriptObject* self) {
    if (self == nullptr) return {};
    if (const TValue* primitive = self->PrimitiveValue()) return *primitive;
    return TValue::Object(self);
}

// Goes through SelfValue, so a wrapped primitive converts to its primitive text and any other
// receiver is converted by the engine's ToString.
std::string SelfString(TScriptEngine& engine, TScriptObject* self) { return engine.ToString(SelfValue(self)); }

double ArgNumber(TScriptEngine& engine, const TArgs& args, size_t i) { return engine.ToNumber(args[i]); }

// Characters of a string: bytes before version 6, UTF-8 code points after.
std::vector<uint32_t> Characters(TScriptEngine& engine, const std::string& text) {
    // The reserve is an upper bound, since each character takes at least one byte in either mode.
    std::vector<uint32_t> out;
    out.reserve(text.size());
    // Before version 6 each byte is its own character, so lengths and indexes in the String
    // methods count bytes.
    if (engine.Version() < 6) {
        for (unsigned char c : text) out.push_back(c);
        return out;
    }
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte decides the sequence length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3,
        // 11110xxx is 4. Any other byte, such as a stray continuation byte or 0xF8 and above, is
        // taken alone as one character.
        size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
        // A sequence cut off by the end of the text falls back to one character for the lead byte.
        // Its remaining bytes are then read one by one, so the loop never reads past text.size().
        if (i + length > text.size()) length = 1;
        // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For "é" (C3 A9), 0xC3 & 0x1F is 3, then (3 << 6) | (0xA9 & 0x3F) gives
        // 0xE9.
        uint32_t code = length == 1 ? c : c & (0xFFu >> (length + 1));
        for (size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        out.push_back(code);
        i += length;
    }
    return out;
}

// Rebuilds text from characters [from, to). The value of to may run past the end, because the loop
// also stops at chars.size(). Before version 6 each value is written back as one byte, otherwise
// as UTF-8, mirroring Characters.
std::string Join(TScriptEngine& engine, const std::vector<uint32_t>& chars, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to && i < chars.size(); ++i) {
        if (engine.Version() < 6) {
            out += static_cast<char>(chars[i]);
        } else {
            out += Utf8Encode(chars[i]);
        }
    }
    return out;
}

// Index arguments: negative counts from the end where `fromEnd`, then clamped.
size_t ClampIndex(double value, size_t length, bool fromEnd) {
    // NaN counts as 0, and the result always lies in [0, length]. With length 5: -2 with fromEnd
    // gives 3, -7 with fromEnd gives 0, -2 without fromEnd gives 0, 7 gives 5, and 2.9 truncates
    // to 2.
    if (std::isnan(value)) return 0;
    value = std::trunc(value);
    if (value < 0) value = fromEnd ? std::max(0.0, static_cast<double>(length) + value) : 0;
    return static_cast<size_t>(std::min(value, static_cast<double>(length)));
}

void SetConstructor(TScriptEngine& engine, TScriptObject* constructor, TScriptObject* prototype,
                    const std::string& name) {
    // Each built-in gets three links: constructor.prototype (hidden and undeletable),
    // prototype.constructor (hidden), and a hidden global binding under name.
    constructor->DefineOwn("prototype", TValue::Object(prototype), kDontEnum | kDontDelete);
    prototype->DefineOwn("constructor", TValue::Object(constructor), kDontEnum);
    engine.Global()->DefineOwn(name, TValue::Object(constructor), kDontEnum);
}

// ----- Object ---------------------------------------------------------------

TValue ObjectCall(TScriptEngine& engine, TScriptObject*, const TArgs& args) {
    // Serves as both handlers of Object. A non-null, non-undefined argument is converted with
    // ToObject, so Object(5) wraps the number, while no argument, null or undefined give a fresh
    // empty object.
    if (args.Count > 0 && !args[0].IsNullish()) return TValue::Object(engine.ToObject(args[0]));
    return TValue::Object(engine.NewObject());
}

TValue ObjectToString(TScriptEngine&, TScriptObject* self, const TArgs&) {
    // Functions inherit this method too, and they report "[type Function]" instead of the object
    // text.
    if (self != nullptr && self->IsFunction()) return Str("[type Function]");
    return Str("[object Object]");
}

// Also registered as valueOf on the Number and Boolean prototypes, where SelfValue unwraps the
// boxed primitive.
TValue ObjectValueOf(TScriptEngine&, TScriptObject* self, const TArgs&) { return SelfValue(self); }

TValue ObjectHasOwnProperty(TScriptEngine& engine, TScriptObject* self, const TArgs& args) {
    if (self == nullptr) return TValue::Boolean(false);
    // An own property counts, and so does a name the object resolves through GetSpecial. The value
    // GetSpecial writes is discarded.
    const std::string name = engine.ToString(args[0]);
    TValue ignored;
    return TValue::Boolean(self->FindOwn(name) != nullptr || self->GetSpecial(engine, name, ignored));
}

TValue ObjectIsPropertyEnumerable(TScriptEngine& engine, TScriptObject* self, const TArgs& args) {
    if (self == nullptr) return TValue::Boolean(false);
    // Only own properties are looked up. A property found only on the prototype chain gives false,
    // as does one flagged kDontEnum.
    TProperty* property = self->FindOwn(engine.ToString(args[0]));
    return TValue::Boolean(property != nullptr && (property->Flags & kDontEnum) == 0);
}

TValue ObjectIsPrototypeOf(TScriptEngine&, TScriptObject* self, const TArgs& args) {
    // The walk starts at the argument's prototype, so an object is never reported as its own
    // prototype, and a non-object argument gives false. The depth cap of 256 ends the loop on a
    // cyclic or very long chain.
    TScriptObject* at = args[0].ObjectValue() != nullptr ? args[0].ObjectValue()->Proto() : nullptr;
    for (int depth = 0; at != nullptr && depth < 256; ++depth, at = at->Proto())
        if (at == self) return TValue::Boolean(true);
    return TValue::Boolean(false);
}

TValue ObjectAddProperty(TScriptEngine& engine, TScriptObject* self, const TArgs& args) {
    const std::string name = engine.ToString(args[0]);
    TScriptObject* getter = args[1].ObjectValue();
    TScriptObject* setter = args[2].ObjectValue();
    // Fails when there is no receiver, the name is empty or the getter is not a function. A setter
    // that is not a function is dropped rather than failing the call.
    if (self == nullptr || name.empty() || getter == nullptr || !getter->IsFunction()) return TValue::Boolean(false);
    if (setter != nullptr && !setter->IsFunction()) setter = nullptr;
    // The property is defined with an undefined value and then given the getter and setter pair.
    TProperty& property = self->DefineOwn(name, TValue());
    property.Getter = getter;
    property.Setter = setter;
    return TValue::Boolean(true);
}

TValue ObjectRegisterClass(TScriptEngine&, TScriptObject*, const TArgs&) { return TValue::Boolean(true); }

// ----- Function ---------------------------------------------------------------

TValue FunctionCall(TScriptEngine& engine, TScriptObject* self, const TArgs& args) {
    // Here self is the function being called. args[0] becomes this and the remaining arguments are
    // passed on, so f.call(o, 1, 2) calls f with this o and arguments 1 and 2.
    std::vector<TValue> rest;
    for (size_t i = 1; i < args.Count; ++i) rest.push_back(args.Values[i]);
    return engine.Call(TValue::Object(self), args[0], rest);
}

TValue FunctionApply(TScriptEngine& engine, TScriptObject* self, const TArgs& args) {
    std::vector<TValue> list;
    // Only a real array object supplies the argument list. Any other second argument, including an
    // array-like object, calls the function with no arguments.
    if (auto* array = dynamic_cast<TArrayObject*>(args[1].ObjectValue())) list = array->Elements();
    return engine.Call(TValue::Object(self), args[0], list);
}

TValue FunctionConstructor(TScriptEngine& engine, TScriptObject*, const TArgs&) {
    // Used for both slots of Function and as MovieClip's handler. It returns a new plain object
    // and compiles nothing.
    return TValue::Object(engine.NewObject());
}

// ----- Array ------------------------------------------------------------------

TArrayObject* AsArray(TScriptObject* self) { return dynamic_cast<TArrayObject*>(self); }

TValue ArrayConstruct(TScriptEngine& engine, TScriptObject*, const TArgs& args) {
    // A single numeric argument is a length: new Array(3) gives three undefined slots, 2.7 gives
    // two, and a negative value or one above 2^24 leaves the array empty. Any other argument list,
    // including a single non-number, becomes the elements.
    TArrayObject* array = engine.NewArray();
    if (args.Count == 1 && args[0].IsNumber()) {
        const double length = args[0].NumberValue();
        if (length >= 0 && length <= (1 << 24)) array->Elements().resize(static_cast<size_t>(length));
    } else {
        array->Elements().assign(args.Values, args.Values + args.Count);
    }
    return TValue::Object(array);
}

std::string JoinArray(TScriptEngine& engine, TArrayObject& array, const std::string& separator) {
    std::string out;
    // Iterates a copy, so the loop's bound stays fixed even if a conversion changes the array. The
    // loop stops at the first conversion that leaves an exception pending and returns the text
    // built so far.
    const std::vector<TValue> elements = array.Elements();
    for (size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) out += separator;
        out += engine.ToString(elements[i]);
        if (engine.ThrowPending()) break;
    }
    return out;
}

TValue ArrayJoin(TScriptEngine& engine, TScriptObject* self, const TArgs& args) {
    TArrayObject* array = AsArray(self);
    if (array == nullptr) return Undefined();
    // An omitted or undefined separator means a comma, so [1,2,3].join("-") gives "1-2-3" while
    // join() gives "1,2,3".
    return Str(JoinArray(engine, *array, args.Count > 0 && !args[0].IsUndefined() ? engine.ToString(args[0]) : ","));
}

TValue ArrayToString(TScriptEngine& engine, TScriptObject* self, const TArgs&) {
    TArrayObject* array = AsArray(self);
    // A receiver that is not an array falls back to the plain object text.
    return array != nullptr ? Str(JoinArray(engine, *array, ",")) : Str("[object Object]");
}

TValue ArrayPush(TScriptEngine&, TScriptObject* self, const TArgs& args) {
    TArrayObject* array = AsArray(self);
    if (array == nullptr) return Undefined();
    // Arrays are capped at 2^24 elements. A push that would pass the cap adds nothing, yet still
    // returns the current length.
    if (array->Elements().size() + args.Count <= (1u << 24))
        array->Elements().insert(array->Elements().end(), args.Values, args.Values + args.Count);
    return Num(static_cast<double>(array->Elements().size()));
}

TValue ArrayPop(TScriptEngine&, TScriptObject* self, const TArgs&) {
    TArrayObject* array = AsArray(self);
    if (array == nullptr || array->Elements().empty()) return Undefined();
    // An empty array or a receiver that is not an array gives undefined.
    TValue last = array->Elements().back();
    array->Elements().pop_back();
    return last;
}

TValue ArrayShift(TScriptEngine&, TScriptObject* self, const TArgs&) {
    TArrayObject* array = AsArray(self);
    if (array == nullptr || array->Elements().empty()) return Undefined();
    TValue first = array->Elements().front();
    // Erasing the front moves every remaining element, so shift costs time linear in the length.
    array->Elements().erase(array->Elements().begin());
    return first;
}

TValue ArrayUnshift(TScriptEngine&, TScriptObject* self, const TArgs& args) {
    TArrayObject* array = AsArray(self);
    if (array == nullptr) return Undefined();
    // Uses the same cap as push. The new values keep their argument order at the front, so
    // [3].unshift(1, 2) gives [1, 2, 3] and returns 3.
    if (array->Elements().size() + args.Count <= (1u << 24))
        array->Elements().insert(array->Elements().begin(), args.Values, args.Values + args.Count);
    return Num(static_cast<double>(array->Elements().size()));
}

TValue ArrayReverse(TScriptEngine&, TScriptObject* self, const TArgs&) {
    TArrayObject* array = AsArray(self);
    if (array != nullptr) std::reverse(array->Elements().begin(), array->Elements().end());
    // Returns the receiver itself, even when it is not an array and nothing was reversed.
    return TValue::Object(self);
}

TValue ArrayConcat(TScriptEngine& engine, TScriptObject* self, const TArgs& args) {
    TArrayObject* array = AsArray(self);
    // The receiver's elements are copied, so concat never changes the source array. A receiver
    // that is not an array starts from an empty list.
    std::vector<TValue> elements = array != nullptr ? array->Elements() : std::vector<TValue>{};
    for (size_t i = 0; i < args.Count; ++i) {
        // Array arguments are flattened one level. Any other value, and any array nested inside an
        // argument array, is appended as a single element.
        if (auto* other = AsArray(args.Values[i].ObjectValue())) {
            elements.insert(elements.end(), other->Elements().begin(), other->Elements().end());
        } else {
            elements.push_back(args.Values[i]);
        }
        // The cap is checked only after each argument, so the result can pass 2^24 by up to the
        // size of the last argument added.
        if (elements.size() > (1u << 24)) break;
    }
    return TValue::Object(engine.NewArray(std::move(elements)));
}

TValue ArraySlice(TScriptEngine& engine, TScriptObject* self, const TArgs& args) {
    TArrayObject* array = AsArray(self);
    if (array == nullptr) return Undefined();
    const std::vector<TValue>& elements = array->Elements();
    // Both ends count from the end when negative. With five elements, slice(-2) copies indexes 3
    // and 4, and slice(3, 1) copies nothing.
    const size_t from = ClampIndex(engine.ToNumber(args[0]), elements.size(), true);
    const size_t to = args.Count > 1 && !args[1].IsUndefined() ? ClampIndex(engine.ToNumber(args[1]), elements.size(), true)
                                                                : elements.size();
    std::vector<TValue> part;
    if (from < to) part.assign(elements.begin() + static_cast<std::ptrdiff_t>(from), elements.begin() + static_cast<std::ptrdiff_t>(to));
    return TValue::Object(engine.NewArray(std::move(part)));
}

TValue ArraySplice(TScriptEngine& engine, TScriptObject* self, const TArgs& args) {
    TArrayObject* array = AsArray(self);
    // With no arguments, splice returns undefined rather than an empty array.
    if (array == nullptr || args.Count == 0) return Undefined();
    std::vector<TValue>& elements = array->Elements();
    const size_t from = ClampIndex(engine.ToNumber(args[0]), elements.size(), true);
    // A missing count removes everything from the start index to the end.
    size_t count = elements.size() - from;
    // The count is clamped to what remains after the start, and a negative count becomes 0. With
    // five elements, splice(1, 10) removes four and splice(1, -1) removes none.
    if (args.Count > 1) count = ClampIndex(engine.ToNumber(args[1]), elements.size() - from, false);
    const auto begin = elements.begin() + static_cast<std::ptrdiff_t>(from);
    // The removed range is copied out before the erase, so it can be returned as a new array.
    std::vector<TValue> removed(begin, begin + static_cast<std::ptrdiff_t>(count));
    elements.erase(begin, begin + static_cast<std::ptrdiff_t>(count));
    // Insertion happens at the start index after the removal. The cap check counts the full
    // argument list, two more than the values inserted.
    if (args.Count > 2 && elements.size() + args.Count <= (1u << 24))
        elements.insert(elements.begin() + static_cast<std::ptrdiff_t>(from), args.Values + 2, args.Values + args.Count);
    return TValue::Object(engine.NewArray(std::move(removed)));
}

// Bit flags for sort and sortOn, also published as read-only constants on Array. They combine, so
// NUMERIC | DESCENDING is 18.
enum : int32_t { kSortCaseInsensitive = 1, kSortDescending = 2, kSortUnique = 4, kSortReturnIndexes = 8, kSortNumeric = 16 };

// A merge sort: unlike the standard sorts it stays within bounds whatever a
// script's comparison function answers.
template <class Less>
void MergeSort(std::vector<size_t>& order, Less less) {
    // Bottom-up merge: runs of width 1, 2, 4 and so on are merged from order into scratch, and the
    // two vectors trade places after each pass.
    std::vector<size_t> scratch(order.size());
    for (size_t width = 1; width < order.size(); width *= 2) {
        for (size_t low = 0; low < order.size(); low += 2 * width) {
            // mid and high are clamped, so the last run of a pass may be short or have an empty
            // right half. With five items and width 2, the runs are [0,2), [2,4) and [4,5).
            const size_t mid = std::min(low + width, order.size()), high = std::min(low + 2 * width, order.size());
            // The right item is taken only when strictly less, so equal items keep their relative
            // order. Each index is written exactly once per pass, whatever less returns.
            size_t i = low, j = mid, k = low;
            while (i < mid && j < high) scratch[k++] = less(order[j], order[i]) ? order[j++] : order[i++];
            while (i < mid) scratch[k++] = order[i++];
            while (j < high) scratch[k++] = order[j++];
        }
        // After the swap, order holds the merged pass. The stale contents of scratch are fully
        // overwritten on the next pass.
        order.swap(scratch);
    }
}

int CompareValues(TScriptEngine& engine, const TValue& a, const TValue& b, int32_t flags, const TValue& function) {
    // A comparison function takes precedence over the flags and is called with undefined as this.
    // Its result is reduced to its sign, and NaN counts as equal.
    if (function.IsObject()) {
        const double result = engine.ToNumber(engine.Call(function, TValue(), {a, b}));
        return result < 0 ? -1 : result > 0 ? 1 : 0;
    }
    // NUMERIC compares converted numbers, and a NaN compares equal to everything.
    if ((flags & kSortNumeric) != 0) {
        const double x = engine.ToNumber(a), y = engine.ToNumber(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    // Otherwise values compare as strings byte by byte, so "10" sorts before "9" and upper case
    // before lower case, unless CASEINSENSITIVE folds both sides first.
    std::string x = engine.ToString(a), y = engine.ToString(b);
    if ((flags & kSortCaseInsensitive) != 0) {
        x = FoldCase(x);
        y = FoldCase(y);
    }
    return x < y ? -1 : x > y ? 1 : 0;
}

TValue SortArray(TScriptEngine& engine, TArrayObject& array, const TValue& function, int32_t flags,
                 const std::vector<std::string>& fields) {
    // Indexes are sorted rather than values. Elements are read from this copy, and the array's
    // vector is replaced only once the final order is known.
    const std::vector<TValue> elements = array.Elements();
    std::vector<TValue> keys = elements;
    std::vector<size_t> order(elements.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    bool duplicate = false;
    MergeSort(order, [&](size_t a, size_t b) {
        // Once an exception is pending, no more comparisons run. Answering "not less" keeps the
        // left item, so the remaining merges keep the current order.
        if (engine.ThrowPending()) return false;
        int result = 0;
        // sortOn compares field by field: the first field that differs decides, and later fields
        // only break ties. Field comparisons never use a comparison function.
        if (fields.empty()) {
            result = CompareValues(engine, keys[a], keys[b], flags, function);
        } else {
            for (const std::string& field : fields) {
                result = CompareValues(engine, engine.GetMember(keys[a], field), engine.GetMember(keys[b], field), flags, TValue());
                if (result != 0) break;
            }
        }
        // Any comparison the sort makes that comes out equal marks the input as holding
        // duplicates.
        if (result == 0) duplicate = true;
        // DESCENDING flips the test rather than the order of operands, so equal items still keep
        // their original order.
        return (flags & kSortDescending) != 0 ? result > 0 : result < 0;
    });
    // UNIQUESORT with a duplicate returns 0 and leaves the array in its original order.
    if ((flags & kSortUnique) != 0 && duplicate) return Num(0);
    // RETURNINDEXEDARRAY returns the original indexes in sorted order and leaves the array
    // untouched. Sorting [30, 10, 20] with NUMERIC | RETURNINDEXEDARRAY returns [1, 2, 0].
    if ((flags & kSortReturnIndexes) != 0) {
        std::vector<TValue> indexes;
        for (size_t i : order) indexes.push_back(Num(static_cast<double>(i)));
        return TValue::Object(engine.NewArray(std::move(indexes)));
    }
    std::vector<TValue> sorted;
    for (size_t i : order) sorted.push_back(elements[i]);
    // The array's contents are replaced in place, and the array itself is returned.
    array.Elements() = std::move(sorted);
    return TValue::Object(&array);
}

TValue ArraySort(TScriptEngine& engine, TScriptObject* self, const TArgs& args) {
    TArrayObject* array = AsArray(self);
    if (array == nullptr) return Undefined();
    TValue function;
    int32_t flags = 0;
    size_t next = 0;
    // A leading function argument is the comparator and the flags come next; otherwise the first
    // argument holds the flags. So sort(fn, 2) and sort(2) both sort descending.
    if (args[0].IsObject() && args[0].ObjectValue()->IsFunction()) function = args[next++];
    if (args.Count > next) flags = ToInt32(engine.ToNumber(args[next]));
    return SortArray(engine, *array, function, flags, {});
}

TValue ArraySortOn(TScriptEngine& engine, TScriptObject* self, const TArgs& args) {
    TArrayObject* array = AsArray(self);
    if (array == nullptr) return Undefined();
    std::vector<std::string> fields;
    // The first argument names one field or, as an array, several fields in priority order. The
    // second argument holds the flags.
    if (auto* names = AsArray(args[0].ObjectValue())) {
        for (const TValue& name : names->Elements()) fields.push_back(engine.ToString(name));
    } else {
        fields.push_back(engine.ToString(args[0]));
    }
    return SortArray(engine, *array, TValue(), ToInt32(engine.ToNumber(args[1])), fields);
}

// ----- String -----------------------------------------------------------------

TValue StringCall(TScriptEngine& engine, TScriptObject*, const TArgs& args) {
    // Called as a function, String returns a primitive, and with no argument that is the empty
    // string.
    return Str(args.Count == 0 ? std::string() : engine.ToString(args[0]));
}

TValue StringConstruct(TScriptEngine& engine, TScriptObject*, const TArgs& args) {
    // new String wraps the same primitive with ToObject.
    return TValue::Object(engine.ToObject(StringCall(engine, nullptr, args)));
}

// Registered as both toString and valueOf, so a String wrapper converts to its primitive either
// way.
TValue StringValueOf(TScriptEngine& engine, TScriptObject* self, const TArgs&) { return Str(SelfString(engine, self)); }

TValue StringCharAt(TScriptEngine& engine, TScriptObject* self, const TArgs& args) {
    const std::vector<uint32_t> chars = Characters(engine, SelfString(engine, self));
    // A position outside [0, length) gives the empty string. Positions count characters as
    // Characters defines them, so they count bytes before version 6.
    const double index = ToInteger(ArgNumber(engine, args, 0));
    if (index < 0 || index >= static_cast<double>(chars.size())) return Str("");
    return Str(Join(engine, chars, static_cast<size_t>(index), static_cast<size_t>(index) + 1));
}

TValue StringCharCodeAt(TScriptEngine& engine, TScriptObject* self, const TArgs& args) {
    const std::vector<uint32_t> chars = Characters(engine, SelfString(engine, self));
    const double index = ToInteger(ArgNumber(engine, args, 0));
    // Outside the string the result is NaN. Otherwise it is the code point at that position, or
    // the byte before version 6.
    if (index < 0 || index >= static_cast<double>(chars.size())) return Num(NAN);
    return Num(chars[static_cast<size_t>(index)]);
}

TValue StringIndexOf(TScriptEngine& engine, TScriptObject* self, const TArgs& args) {
    const std::vector<uint32_t> chars = Characters(engine, SelfString(engine, self));
    const std::vector<uint32_t> needle = Characters(engine, engine.ToString(args[0]));
    // A negative start clamps to 0 instead of counting from the end.
    const size_t from = args.Count > 1 ? ClampIndex(engine.ToNumber(args[1]), chars.size(), false) : 0;
    const auto found = std::search(chars.begin() + static_cast<std::ptrdiff_t>(from), chars.end(), needle.begin(), needle.end());
    // An empty needle matches at the start position, even at the very end: "abc".indexOf("", 5)
    // clamps the start to 3 and returns 3.
    if (found == chars.end() && !(needle.empty() && from <= chars.size())) return Num(-1);
    return Num(static_cast<double>(found - chars.begin()));
}

TValue StringLastIndexOf(TScriptEngine& engine, TScriptObject* self, const TArgs& args) {
    const std::vector<uint32_t> chars = Characters(engine, SelfString(engine, self));
    const std::vector<uint32_t> needle = Characters(engine, engine.ToString(args[0]));
    // Without a second argument, the search may start at any position. A negative start returns -1
    // at once.
    double limit = static_cast<double>(chars.size());
    if (args.Count > 1) {
        limit = ToInteger(engine.ToNumber(args[1]));
        if (limit < 0) return Num(-1);
    }
    // The scan begins at the last position where the whole needle still fits, then moves left.
    // "abcabc".lastIndexOf("bc", 3) tests 3 and 2, then returns 1. A needle longer than the string
    // makes the start negative, so the loop never runs.
    for (double i = std::min(limit, static_cast<double>(chars.size()) - static_cast<double>(needle.size())); i >= 0; --i)
        if (std::equal(needle.begin(), needle.end(), chars.begin() + static_cast<std::ptrdiff_t>(i))) return Num(i);
    return Num(-1);
}

TValue StringSubstr(TScriptEngine& engine, TScriptObject* self, const TArgs& args) {
    const std::vector<uint32_t> chars = Characters(engine, SelfString(engine, self));
    // substr takes a start and a length. A negative start counts from the end and a negative
    // length becomes 0, so "hello".substr(-3, 2) gives "ll".
    const size_t from = ClampIndex(engine.ToNumber(args[0]), chars.size(), true);
    size_t count = chars.size() - from;
    if (args.Count > 1 && !args[1].IsUndefined()) count = ClampIndex(engine.ToNumber(args[1]), chars.size() - from, false);
    return Str(Join(engine, chars, from, from + count));
}

TValue StringSubstring(TScriptEngine& engine, TScriptObject* self, const TArgs& args) {
    const std::vector<uint32_t> chars = Characters(engine, SelfString(engine, self));
    // substring clamps negative positions to 0 and swaps the ends when they are reversed, so
    // "hello".substring(4, 1) gives "ell".
    size_t from = ClampIndex(engine.ToNumber(args[0]), chars.size(), false);
    size_t to = args.Count > 1 && !args[1].IsUndefined() ? ClampIndex(engine.ToNumber(args[1]), chars.size(), false) : chars.size();
    if (from > to) std::swap(from, to);
    return Str(Join(engine, chars, from, to));
}

TValue StringSlice(TScriptEngine& engine, TScriptObject* self, const TArgs& args) {
    const std::vector<uint32_t> chars = Characters(engine, SelfString(engine, self));
    // slice counts negative positions from the end and gives the empty string when the ends are
    // reversed. "hello".slice(-4, -1) gives "ell".
    const size_t from = ClampIndex(engine.ToNumber(args[0]), chars.size(), true);
    const size_t to = args.Count > 1 && !args[1].IsUndefined() ? ClampIndex(engine.ToNumber(args[1]), chars.size(), true) : chars.size();
    return Str(from < to ? Join(engine, chars, from, to) : std::string());
}

TValue StringSplit(TScriptEngine& engine, TScriptObject* self, const TArgs& args) {
    const std::string text = SelfString(engine, self);
    std::vector<TValue> parts;
    // An undefined separator returns the whole string as the only element.
    if (args[0].IsUndefined()) {
        parts.push_back(Str(text));
    } else {
        const std::string separator = engine.ToString(args[0]);
        // An empty separator splits into single characters, following the version's character
        // rules.
        if (separator.empty()) {
            const std::vector<uint32_t> chars = Characters(engine, text);
            for (size_t i = 0; i < chars.size(); ++i) parts.push_back(Str(Join(engine, chars, i, i + 1)));
        } else {
            // Separators are matched on the raw bytes without overlap. A leading, trailing or
            // doubled separator yields empty parts, so "a,,b," split on "," gives ["a", "", "b",
            // ""].
            size_t at = 0;
            for (;;) {
                const size_t next = text.find(separator, at);
                parts.push_back(Str(text.substr(at, next == std::string::npos ? std::string::npos : next - at)));
                if (next == std::string::npos) break;
                at = next + separator.size();
            }
        }
    }
    if (args.Count > 1 && !args[1].IsUndefined()) {
        // A limit only truncates. A negative limit, or one at least the number of parts, leaves
        // the parts as they are, and split(",", 0) gives an empty array.
        const double limit = ToInteger(engine.ToNumber(args[1]));
        if (limit >= 0 && limit < static_cast<double>(parts.size())) parts.resize(static_cast<size_t>(limit));
    }
    return TValue::Object(engine.NewArray(std::move(parts)));
}

TValue ChangeCase(TScriptEngine& engine, TScriptObject* self, bool upper) {
    std::string text = SelfString(engine, self);
    // Only ASCII letters change. Every other byte, including those of multi-byte UTF-8 characters,
    // is copied unchanged.
    for (char& c : text) {
        if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return Str(text);
}

TValue StringToUpper(TScriptEngine& engine, TScriptObject* self, const TArgs&) { return ChangeCase(engine, self, true); }
TValue StringToLower(TScriptEngine& engine, TScriptObject* self, const TArgs&) { return ChangeCase(engine, self, false); }

TValue StringConcat(TScriptEngine& engine, TScriptObject* self, const TArgs& args) {
    std::string text = SelfString(engine, self);
    // Each argument is converted in order and appended to a copy of the receiver's text.
    for (size_t i = 0; i < args.Count; ++i) text += engine.ToString(args.Values[i]);
    return Str(text);
}

TValue StringFromCharCode(TScriptEngine& engine, TScriptObject*, const TArgs& args) {
    std::string text;
    for (size_t i = 0; i < args.Count; ++i) {
        // Each code is reduced to 16 bits, so 65601 becomes 65. Before version 6 it is further cut
        // to one byte.
        const uint32_t code = ToUint32(engine.ToNumber(args.Values[i])) & 0xFFFF;
        // A code of 0 ends the result and drops any later arguments, so fromCharCode(72, 0, 73)
        // gives "H".
        if (code == 0) break;
        if (engine.Version() < 6) {
            text += static_cast<char>(code);
        } else {
            text += Utf8Encode(code);
        }
    }
    return Str(text);
}

// ----- Number and Boolean -----------------------------------------------------------

TValue NumberCall(TScriptEngine& engine, TScriptObject*, const TArgs& args) {
    // Number() with no argument gives 0, not NaN.
    return Num(args.Count == 0 ? 0 : engine.ToNumber(args[0]));
}

TValue NumberConstruct(TScriptEngine& engine, TScriptObject*, const TArgs& args) {
    return TValue::Object(engine.ToObject(NumberCall(engine, nullptr, args)));
}

TValue NumberToString(TScriptEngine& engine, TScriptObject* self, const TArgs& args) {
    const TValue value = SelfValue(self);
    // Only a Number receiver is formatted; other receivers get the plain object text. The radix
    // defaults to 10 and is passed to FormatNumberRadix as given.
    if (!value.IsNumber()) return Str("[object Object]");
    const int radix = args.Count > 0 && !args[0].IsUndefined() ? ToInt32(engine.ToNumber(args[0])) : 10;
    return Str(FormatNumberRadix(value.NumberValue(), radix));
}

TValue BooleanCall(TScriptEngine& engine, TScriptObject*, const TArgs& args) {
    // Boolean() with no argument gives false.
    return TValue::Boolean(args.Count > 0 && engine.ToBoolean(args[0]));
}

TValue BooleanConstruct(TScriptEngine& engine, TScriptObject*, const TArgs& args) {
    return TValue::Object(engine.ToObject(BooleanCall(engine, nullptr, args)));
}

TValue PrimitiveToString(TScriptEngine& engine, TScriptObject* self, const TArgs&) {
    // Shared toString for Boolean wrappers: the unwrapped primitive is converted, while a plain
    // object receiver gives the object text.
    const TValue value = SelfValue(self);
    if (value.IsObject()) return Str("[object Object]");
    return Str(engine.ToString(value));
}

// ----- Math ---------------------------------------------------------------------

template <double (*F)(double)>
TValue MathUnary(TScriptEngine& engine, TScriptObject*, const TArgs& args) {
    // Each Math function converts its first argument and applies the C function directly, so NaN
    // and infinities follow the C library's results.
    return Num(F(ArgNumber(engine, args, 0)));
}

// Rounds halves upward for both signs: 2.5 gives 3 and -2.5 gives -2.
double RoundHalfUp(double x) { return std::floor(x + 0.5); }

TValue MathAtan2(TScriptEngine& engine, TScriptObject*, const TArgs& args) {
    return Num(std::atan2(ArgNumber(engine, args, 0), ArgNumber(engine, args, 1)));
}

TValue MathPow(TScriptEngine& engine, TScriptObject*, const TArgs& args) {
    return Num(std::pow(ArgNumber(engine, args, 0), ArgNumber(engine, args, 1)));
}

TValue MathMax(TScriptEngine& engine, TScriptObject*, const TArgs& args) {
    // With no arguments, max gives -Infinity. A NaN argument returns NaN at once, so later
    // arguments are never converted.
    if (args.Count == 0) return Num(-INFINITY);
    double result = -INFINITY;
    for (size_t i = 0; i < args.Count; ++i) {
        const double x = engine.ToNumber(args.Values[i]);
        if (std::isnan(x)) return Num(NAN);
        result = std::max(result, x);
    }
    return Num(result);
}

TValue MathMin(TScriptEngine& engine, TScriptObject*, const TArgs& args) {
    // With no arguments, min gives +Infinity. A NaN argument also returns NaN at once.
    if (args.Count == 0) return Num(INFINITY);
    double result = INFINITY;
    for (size_t i = 0; i < args.Count; ++i) {
        const double x = engine.ToNumber(args.Values[i]);
        if (std::isnan(x)) return Num(NAN);
        result = std::min(result, x);
    }
    return Num(result);
}

TValue MathRandom(TScriptEngine&, TScriptObject*, const TArgs&) {
    // A single generator, seeded once from std::random_device, is shared by every call in the
    // process. The distribution yields values in [0, 1).
    static std::mt19937_64 random{std::random_device{}()};
    return Num(std::uniform_real_distribution<double>(0, 1)(random));
}

// ----- Date -------------------------------------------------------------------
// Times are milliseconds since 1970 in UTC; this player keeps no time zone.

class TDateObject : public TScriptObject {
public:
    // The time is stored as given, including NaN and infinities, which make the getters return
    // NaN.
    explicit TDateObject(double time) : time_(time) {}
    double Time() const { return time_; }
    void SetTime(double time) { time_ = time; }

private:
    double time_;
};

constexpr double kMsPerDay = 86400000.0;

// Turns a year, a zero-based month and a day into a day count that DateConstruct scales to
// milliseconds.
double DaysFromCivil(double year, double month, double day) {
    // Whole years and months first (months may run past 12 or below 1).
    year += std::floor(month / 12);
    // Negative months borrow from the year: month -1 moves the year back by one and becomes 11,
    // and month 14 moves it forward and becomes 2.
    month = std::fmod(month, 12);
    if (month < 0) month += 12;
    const double y = month < 2 ? year - 1 : year;
    const double era = std::floor(y / 400);
    const double yoe = y - era * 400;
    const double mp = std::fmod(month + 9, 12);
    const double doy = std::floor((153 * mp + 2) / 5) + day - 1;
    const double doe = yoe * 365 + std::floor(yoe / 4) - std::floor(yoe / 100) + doy;
    return era * 146097 + doe - 719468;
}

// Calendar fields of one UTC time. Month and WeekDay count from 0 (January and Sunday), while Day
// counts from 1.
struct TCivil {
    double Year, Month, Day, WeekDay, Hours, Minutes, Seconds, Milliseconds;
};

TCivil CivilFromTime(double time) {
    // floor keeps days and rest correct for times before 1970. Time -1 gives day -1 and rest
    // 86399999, so the clock reads 23:59:59.999 on the previous day. Time 0 gives year 1970, Month
    // 0, Day 1 and WeekDay 4.
    const double days = std::floor(time / kMsPerDay);
    double rest = time - days * kMsPerDay;
    const double z = days + 719468;
    const double era = std::floor(z / 146097);
    const double doe = z - era * 146097;
    const double yoe = std::floor((doe - std::floor(doe / 1460) + std::floor(doe / 36524) - std::floor(doe / 146096)) / 365);
    const double doy = doe - (365 * yoe + std::floor(yoe / 4) - std::floor(yoe / 100));
    const double mp = std::floor((5 * doy + 2) / 153);
    TCivil civil{};
    civil.Day = doy - std::floor((153 * mp + 2) / 5) + 1;
    // mp counts months from March: 0 maps to Month 2, and mp values 10 and 11 map to January and
    // February.
    civil.Month = mp < 10 ? mp + 2 : mp - 10;
    // January and February add one year, because the counted year yoe starts in March.
    civil.Year = yoe + era * 400 + (civil.Month < 2 ? 1 : 0);
    // Day 0 fell on a Thursday, hence the +4. The double fmod keeps the result in [0, 6] for
    // negative days.
    civil.WeekDay = std::fmod(std::fmod(days + 4, 7) + 7, 7);
    civil.Hours = std::floor(rest / 3600000);
    rest -= civil.Hours * 3600000;
    civil.Minutes = std::floor(rest / 60000);
    rest -= civil.Minutes * 60000;
    civil.Seconds = std::floor(rest / 1000);
    civil.Milliseconds = rest - civil.Seconds * 1000;
    return civil;
}

TDateObject* AsDate(TScriptObject* self) { return dynamic_cast<TDateObject*>(self); }

TValue DateConstruct(TScriptEngine& engine, TScriptObject*, const TArgs& args) {
    double time = 0;
    if (args.Count == 0) {
        // With no arguments, the date is the current system time in whole milliseconds.
        time = std::floor(static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  std::chrono::system_clock::now().time_since_epoch())
                                                  .count()));
    } else if (args.Count == 1) {
        // A single argument is taken as a millisecond time and stored without range checks.
        time = engine.ToNumber(args[0]);
    } else {
        // Two or more arguments are year, month, day, hours, minutes, seconds and milliseconds,
        // each made an integer. The day defaults to 1 and the others to 0, and arguments past the
        // seventh are ignored.
        double parts[7] = {0, 0, 1, 0, 0, 0, 0};
        for (size_t i = 0; i < 7 && i < args.Count; ++i) parts[i] = ToInteger(engine.ToNumber(args.Values[i]));
        // Years 0 to 99 mean 1900 to 1999.
        if (parts[0] >= 0 && parts[0] < 100) parts[0] += 1900;
        time = DaysFromCivil(parts[0], parts[1], parts[2]) * kMsPerDay + parts[3] * 3600000 + parts[4] * 60000 +
               parts[5] * 1000 + parts[6];
    }
    TDateObject* date = engine.Heap().New<TDateObject>(time);
    // The prototype comes from the invoked constructor when args.Callee is set, and otherwise from
    // the global Date. If that yields no object, the engine's Object prototype is used.
    const TValue constructor = args.Callee != nullptr ? TValue::Object(args.Callee) : engine.Get(engine.Global(), "Date");
    TScriptObject* prototype = engine.GetMember(constructor, "prototype").ObjectValue();
    date->SetProto(prototype != nullptr ? prototype : engine.ObjectProto());
    return TValue::Object(date);
}

TValue DateCall(TScriptEngine& engine, TScriptObject*, const TArgs&) {
    // Date called as a function ignores its arguments and returns the current time as text.
    const TValue date = DateConstruct(engine, nullptr, TArgs{});
    return Str(engine.ToString(date));
}

TValue DateGetTime(TScriptEngine&, TScriptObject* self, const TArgs&) {
    TDateObject* date = AsDate(self);
    return date != nullptr ? Num(date->Time()) : Undefined();
}

TValue DateToString(TScriptEngine&, TScriptObject* self, const TArgs&) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    TDateObject* date = AsDate(self);
    if (date == nullptr) return Str("[object Object]");
    // A non-finite time prints "Invalid Date" before any table lookup or calendar math.
    if (!std::isfinite(date->Time())) return Str("Invalid Date");
    const TCivil c = CivilFromTime(date->Time());
    char text[64];
    // Always formatted as UTC, so time 0 prints "Thu Jan 1 00:00:00 GMT+0000 1970". The day of the
    // month is not zero-padded.
    std::snprintf(text, sizeof text, "%s %s %d %02d:%02d:%02d GMT+0000 %d", kDays[static_cast<int>(c.WeekDay)],
                  kMonths[static_cast<int>(c.Month)], static_cast<int>(c.Day), static_cast<int>(c.Hours),
                  static_cast<int>(c.Minutes), static_cast<int>(c.Seconds), static_cast<int>(c.Year));
    return Str(text);
}

// One template serves every getter by selecting a TCivil field. The getUTC* methods reuse the same
// instances, because times carry no zone.
template <double TCivil::*Field>
TValue DateField(TScriptEngine&, TScriptObject* self, const TArgs&) {
    TDateObject* date = AsDate(self);
    if (date == nullptr) return Undefined();
    if (!std::isfinite(date->Time())) return Num(NAN);
    return Num(CivilFromTime(date->Time()).*Field);
}

TValue DateSetTime(TScriptEngine& engine, TScriptObject* self, const TArgs& args) {
    TDateObject* date = AsDate(self);
    if (date == nullptr) return Undefined();
    // The new time is stored as converted, without rounding or range checks, and then returned.
    date->SetTime(engine.ToNumber(args[0]));
    return Num(date->Time());
}

// ----- global functions -------------------------------------------------------------

TValue GlobalParseInt(TScriptEngine& engine, TScriptObject*, const TArgs& args) {
    // Without a second argument, the radix passed is 0, which leaves the choice to ParseIntPrefix.
    const int radix = args.Count > 1 ? ToInt32(engine.ToNumber(args[1])) : 0;
    return Num(ParseIntPrefix(engine.ToString(args[0]), radix));
}

TValue GlobalParseFloat(TScriptEngine& engine, TScriptObject*, const TArgs& args) {
    return Num(ParseFloatPrefix(engine.ToString(args[0])));
}

TValue GlobalIsNaN(TScriptEngine& engine, TScriptObject*, const TArgs& args) {
    return TValue::Boolean(std::isnan(engine.ToNumber(args[0])));
}

TValue GlobalIsFinite(TScriptEngine& engine, TScriptObject*, const TArgs& args) {
    return TValue::Boolean(std::isfinite(engine.ToNumber(args[0])));
}

TValue GlobalEscape(TScriptEngine& engine, TScriptObject*, const TArgs& args) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : engine.ToString(args[0])) {
        // Only ASCII letters and digits pass through. Every other byte, including each byte of a
        // UTF-8 sequence, becomes %XX in upper-case hex, so a space gives "%20" and "é" gives
        // "%C3%A9".
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return Str(out);
}

TValue GlobalUnescape(TScriptEngine& engine, TScriptObject*, const TArgs& args) {
    const std::string text = engine.ToString(args[0]);
    std::string out;
    // Gives a hex digit's value from 0 to 15 in either case, or -1 for any other character.
    auto hex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() + 0 && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            // The two digits give the high and low halves of the byte, so "%4a" yields 0x4A, and i
            // then skips past them.
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return Str(out);
}

// getTimer returns the host timer rounded down to a whole number.
TValue GlobalGetTimer(TScriptEngine& engine, TScriptObject*, const TArgs&) { return Num(std::floor(engine.Host().Timer())); }

TValue GlobalSetPropFlags(TScriptEngine& engine, TScriptObject*, const TArgs& args) {
    TScriptObject* object = args[0].ObjectValue();
    if (object == nullptr) return Undefined();
    // The set and clear masks keep only the low three flag bits. Clear is applied before set, so a
    // bit present in both ends up set.
    const uint8_t set = static_cast<uint8_t>(ToInt32(engine.ToNumber(args[2])) & 7);
    const uint8_t clear = static_cast<uint8_t>(ToInt32(engine.ToNumber(args[3])) & 7);
    std::vector<std::string> names;
    // A null name list means every own property, and an array lists the names. Any other value is
    // read as a comma-separated string, so "a,b" names a and b. Names not found on the object are
    // skipped.
    bool all = args[1].IsNull();
    if (auto* list = dynamic_cast<TArrayObject*>(args[1].ObjectValue())) {
        for (const TValue& name : list->Elements()) names.push_back(engine.ToString(name));
    } else if (!all) {
        const std::string text = engine.ToString(args[1]);
        size_t at = 0;
        for (;;) {
            const size_t comma = text.find(',', at);
            names.push_back(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
    }
    auto apply = [&](TProperty& property) { property.Flags = static_cast<uint8_t>((property.Flags & ~clear) | set); };
    if (all) {
        // Each property is looked up again by name to get a reference that apply can change.
        for (const TProperty& property : object->Properties()) apply(*object->FindOwn(property.Name));
    } else {
        for (const std::string& name : names)
            if (TProperty* property = object->FindOwn(name)) apply(*property);
    }
    return Undefined();
}

// ----- MovieClip ------------------------------------------------------------------

TClipControl* ClipOf(TScriptObject* self) {
    // Anything that is not a clip object, or a clip without a control, gives null. The clip
    // methods then do nothing and return undefined.
    auto* clip = dynamic_cast<TClipObject*>(self);
    return clip != nullptr ? clip->Control() : nullptr;
}

TValue ClipPlay(TScriptEngine&, TScriptObject* self, const TArgs&) {
    if (TClipControl* control = ClipOf(self)) control->SetPlaying(true);
    return Undefined();
}

TValue ClipStop(TScriptEngine&, TScriptObject* self, const TArgs&) {
    if (TClipControl* control = ClipOf(self)) control->SetPlaying(false);
    return Undefined();
}

TValue ClipGoto(TScriptEngine& engine, TScriptObject* self, const TArgs& args, bool play) {
    TClipControl* control = ClipOf(self);
    // The engine resolves the frame argument for this clip. A negative result means it could not
    // be resolved, and nothing changes.
    const int32_t frame = engine.FrameOf(dynamic_cast<TClipObject*>(self), args[0]);
    if (control == nullptr || frame < 0) return Undefined();
    // The jump comes before the play state is set, so gotoAndStop ends stopped on the target frame
    // and gotoAndPlay continues from it.
    control->GoTo(frame);
    control->SetPlaying(play);
    return Undefined();
}

TValue ClipGotoAndPlay(TScriptEngine& engine, TScriptObject* self, const TArgs& args) { return ClipGoto(engine, self, args, true); }
TValue ClipGotoAndStop(TScriptEngine& engine, TScriptObject* self, const TArgs& args) { return ClipGoto(engine, self, args, false); }

TValue ClipStep(TScriptObject* self, int32_t delta) {
    if (TClipControl* control = ClipOf(self)) {
        // Steps are relative to the current frame, and both directions leave the clip stopped.
        control->GoTo(control->CurrentFrame() + delta);
        control->SetPlaying(false);
    }
    return Undefined();
}

TValue ClipNextFrame(TScriptEngine&, TScriptObject* self, const TArgs&) { return ClipStep(self, 1); }
TValue ClipPrevFrame(TScriptEngine&, TScriptObject* self, const TArgs&) { return ClipStep(self, -1); }

TValue ClipGetDepth(TScriptEngine&, TScriptObject* self, const TArgs&) {
    TClipControl* control = ClipOf(self);
    return control != nullptr ? Num(control->Depth()) : Undefined();
}

TValue ClipRemove(TScriptEngine&, TScriptObject* self, const TArgs&) {
    if (TClipControl* control = ClipOf(self)) control->Remove();
    return Undefined();
}

TValue ClipDuplicate(TScriptEngine& engine, TScriptObject* self, const TArgs& args) {
    TClipControl* control = ClipOf(self);
    if (control == nullptr) return Undefined();
    // The first argument is the new name and the second the depth. The new clip comes back as an
    // object value.
    return TValue::Object(control->Duplicate(engine.ToString(args[0]), ToInt32(engine.ToNumber(args[1]))));
}

TValue ClipBytes(TScriptEngine& engine, TScriptObject* self, const TArgs&) {
    (void)engine;
    return ClipOf(self) != nullptr ? Num(0) : Undefined();
}

// Name and native handler of one method. Methods registers a list of these on one object through
// engine.Method.
struct TMethod {
    const char* Name;
    TNativeCall Call;
};

void Methods(TScriptEngine& engine, TScriptObject* object, std::initializer_list<TMethod> methods) {
    for (const TMethod& method : methods) engine.Method(object, method.Name, method.Call);
}


}  // namespace

void InstallBuiltins(TScriptEngine& engine) {
    // The Object, Function and Array prototypes come from the engine, while the String, Number,
    // Boolean, Date and MovieClip prototypes are created here. Four of the created ones are handed
    // back through SetPrototypes at the end.
    TScriptObject* global = engine.Global();
    TScriptObject* objectProto = engine.ObjectProto();
    TScriptObject* functionProto = engine.FunctionProto();
    TScriptObject* arrayProto = engine.ArrayProto();

    // Object passes one handler for both slots, so Object() and new Object() behave alike.
    TNativeFunction* object = engine.NewNative(ObjectCall, ObjectCall);
    SetConstructor(engine, object, objectProto, "Object");
    Methods(engine, objectProto, {{"toString", ObjectToString}, {"valueOf", ObjectValueOf}, {"addProperty", ObjectAddProperty}});
    // These three Object methods are installed only for version 6 and above.
    if (engine.Version() >= 6) {
        Methods(engine, objectProto,
                {{"hasOwnProperty", ObjectHasOwnProperty}, {"isPropertyEnumerable", ObjectIsPropertyEnumerable},
                 {"isPrototypeOf", ObjectIsPrototypeOf}});
    }
    engine.Method(object, "registerClass", ObjectRegisterClass);

    TNativeFunction* function = engine.NewNative(FunctionConstructor, FunctionConstructor);
    SetConstructor(engine, function, functionProto, "Function");
    Methods(engine, functionProto, {{"call", FunctionCall}, {"apply", FunctionApply}});

    TNativeFunction* array = engine.NewNative(ArrayConstruct, ArrayConstruct);
    SetConstructor(engine, array, arrayProto, "Array");
    Methods(engine, arrayProto,
            {{"join", ArrayJoin}, {"toString", ArrayToString}, {"push", ArrayPush}, {"pop", ArrayPop},
             {"shift", ArrayShift}, {"unshift", ArrayUnshift}, {"reverse", ArrayReverse}, {"concat", ArrayConcat},
             {"slice", ArraySlice}, {"splice", ArraySplice}, {"sort", ArraySort}, {"sortOn", ArraySortOn}});
    // The sort flags are published on the Array constructor as hidden, undeletable, read-only
    // numbers, equal to the kSort values SortArray tests.
    for (const auto& [name, value] : {std::pair{"CASEINSENSITIVE", kSortCaseInsensitive}, {"DESCENDING", kSortDescending},
                                      {"UNIQUESORT", kSortUnique}, {"RETURNINDEXEDARRAY", kSortReturnIndexes},
                                      {"NUMERIC", kSortNumeric}})
        array->DefineOwn(name, Num(value), kDontEnum | kDontDelete | kReadOnly);

    TScriptObject* stringProto = engine.NewObject();
    // String gets separate handlers: StringCall returns a primitive and StringConstruct a wrapper
    // object. Number, Boolean and Date follow the same split.
    TNativeFunction* string = engine.NewNative(StringCall, StringConstruct);
    SetConstructor(engine, string, stringProto, "String");
    Methods(engine, stringProto,
            {{"toString", StringValueOf}, {"valueOf", StringValueOf}, {"charAt", StringCharAt},
             {"charCodeAt", StringCharCodeAt}, {"indexOf", StringIndexOf}, {"lastIndexOf", StringLastIndexOf},
             {"substr", StringSubstr}, {"substring", StringSubstring}, {"slice", StringSlice}, {"split", StringSplit},
             {"toUpperCase", StringToUpper}, {"toLowerCase", StringToLower}, {"concat", StringConcat}});
    // fromCharCode is a method of the String constructor itself, not of its prototype.
    engine.Method(string, "fromCharCode", StringFromCharCode);

    TScriptObject* numberProto = engine.NewObject();
    TNativeFunction* number = engine.NewNative(NumberCall, NumberConstruct);
    SetConstructor(engine, number, numberProto, "Number");
    Methods(engine, numberProto, {{"toString", NumberToString}, {"valueOf", ObjectValueOf}});
    const uint8_t constant = kDontEnum | kDontDelete | kReadOnly;
    // MAX_VALUE is the largest finite double and MIN_VALUE the smallest positive denormal. Like
    // the other Number constants, both are read-only.
    number->DefineOwn("MAX_VALUE", Num(1.7976931348623158e308), constant);
    number->DefineOwn("MIN_VALUE", Num(4.9406564584124654e-324), constant);
    number->DefineOwn("NaN", Num(NAN), constant);
    number->DefineOwn("NEGATIVE_INFINITY", Num(-INFINITY), constant);
    number->DefineOwn("POSITIVE_INFINITY", Num(INFINITY), constant);

    TScriptObject* booleanProto = engine.NewObject();
    TNativeFunction* boolean = engine.NewNative(BooleanCall, BooleanConstruct);
    SetConstructor(engine, boolean, booleanProto, "Boolean");
    Methods(engine, booleanProto, {{"toString", PrimitiveToString}, {"valueOf", ObjectValueOf}});

    // Math is a plain object bound on the global object, with no constructor or prototype links.
    TScriptObject* math = engine.NewObject();
    global->DefineOwn("Math", TValue::Object(math), kDontEnum);
    Methods(engine, math,
            {{"abs", MathUnary<std::fabs>}, {"acos", MathUnary<std::acos>}, {"asin", MathUnary<std::asin>},
             {"atan", MathUnary<std::atan>}, {"ceil", MathUnary<std::ceil>}, {"cos", MathUnary<std::cos>},
             {"exp", MathUnary<std::exp>}, {"floor", MathUnary<std::floor>}, {"log", MathUnary<std::log>},
             {"round", MathUnary<RoundHalfUp>}, {"sin", MathUnary<std::sin>}, {"sqrt", MathUnary<std::sqrt>},
             {"tan", MathUnary<std::tan>}, {"atan2", MathAtan2}, {"pow", MathPow}, {"max", MathMax}, {"min", MathMin},
             {"random", MathRandom}});
    // The constants are read-only, and SQRT1_2 is computed as 1 / sqrt2.
    for (const auto& [name, value] : {std::pair{"E", std::numbers::e}, {"LN10", std::numbers::ln10}, {"LN2", std::numbers::ln2},
                                      {"LOG10E", std::numbers::log10e}, {"LOG2E", std::numbers::log2e},
                                      {"PI", std::numbers::pi}, {"SQRT1_2", 1 / std::numbers::sqrt2},
                                      {"SQRT2", std::numbers::sqrt2}})
        math->DefineOwn(name, Num(value), constant);

    TScriptObject* dateProto = engine.NewObject();
    // DateCall answers plain calls with text, while DateConstruct builds the date object.
    TNativeFunction* date = engine.NewNative(DateCall, DateConstruct);
    SetConstructor(engine, date, dateProto, "Date");
    Methods(engine, dateProto,
            {{"getTime", DateGetTime}, {"valueOf", DateGetTime}, {"toString", DateToString}, {"setTime", DateSetTime},
             {"getFullYear", DateField<&TCivil::Year>}, {"getMonth", DateField<&TCivil::Month>},
             {"getDate", DateField<&TCivil::Day>}, {"getDay", DateField<&TCivil::WeekDay>},
             {"getHours", DateField<&TCivil::Hours>}, {"getMinutes", DateField<&TCivil::Minutes>},
             {"getSeconds", DateField<&TCivil::Seconds>}, {"getMilliseconds", DateField<&TCivil::Milliseconds>},
             {"getUTCFullYear", DateField<&TCivil::Year>}, {"getUTCMonth", DateField<&TCivil::Month>},
             {"getUTCDate", DateField<&TCivil::Day>}, {"getUTCDay", DateField<&TCivil::WeekDay>},
             {"getUTCHours", DateField<&TCivil::Hours>}, {"getUTCMinutes", DateField<&TCivil::Minutes>},
             {"getUTCSeconds", DateField<&TCivil::Seconds>}, {"getUTCMilliseconds", DateField<&TCivil::Milliseconds>}});

    Methods(engine, global,
            {{"parseInt", GlobalParseInt}, {"parseFloat", GlobalParseFloat}, {"isNaN", GlobalIsNaN},
             {"isFinite", GlobalIsFinite}, {"escape", GlobalEscape}, {"unescape", GlobalUnescape},
             {"getTimer", GlobalGetTimer}, {"ASSetPropFlags", GlobalSetPropFlags}});
    // NaN and Infinity are hidden globals but, unlike the Number constants, not read-only.
    global->DefineOwn("NaN", Num(NAN), kDontEnum);
    global->DefineOwn("Infinity", Num(INFINITY), kDontEnum);

    TScriptObject* clipProto = engine.NewObject();
    // MovieClip is registered with a single handler, FunctionConstructor.
    TNativeFunction* clip = engine.NewNative(FunctionConstructor);
    SetConstructor(engine, clip, clipProto, "MovieClip");
    Methods(engine, clipProto,
            {{"play", ClipPlay}, {"stop", ClipStop}, {"gotoAndPlay", ClipGotoAndPlay}, {"gotoAndStop", ClipGotoAndStop},
             {"nextFrame", ClipNextFrame}, {"prevFrame", ClipPrevFrame}, {"getDepth", ClipGetDepth},
             {"removeMovieClip", ClipRemove}, {"duplicateMovieClip", ClipDuplicate}, {"getBytesLoaded", ClipBytes},
             {"getBytesTotal", ClipBytes}});

    // The String, Number, Boolean and MovieClip prototypes created above are passed to the engine
    // here, after all their methods are in place.
    engine.SetPrototypes(stringProto, numberProto, booleanProto, clipProto);
}

}  // namespace flashrt
