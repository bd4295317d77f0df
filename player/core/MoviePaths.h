// Which files a movie may reach through its commands and resource requests.
//
// A movie is untrusted content: "exec" may run only programs of the "fscommand" folder beside
// the executable, external resources come only from the executable's folder, and "shellopen"
// never opens a file that runs code when opened. Paths use Windows rules ("\" and "/" both
// separate, case does not matter); nothing here touches the file system except through the
// probe the caller passes in.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace player {

enum class TPathKind { Missing, RegularFile, Folder };
// Tells what a path names on disk.
using TPathProbe = std::function<TPathKind(const std::string& path)>;

// Collapses "." and ".." and repeated separators and joins with "\". Only absolute paths
// ("X:\..." or "\\server\share\...") are accepted. Empty when the path climbs above its root
// or has a part that Windows would rename (trailing dots or spaces, like "..." or "a. ").
std::optional<std::string> CanonicalPath(const std::string& path);

// True when `path` lies strictly inside `folder` (both canonical), comparing without regard to
// ASCII case and only on a separator boundary, so "C:\app\fscommand2" is not inside
// "C:\app\fscommand".
bool IsInsideFolder(const std::string& path, const std::string& folder);

// "exec": the program to run for the movie's argument, or nothing. `exeFolder` ends with a
// separator. Leading ".", "\" and "/" are dropped from the argument; the rest must stay
// inside `exeFolder`fscommand\ once canonical, contain no ":", and name a regular file.
std::optional<std::string> ResolveExecCommand(const std::string& exeFolder, const std::string& argument,
                                              const TPathProbe& probe);

// "shellopen": the document to open (the argument unchanged), or nothing when its extension is
// one that runs code, it has a ":" beyond a drive prefix, or it names no regular file.
std::optional<std::string> ResolveShellOpenCommand(const std::string& argument, const TPathProbe& probe);

// True when "shellopen" may open a file of this name (the extension rules alone).
bool ShellOpenAllowed(const std::string& path);

// An external resource the movie asks for by a path relative to the executable: the file to
// serve, or nothing when the path is absolute, has a ":", leaves `exeFolder` once canonical,
// or names no regular file.
std::optional<std::string> ResolveExternalResource(const std::string& exeFolder, const std::string& relativePath,
                                                   const TPathProbe& probe);

// Wide text from the runtime as 8-bit text in the system's code page, only when nothing is
// lost: `narrow` converts (empty when it cannot), `widen` converts back, and the result must
// give back the original. Text with a NUL inside is refused too, since the system would read
// the path only up to it.
using TNarrowFunction = std::function<std::optional<std::string>(const std::wstring&)>;
using TWidenFunction = std::function<std::wstring(const std::string&)>;
std::optional<std::string> NarrowLosslessly(const std::wstring& text, const TNarrowFunction& narrow,
                                            const TWidenFunction& widen);

}  // namespace player
