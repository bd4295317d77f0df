#include "tools/swfinfo/TagDetails.h"

#include <map>
#include <string_view>

#include "tools/swfinfo/ShapeSoundDetails.h"
#include "swf/tags/T_DoAction.h"
#include "tools/swfinfo/ActionDetails.h"
#include "tools/swfinfo/CharacterDetails.h"

namespace swftools {

namespace {

using DetailWriter = void (*)(const swf::tTag& tag, Report& entry, const InfoOptions& options);

template <class Tag>
void ActionsOf(const swf::tTag& tag, Report& entry, const InfoOptions& options) {
    if (options.actions) entry["actions"] = DescribeActions(static_cast<const Tag&>(tag).Actions());
}

// One line per tag class that reports more than its framing, keyed by class name.
const std::map<std::string_view, DetailWriter>& DetailWriters() {
    static const std::map<std::string_view, DetailWriter> writers = {
        {"tDefineShapeTag", &ShapeDetails},
        {"tDefineShape2Tag", &ShapeDetails},
        {"tDefineShape3Tag", &ShapeDetails},
        {"tDefineMorphShapeTag", &MorphShapeDetails},
        {"tPlaceObjectTag", &PlaceObjectDetails},
        {"tPlaceObject2Tag", &PlaceObject2Details},
        {"tReMoveObjectTag", &RemoveObjectDetails},
        {"tReMoveObject2Tag", &RemoveObject2Details},
        {"tSetBackGroundColorTag", &BackgroundColorDetails},
        {"tFrameLabelTag", &FrameLabelDetails},
        {"tDefineSpriteTag", &SpriteDetails},
        {"tExportAssetsTag", &ExportAssetsDetails},
        {"tImportAssetsTag", &ImportAssetsDetails},
        {"tProtectTag", &ProtectDetails},
        {"tDefineSoundTag", &DefineSoundDetails},
        {"tStartSoundTag", &StartSoundDetails},
        {"tSoundStreamHeadTag", &SoundStreamHeadDetails},
        {"tSoundStreamHead2Tag", &SoundStreamHeadDetails},
        {"tSoundStreamBlockTag", &SoundStreamBlockDetails},
        {"tDefineVideoStreamTag", &VideoStreamDetails},
        {"tVideoFrameTag", &VideoFrameDetails},
        {swf::tDoActionTag::kClassName, &ActionsOf<swf::tDoActionTag>},
        {swf::tDoInitActionsTag::kClassName, &ActionsOf<swf::tDoInitActionsTag>},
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
