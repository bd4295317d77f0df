// The player's answers to its movie: the commands "quit", "exec" and "shellopen", and the
// external resources it asks for by a relative path. The path rules live in
// player/core/MoviePaths; this is the part that reaches the file system and the shell.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "player/core/MoviePaths.h"

namespace player {

// Opens a file through the shell ("open", no parameters, no working folder, shown normally).
using TShellOpenFunction = std::function<void(HWND owner, const std::string& path)>;
void ShellOpenFile(HWND owner, const std::string& path);

// What a path names on disk, by its attributes.
TPathKind ProbeFilePath(const std::string& path);

// Wide text in the system's 8-bit code page, only when the conversion loses nothing.
std::optional<std::string> NarrowToSystemCodePage(const std::wstring& text);

// The whole content of a file, opened read-only without sharing restrictions; false (and
// `bytes` empty) when it cannot be read whole.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

class TMovieCommands {
public:
    // `exeFolder` ends with a separator.
    explicit TMovieCommands(std::string exeFolder, TShellOpenFunction shellOpen = ShellOpenFile);

    // A command from the movie, for the player window `owner`. Names are compared exactly;
    // "quit" asks the window to close, unknown commands do nothing.
    void FSCommand(HWND owner, const std::wstring& command, const std::wstring& args) const;

    // Fills `stream` with the resource's bytes, or leaves it empty when the player does not
    // provide it (a refused path looks exactly like a missing file).
    void LoadExternalResource(const std::string& url, std::vector<uint8_t>& stream) const;

private:
    std::string exeFolder_;
    TShellOpenFunction shellOpen_;
};

}  // namespace player
