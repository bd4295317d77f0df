// Answers a question about an object's class once per class. The write loops ask
// "is this a branching action, a push value, a tag?" of millions of objects; a
// dynamic_cast there costs more than the object's own work (its failures compare
// type names as strings), while the answer depends only on the dynamic type.
#pragma once

#include <array>
#include <cstdint>
#include <typeinfo>

#include "swf/core/F_Base.h"

namespace swf {

template <class Answer>
class tClassMemo {
public:
    using tDecide = Answer (*)(const tSWFItem& item);
    constexpr explicit tClassMemo(tDecide decide) : decide_(decide) {}

    // The answer `decide` gives for the item's class. Answers are kept in a small
    // direct-mapped table: a class whose slot another class took is simply decided again.
    Answer Of(const tSWFItem& item) {
        const std::type_info* type = &typeid(item);
        tSlot& slot = slots_[SlotOf(type)];
        if (slot.Type != type) slot = {type, decide_(item)};
        return slot.Value;
    }

private:
    struct tSlot {
        const std::type_info* Type = nullptr;
        Answer Value{};
    };
    static constexpr int kSlotBits = 8;

    static size_t SlotOf(const std::type_info* type) {
        // Fibonacci hashing of the address: type_info objects sit a few words apart.
        const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(type));
        return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
    }

    tDecide decide_;
    std::array<tSlot, size_t{1} << kSlotBits> slots_{};
};

// True when the item's class is T or derives from it, decided once per class
// (one table per thread: the library's documents are single-threaded, not its users;
// constant-initialised, so that using it costs no first-use check).
template <class T>
bool IsA(const tSWFItem& item) {
    static thread_local constinit tClassMemo<bool> memo(
        [](const tSWFItem& any) { return dynamic_cast<const T*>(&any) != nullptr; });
    return memo.Of(item);
}

// True when the item's class is exactly T, decided once per class. For classes
// without subclasses of their own (End, ShowFrame, the raw tag, a list's plain
// end marker) this is the cheapest class test there is.
template <class T>
bool IsExactly(const tSWFItem& item) {
    static thread_local constinit tClassMemo<bool> memo([](const tSWFItem& any) { return typeid(any) == typeid(T); });
    return memo.Of(item);
}

}  // namespace swf
