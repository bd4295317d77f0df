// In-memory URLs over arbitrary text. The input's lines are two URLs and a relative part;
// an id is derived from the whole input. Checked: what parses has the layout
// "<marker>/<decimal id>/<relative part>" at its end; SameURL is reflexive and symmetric;
// a path made by MemoryPath, and a relative part joined to its folder, parse back to their parts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "flashhost/MemoryURL.h"

namespace {

using memoryurl::TMemoryURL;

void Require(bool condition) {
    if (!condition) std::abort();
}

std::string_view NextLine(std::string_view& text) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
}

std::string WithSlashes(std::string_view text) {
    std::string slashed(text);
    for (char& c : slashed)
        if (c == '\\') c = '/';
    return slashed;
}

// The parse result read back from the end of the URL.
void RequireLayout(std::string_view url, const TMemoryURL& parsed) {
    const std::string text = WithSlashes(url);
    const std::string tail = "/" + std::to_string(parsed.Id) + "/" + parsed.RelativePart;
    Require(parsed.Id >= 0 && text.size() >= tail.size());
    size_t idEnd = text.size() - parsed.RelativePart.size() - 1;
    size_t idStart = idEnd;
    while (idStart > 0 && text[idStart - 1] >= '0' && text[idStart - 1] <= '9') --idStart;
    Require(idStart < idEnd && text[idEnd] == '/');
    Require(std::strtoll(text.substr(idStart, idEnd - idStart).c_str(), nullptr, 10) == parsed.Id);
    Require(idStart >= memoryurl::kMarker.size() + 1 && text[idStart - 1] == '/');
    Require(text.compare(idStart - 1 - memoryurl::kMarker.size(), memoryurl::kMarker.size(), memoryurl::kMarker) == 0);
}

uint32_t Fnv1a(const uint8_t* data, size_t size) {
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
    return hash;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view a = NextLine(input), b = NextLine(input), relative = NextLine(input);

    for (std::string_view url : {a, b})
        if (const auto parsed = memoryurl::ParseMemoryURL(url)) RequireLayout(url, *parsed);
    Require(memoryurl::SameURL(a, a));
    Require(memoryurl::SameURL(a, b) == memoryurl::SameURL(b, a));

    // The content manager hands out ids from 1 upwards.
    const int32_t id = static_cast<int32_t>(Fnv1a(data, size) & 0x7FFFFFFF);
    const std::string path = memoryurl::MemoryPath(id);
    Require(memoryurl::ParseMemoryURL(path) == (TMemoryURL{id, std::string(memoryurl::kMovieFileName)}));

    const std::string folder = path.substr(0, path.rfind('\\'));
    const TMemoryURL expected{id, WithSlashes(relative)};
    for (char separator : {'/', '\\'}) {
        const std::string joined = memoryurl::JoinBase(folder, "C:\\cwd", relative, separator);
        Require(joined.find(separator == '/' ? '\\' : '/') == std::string::npos);
        Require(memoryurl::ParseMemoryURL(joined) == expected);
        Require(memoryurl::JoinBase("", folder, relative, separator) == joined);
        Require(memoryurl::SameURL(joined, WithSlashes(folder) + "/" + std::string(relative)));
    }
    return 0;
}
