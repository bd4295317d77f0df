// Shared helpers of the action tests: bytes in, list out, and a look at the log.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "swf/actions/I_Actions.h"
#include "swf/core/D_Storages.h"
#include "swf/core/F_Debugger.h"

namespace swf::testing {

using tBytes = std::vector<uint8_t>;

inline std::unique_ptr<tActionsItem> ReadActions(const tBytes& bytes, tSWF* owner = nullptr) {
    auto list = std::make_unique<tActionsItem>(owner, kAnyStyle);
    tSWFStream stream;
    stream.Attach(const_cast<uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
    list->Read(stream);
    return list;
}

inline tBytes WriteObject(tSWFObject& object, bool* ok = nullptr) {
    tSWFStream stream;
    const bool written = object.Write(stream);
    if (ok != nullptr) *ok = written;
    return tBytes(stream.Memory(), stream.Memory() + stream.Size());
}

// Counts log entries with a code, made since the watch was set up.
class tLogWatch {
public:
    tLogWatch() : start_(Debugger().Lines().size()) {}

    int Count(int32_t code) const {
        const std::string text = CodeText(code);
        int count = 0;
        const auto& lines = Debugger().Lines();
        for (size_t i = start_; i < lines.size(); ++i) count += lines[i].Text.find(text) != std::string::npos;
        return count;
    }
    int Total() const { return static_cast<int>(Debugger().Lines().size() - start_); }
    std::string Last() const { return Total() > 0 ? Debugger().Lines().back().Text : std::string(); }

private:
    size_t start_;
};

// The class names of a list's elements, in order: actions, or the values of a Push.
inline std::vector<std::string> ClassNames(const tSWFItems& list) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < list.Count(); ++i) names.emplace_back(list.Item(i)->ClassName());
    return names;
}

}  // namespace swf::testing
