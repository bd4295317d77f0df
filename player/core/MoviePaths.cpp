#include "player/core/MoviePaths.h"

#include <array>
#include <string_view>
#include <vector>

namespace player {

namespace {

// Extensions of files that run code when the shell opens them.
constexpr std::array<std::string_view, 14> kRefusedShellOpenExtensions = {
    ".exe", ".com", ".bat", ".cmd", ".pif", ".scr", ".lnk",
    ".vbs", ".vbe", ".js",  ".jse", ".wsf", ".wsh", ".hta"};

constexpr char kRunFolderName[] = "fscommand";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool HasDrivePrefix(std::string_view path) { return path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':'; }

// Splits on both separators, keeping empty parts (callers decide what they mean).
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || IsSeparator(path[i])) {
            parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// Windows drops trailing dots and spaces from names, so "..." or "tool.exe." would not mean
// what a textual check sees; such parts are refused rather than guessed at.
bool IsPlainName(std::string_view part) {
    return !part.empty() && part.back() != '.' && part.back() != ' ' && part.find(':') == std::string_view::npos;
}

// The root of an absolute path ("X:" or "\\server\share") and where its folders start.
std::optional<std::pair<std::string, size_t>> SplitRoot(std::string_view path) {
    if (HasDrivePrefix(path)) {
        if (path.size() < 3 || !IsSeparator(path[2])) return std::nullopt;  // "X:name" is drive-relative
        return std::make_pair(std::string(path.substr(0, 2)), size_t{3});
    }
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        const std::vector<std::string_view> parts = SplitPath(path.substr(2));
        if (parts.size() < 2 || !IsPlainName(parts[0]) || !IsPlainName(parts[1]) || parts[0] == "?") return std::nullopt;
        const size_t end = 2 + parts[0].size() + 1 + parts[1].size();
        return std::make_pair("\\\\" + std::string(parts[0]) + "\\" + std::string(parts[1]), end);
    }
    return std::nullopt;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

std::optional<std::string> IfRegularFile(std::optional<std::string> path, const TPathProbe& probe) {
    if (!path || probe(*path) != TPathKind::RegularFile) return std::nullopt;
    return path;
}

// The name of the file the system opens for `path`: it resolves "." and ".." and drops
// trailing dots and spaces before it looks at the extension, so "setup.exe\." and
// "setup.exe\x\.." open setup.exe. Nothing when no name is left to judge.
std::optional<std::string_view> OpenedName(std::string_view path) {
    if (HasDrivePrefix(path)) path.remove_prefix(2);
    std::vector<std::string_view> names;
    for (std::string_view part : SplitPath(path)) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!names.empty()) names.pop_back();  // above what is written: a folder, not the name
            continue;
        }
        while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.remove_suffix(1);
        if (part.empty()) return std::nullopt;  // "..." or ". ": not a name the system keeps
        names.push_back(part);
    }
    if (names.empty()) return std::nullopt;
    return names.back();
}

}  // namespace

std::optional<std::string> CanonicalPath(const std::string& path) {
    if (path.find('\0') != std::string::npos) return std::nullopt;
    auto root = SplitRoot(path);
    if (!root) return std::nullopt;
    std::vector<std::string_view> folders;
    const std::string_view rest = std::string_view(path).substr(std::min(root->second, path.size()));
    for (std::string_view part : SplitPath(rest)) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (folders.empty()) return std::nullopt;
            folders.pop_back();
            continue;
        }
        if (!IsPlainName(part)) return std::nullopt;
        folders.push_back(part);
    }
    std::string canonical = std::move(root->first);
    for (std::string_view folder : folders) {
        canonical += '\\';
        canonical += folder;
    }
    return canonical;
}

bool IsInsideFolder(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() + 1 && path[folder.size()] == '\\' &&
           EqualsIgnoringAsciiCase(std::string_view(path).substr(0, folder.size()), folder);
}

std::optional<std::string> ResolveExecCommand(const std::string& exeFolder, const std::string& argument,
                                              const TPathProbe& probe) {
    const size_t start = argument.find_first_not_of(".\\/");
    if (start == std::string::npos) return std::nullopt;
    const std::string stripped = argument.substr(start);
    if (stripped.find(':') != std::string::npos) return std::nullopt;
    const auto runFolder = CanonicalPath(exeFolder + kRunFolderName);
    const auto program = CanonicalPath(exeFolder + kRunFolderName + "\\" + stripped);
    if (!runFolder || !program || !IsInsideFolder(*program, *runFolder)) return std::nullopt;
    return IfRegularFile(program, probe);
}

bool ShellOpenAllowed(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    // A ":" beyond the drive prefix names a stream of a file, whose extension is not the file's.
    if (path.find(':', HasDrivePrefix(path) ? 2 : 0) != std::string::npos) return false;
    const std::optional<std::string_view> name = OpenedName(path);
    if (!name) return false;
    const size_t dot = name->rfind('.');
    if (dot == std::string_view::npos) return true;
    const std::string_view extension = name->substr(dot);
    for (std::string_view refused : kRefusedShellOpenExtensions)
        if (EqualsIgnoringAsciiCase(extension, refused)) return false;
    return true;
}

std::optional<std::string> ResolveShellOpenCommand(const std::string& argument, const TPathProbe& probe) {
    if (!ShellOpenAllowed(argument)) return std::nullopt;
    return IfRegularFile(argument, probe);
}

std::optional<std::string> ResolveExternalResource(const std::string& exeFolder, const std::string& relativePath,
                                                   const TPathProbe& probe) {
    if (relativePath.find(':') != std::string::npos) return std::nullopt;
    if (relativePath.size() >= 2 && IsSeparator(relativePath[0]) && IsSeparator(relativePath[1])) return std::nullopt;
    const auto folder = CanonicalPath(exeFolder);
    const auto resource = CanonicalPath(exeFolder + relativePath);
    if (!folder || !resource || !IsInsideFolder(*resource, *folder)) return std::nullopt;
    return IfRegularFile(resource, probe);
}

std::optional<std::string> NarrowLosslessly(const std::wstring& text, const TNarrowFunction& narrow,
                                            const TWidenFunction& widen) {
    if (text.find(L'\0') != std::wstring::npos) return std::nullopt;
    std::optional<std::string> narrowed = narrow(text);
    if (!narrowed || narrowed->find('\0') != std::string::npos || widen(*narrowed) != text) return std::nullopt;
    return narrowed;
}

}  // namespace player
