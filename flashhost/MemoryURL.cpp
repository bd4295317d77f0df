/*
 * Builds and recognizes in-memory paths. MemoryPath writes one with backslashes, and
 * ParseMemoryURL turns either separator into "/" before it looks for the marker, then takes the
 * decimal id and the text after it. SameURL compares two URLs through that parser, and JoinBase
 * resolves a relative reference using one separator throughout.
 */
#include "flashhost/MemoryURL.h"

#include <algorithm>
#include <charconv>

namespace memoryurl {

namespace {

std::string WithSeparators(std::string text, char separator) {
    // Only '/' and '\\' are rewritten; every other character, including a separator that is
    // already `separator`, stays as it is.
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '/' || c == '\\'; }, separator);
    return text;
}

std::optional<int32_t> DecimalId(std::string_view text) {
    // The digit check comes first because from_chars would accept a leading '-' and turn "-5" into
    // an id.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int32_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // A run of digits above INT32_MAX, such as "2147483648", makes from_chars report
    // result_out_of_range, so no id is returned.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return id;
}

}  // namespace

std::string MemoryPath(int32_t id) {
    return "Z:\\FromMemory\\" + std::string(kMarker) + "\\" + std::to_string(id) + "\\" + std::string(kMovieFileName);
}

// Without its last character the marker can never be found in this URL, so ParseMemoryURL gives
// nothing for it.
std::string ResetURL() { return "file://" + std::string(kMarker.substr(0, kMarker.size() - 1)); }

std::optional<TMemoryURL> ParseMemoryURL(std::string_view url) {
    const std::string text = WithSeparators(std::string(url), '/');
    const size_t marker = text.find(kMarker);
    if (marker == std::string::npos) return std::nullopt;
    // One past the character after the marker. Example: ".../<marker>/7/a.swf" leaves rest
    // "7/a.swf", giving id 7 and relative part "a.swf".
    const size_t afterSeparator = marker + kMarker.size() + 1;
    // The size test runs first, so a marker at the very end of the text never indexes past it.
    if (afterSeparator >= text.size() || text[afterSeparator - 1] != '/') return std::nullopt;
    const std::string_view rest = std::string_view(text).substr(afterSeparator);
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::optional<int32_t> id = DecimalId(rest.substr(0, slash));
    if (!id) return std::nullopt;
    // "7/" gives an empty relative part.
    return TMemoryURL{*id, std::string(rest.substr(slash + 1))};
}

bool SameURL(std::string_view a, std::string_view b) {
    const std::optional<TMemoryURL> first = ParseMemoryURL(a), second = ParseMemoryURL(b);
    if (first.has_value() != second.has_value()) return false;
    // Two parsed URLs compare as structs; two unparsed URLs compare by their exact text.
    return first ? *first == *second : a == b;
}

std::string JoinBase(std::string_view base, std::string_view currentDirectory, std::string_view relative,
                     char separator) {
    // Example: base "C:/a", relative "b/c.swf", separator '\\' gives "C:\\a\\b\\c.swf".
    std::string joined(base.empty() ? currentDirectory : base);
    joined += separator;
    joined += relative;
    return WithSeparators(std::move(joined), separator);
}

}  // namespace memoryurl
