#include "tools/swfinfo/TagDetails.h"

#include <map>
#include <string_view>

#include "tools/swfinfo/CharacterDetails.h"

namespace swftools {

namespace {

using DetailWriter = void (*)(const swf::tTag& tag, Report& entry, const InfoOptions& options);

// One line per tag class that reports more than its framing, keyed by class name.
const std::map<std::string_view, DetailWriter>& DetailWriters() {
    static const std::map<std::string_view, DetailWriter> writers = {
        {"tJPEGTablesTag", JPEGTablesDetails},
        {"tDefineBitsTag", JPEGPictureDetails},
        {"tDefineBitsJPEG2Tag", JPEGPictureDetails},
        {"tDefineBitsJPEG3Tag", JPEG3Details},
        {"tDefineBitsLossLessTag", LosslessDetails},
        {"tDefineBitsLossLess2Tag", LosslessDetails},
        {"tDefineFontTag", FontDetails},
        {"tDefineFont2Tag", Font2Details},
        {"tDefineFontInfoTag", FontInfoDetails},
        {"tDefineFontInfo2Tag", FontInfoDetails},
        {"tDefineTextTag", TextDetails},
        {"tDefineText2Tag", TextDetails},
        {"tDefineEditTextTag", EditTextDetails},
        {"tDefineButtonTag", ButtonDetails},
        {"tDefineButton2Tag", Button2Details},
        {"tDefineButtonSoundTag", ButtonSoundDetails},
        {"tDefineButtonCXFormTag", ButtonCxformDetails},
    };
    return writers;
}

}  // namespace

void AddTagDetails(const swf::tTag& tag, Report& entry, const InfoOptions& options) {
    const auto& writers = DetailWriters();
    const auto found = writers.find(tag.ClassName());
    if (found != writers.end()) found->second(tag, entry, options);
}

}  // namespace swftools
