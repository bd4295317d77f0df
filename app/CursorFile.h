// The cursor block reaches the platform through a file beside the executable. A
// user's own file of that name is never replaced or deleted: the name is taken
// only when creating it exclusively succeeds, else the next unique name is tried.
#pragma once

#include <optional>
#include <string>

namespace app {

enum class TCreateResult { Created, Exists, Failed };

constexpr unsigned kCursorFileAttempts = 100;

// "temp.cur" for attempt 0, then "temp~1.cur", "temp~2.cur", ...
std::string CursorFileName(unsigned attempt);

// The path of the file `createExclusive(path)` created in `folder` (which ends with
// its separator); absent when every name exists or creation fails otherwise.
template <class CreateExclusive>
std::optional<std::string> CreateCursorFile(const std::string& folder, CreateExclusive&& createExclusive) {
    for (unsigned attempt = 0; attempt < kCursorFileAttempts; ++attempt) {
        std::string path = folder + CursorFileName(attempt);
        switch (createExclusive(path)) {
            case TCreateResult::Created: return path;
            case TCreateResult::Exists: continue;
            case TCreateResult::Failed: return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace app
