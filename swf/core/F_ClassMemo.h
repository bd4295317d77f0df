// Answers a question about an object's class once per class. The write loops ask
// "is this a branching action, a push value, a tag?" of millions of objects; a
// dynamic_cast there costs more than the object's own work (its failures compare
// type names as strings), while the answer depends only on the dynamic type.
#pragma once

#include <typeinfo>
#include <unordered_map>

#include "swf/core/F_Base.h"

namespace swf {

template <class Answer>
class tClassMemo {
public:
    using tDecide = Answer (*)(const tSWFItem& item);
    explicit tClassMemo(tDecide decide) : decide_(decide) {}

    // The answer `decide` gives for the item's class, asked of the first item of each class.
    Answer Of(const tSWFItem& item) {
        const std::type_info* type = &typeid(item);
        const auto known = answers_.find(type);
        if (known != answers_.end()) return known->second;
        const Answer answer = decide_(item);
        answers_.emplace(type, answer);
        return answer;
    }

private:
    tDecide decide_;
    std::unordered_map<const std::type_info*, Answer> answers_;
};

// True when the item's class is T or derives from it, decided once per class
// (one table per thread: the library's documents are single-threaded, not its users).
template <class T>
bool IsA(const tSWFItem& item) {
    static thread_local tClassMemo<bool> memo([](const tSWFItem& any) { return dynamic_cast<const T*>(&any) != nullptr; });
    return memo.Of(item);
}

}  // namespace swf
