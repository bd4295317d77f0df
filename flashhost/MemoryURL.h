// In-memory URLs: invented paths under which the content manager serves movies and resources
// held only in memory. A path names a marker, a decimal id and a file name; resources a movie
// loaded from such a path refers to relatively arrive with the same id and their own relative
// part. Portable: no system calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace memoryurl {

// Sits in every in-memory path; no disk has a folder of this name.
inline constexpr std::string_view kMarker = "46A10F369771449587DE913EFC0A258C";
inline constexpr std::string_view kMovieFileName = "E4ED7C01D28A43418DBF2CB92CC35E56.swf";

// "Z:\FromMemory\<marker>\<id>\<movie file name>".
std::string MemoryPath(int32_t id);

// The marker less its last character behind "file://": setting a movie to it makes the runtime
// drop its current movie, and it never parses as an in-memory URL.
std::string ResetURL();

struct TMemoryURL {
    int32_t Id = 0;
    std::string RelativePart;  // everything after the id's separator
    bool operator==(const TMemoryURL&) const = default;
};

// The id and relative part of an in-memory URL, with "\" and "/" alike as separators; nothing
// for any other URL, including one whose id is not a decimal number that fits 32 bits.
std::optional<TMemoryURL> ParseMemoryURL(std::string_view url);

// In-memory URLs match on id and relative part, whatever their separators; others match on
// their exact text; an in-memory URL never matches another URL.
bool SameURL(std::string_view a, std::string_view b);

// `base` (the current directory when empty) joined to `relative` with `separator`, every "/"
// and "\" of the result written as `separator`.
std::string JoinBase(std::string_view base, std::string_view currentDirectory, std::string_view relative,
                     char separator);

}  // namespace memoryurl
