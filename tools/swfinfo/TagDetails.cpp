#include "tools/swfinfo/TagDetails.h"

#include <map>
#include <string_view>

namespace swftools {

namespace {

using DetailWriter = void (*)(const swf::tTag& tag, Report& entry, const InfoOptions& options);

// One line per tag class that reports more than its framing, keyed by class name.
const std::map<std::string_view, DetailWriter>& DetailWriters() {
    static const std::map<std::string_view, DetailWriter> writers = {};
    return writers;
}

}  // namespace

void AddTagDetails(const swf::tTag& tag, Report& entry, const InfoOptions& options) {
    const auto& writers = DetailWriters();
    const auto found = writers.find(tag.ClassName());
    if (found != writers.end()) found->second(tag, entry, options);
}

}  // namespace swftools
