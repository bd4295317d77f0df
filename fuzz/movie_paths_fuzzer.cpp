// The movie-command path policies over arbitrary text. The input's lines are the executable's
// folder and the movie's argument; a fake probe answers from the input's first byte. Checked:
// canonical paths are stable and hold no ":" beyond a drive prefix; whatever "exec" or an
// external resource accepts is canonical and lies inside its folder (on a folder boundary,
// ignoring case); "shellopen" accepts only what still may be opened once "." and ".." resolve.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "player/core/MoviePaths.h"

namespace {

using player::TPathKind;

void Require(bool condition) {
    if (!condition) std::abort();
}

std::string NextLine(std::string_view& text) {
    const size_t end = text.find('\n');
    const std::string line(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
}

bool HasColonBeyondDrive(const std::string& path) {
    const bool drive = path.size() >= 2 && path[1] == ':' &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    return path.find(':', drive ? 2 : 0) != std::string::npos;
}

std::vector<std::string> LowerParts(const std::string& path) {
    std::vector<std::string> parts(1);
    for (char c : path) {
        if (c == '\\') parts.emplace_back();
        else parts.back() += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return parts;
}

// Strictly below `folder`, part by part.
bool Below(const std::string& path, const std::string& folder) {
    const std::vector<std::string> inner = LowerParts(path), outer = LowerParts(folder);
    if (inner.size() <= outer.size()) return false;
    for (size_t i = 0; i < outer.size(); ++i)
        if (inner[i] != outer[i]) return false;
    return !inner.back().empty();
}

// Stable once canonical ("C:\" gives the bare drive "C:", so a separator is added back).
void RequireCanonical(const std::string& path) {
    Require(player::CanonicalPath(path + "\\") == path);
    Require(!HasColonBeyondDrive(path) && path.find('/') == std::string::npos);
}

void RequireAcceptedInside(const std::optional<std::string>& accepted, const std::optional<std::string>& folder,
                           const std::string& probed, TPathKind answer) {
    if (!accepted) return;
    Require(answer == TPathKind::RegularFile && *accepted == probed && folder.has_value());
    RequireCanonical(*accepted);
    Require(Below(*accepted, *folder) && player::IsInsideFolder(*accepted, *folder));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const TPathKind answer = static_cast<TPathKind>(data[0] % 3);
    std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string exeFolder = NextLine(input);
    if (exeFolder.empty() || (exeFolder.back() != '\\' && exeFolder.back() != '/')) exeFolder += '\\';
    const std::string argument = NextLine(input);

    std::string probed;
    const player::TPathProbe probe = [&](const std::string& path) {
        probed = path;
        return answer;
    };

    const auto folder = player::CanonicalPath(exeFolder), canonicalArgument = player::CanonicalPath(argument);
    for (const auto& canonical : {folder, canonicalArgument})
        if (canonical) RequireCanonical(*canonical);
    if (folder && canonicalArgument)
        Require(player::IsInsideFolder(*canonicalArgument, *folder) == Below(*canonicalArgument, *folder));

    RequireAcceptedInside(player::ResolveExecCommand(exeFolder, argument, probe),
                          player::CanonicalPath(exeFolder + "fscommand"), probed, answer);
    RequireAcceptedInside(player::ResolveExternalResource(exeFolder, argument, probe), folder, probed, answer);

    if (const auto opened = player::ResolveShellOpenCommand(argument, probe)) {
        Require(answer == TPathKind::RegularFile && *opened == argument && probed == argument);
        Require(!HasColonBeyondDrive(*opened) && player::ShellOpenAllowed(*opened));
        // The system opens the resolved path: its name must pass the same rules.
        if (canonicalArgument) Require(player::ShellOpenAllowed(*canonicalArgument));
    }
    return 0;
}
