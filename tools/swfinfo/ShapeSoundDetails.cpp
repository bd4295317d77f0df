/*
 * Turns parsed SWF tags of the shape, morph shape, display-list, label, sprite, asset, protect,
 * sound and video kinds into a "fields" object on their swfinfo Report entry. Each writer casts
 * the generic tag with As to its concrete class, reads ids, bounds, counts and stored byte sizes,
 * and assigns one finished Report to entry["fields"], replacing any value already there. The two
 * sound-format writers start from the shared SoundFormat object and add their own keys. The
 * InfoOptions argument is unnamed and unread in every writer, so all of them keep one common
 * signature.
 */
#include "tools/swfinfo/ShapeSoundDetails.h"

#include <string>

#include "swf/tags/T_DefineMorphShape.h"
#include "swf/tags/T_DefineShape.h"
#include "swf/tags/T_DefineSound.h"
#include "swf/tags/T_DefineSprite.h"
#include "swf/tags/T_DefineVideoStream.h"
#include "swf/tags/T_ExportAssets.h"
#include "swf/tags/T_FrameLabel.h"
#include "swf/tags/T_ImportAssets.h"
#include "swf/tags/T_PlaceObject.h"
#include "swf/tags/T_PlaceObject2.h"
#include "swf/tags/T_Protect.h"
#include "swf/tags/T_RemoveObject.h"
#include "swf/tags/T_RemoveObject2.h"
#include "swf/tags/T_SetBackgroundColor.h"
#include "swf/tags/T_SoundStreamBlock.h"
#include "swf/tags/T_SoundStreamHead.h"
#include "swf/tags/T_StartSound.h"
#include "swf/tags/T_VideoFrame.h"
#include "tools/common/MovieFields.h"
#include "tools/swfinfo/TagDetails.h"

namespace swftools {

namespace {

// Builds the five sound-parameter keys shared by DefineSound and SoundStreamHead, so both report
// format, rate, size, type and sampleCount under the same names.
Report SoundFormat(const swf::tSoundParametersItem& parameters) {
    return {{"format", parameters.SoundFormat()},
            {"rate", parameters.SoundRate()},
            {"size", parameters.SoundSize()},
            {"type", parameters.SoundType()},
            {"sampleCount", parameters.SampleCount()}};
}

}  // namespace

// Style and record figures are counts of the lists in Shapes(), not their contents, so two shapes
// with equal counts report identically.
void ShapeDetails(const swf::tTag& tag, Report& entry, const InfoOptions&) {
    const auto& shape = As<swf::tShapeTag>(tag);
    entry["fields"] = {{"shapeId", shape.ShapeId()},
                       {"bounds", RectFields(shape.ShapeBounds())},
                       {"fillStyles", shape.Shapes().FillStyles().Count()},
                       {"lineStyles", shape.Shapes().LineStyles().Count()},
                       {"records", shape.Shapes().Shape().Count()}};
}

// Start and end edge lists are counted separately, so a morph whose two shapes differ in record
// count shows it as startRecords and endRecords.
void MorphShapeDetails(const swf::tTag& tag, Report& entry, const InfoOptions&) {
    const auto& morph = As<swf::tDefineMorphShapeTag>(tag);
    entry["fields"] = {{"characterId", morph.CharacterId()},
                       {"startBounds", RectFields(morph.StartBounds())},
                       {"endBounds", RectFields(morph.EndBounds())},
                       {"fillStyles", morph.MorphFillStyles().Count()},
                       {"lineStyles", morph.MorphLineStyles().Count()},
                       {"startRecords", morph.StartEdges().Count()},
                       {"endRecords", morph.EndEdges().Count()}};
}

// The colour transform is reported only as a presence flag, never as its values.
void PlaceObjectDetails(const swf::tTag& tag, Report& entry, const InfoOptions&) {
    const auto& place = As<swf::tPlaceObjectTag>(tag);
    entry["fields"] = {{"characterId", place.CharacterId()},
                       {"depth", place.Depth()},
                       {"colorTransform", place.HasColorTransform()}};
}

// Only depth and move are always present; every other key appears only when its Has flag is set,
// so a tag that just moves depth 3 yields {depth: 3, move: true}.
void PlaceObject2Details(const swf::tTag& tag, Report& entry, const InfoOptions&) {
    const auto& place = As<swf::tPlaceObject2Tag>(tag);
    Report fields = {{"depth", place.Depth()}, {"move", place.Move() != 0}};
    if (place.HasCharacter()) fields["characterId"] = place.CharacterId();
    if (place.HasName()) fields["name"] = place.Name()->AsString();
    if (place.HasClipDepth()) fields["clipDepth"] = place.ClipDepth();
    // ClipActions() is dereferenced only under HasClipActions, and only its record count is
    // reported.
    if (place.HasClipActions()) fields["clipActions"] = place.ClipActions()->Records().Count();
    entry["fields"] = std::move(fields);
}

// Unlike RemoveObject2 below, this form also carries the character id.
void RemoveObjectDetails(const swf::tTag& tag, Report& entry, const InfoOptions&) {
    const auto& remove = As<swf::tReMoveObjectTag>(tag);
    entry["fields"] = {{"characterId", remove.CharacterId()}, {"depth", remove.Depth()}};
}

void RemoveObject2Details(const swf::tTag& tag, Report& entry, const InfoOptions&) {
    entry["fields"] = {{"depth", As<swf::tReMoveObject2Tag>(tag).Depth()}};
}

void BackgroundColorDetails(const swf::tTag& tag, Report& entry, const InfoOptions&) {
    const swf::tColorItem& color = As<swf::tSetBackGroundColorTag>(tag).Color();
    // Formats the colour as uppercase #RRGGBB, e.g. Red 255, Green 128, Blue 0 gives "#FF8000".
    entry["fields"] = {{"color", Printed("#%02X%02X%02X", color.Red(), color.Green(), color.Blue())}};
}

void FrameLabelDetails(const swf::tTag& tag, Report& entry, const InfoOptions&) {
    const auto& label = As<swf::tFrameLabelTag>(tag);
    // namedAnchor is reported as a boolean beside the label text.
    entry["fields"] = {{"name", label.Name().AsString()}, {"namedAnchor", label.HasNamedAnchorFlag()}};
}

void SpriteDetails(const swf::tTag& tag, Report& entry, const InfoOptions&) {
    const auto& sprite = As<swf::tDefineSpriteTag>(tag);
    // frameCount and tags both come from the sprite's nested tag list.
    entry["fields"] = {{"spriteId", sprite.SpriteId()},
                       {"frameCount", sprite.Tags().FrameCount()},
                       {"tags", sprite.Tags().Count()}};
}

void ExportAssetsDetails(const swf::tTag& tag, Report& entry, const InfoOptions&) {
    entry["fields"] = {{"assets", As<swf::tExportAssetsTag>(tag).Assets().Count()}};
}

void ImportAssetsDetails(const swf::tTag& tag, Report& entry, const InfoOptions&) {
    const auto& import = As<swf::tImportAssetsTag>(tag);
    // Both asset writers report only how many assets are listed; import adds the source URL as a
    // string.
    entry["fields"] = {{"url", import.URL().AsString()}, {"assets", import.Assets().Count()}};
}

void ProtectDetails(const swf::tTag& tag, Report& entry, const InfoOptions&) {
    // Reports the size of the stored data, not the data itself.
    entry["fields"] = {{"dataBytes", As<swf::tProtectTag>(tag).Dump().StoredData().Size()}};
}

void DefineSoundDetails(const swf::tTag& tag, Report& entry, const InfoOptions&) {
    const auto& sound = As<swf::tDefineSoundTag>(tag);
    Report fields = SoundFormat(sound.AudioData().SoundParameters());
    fields["soundId"] = sound.SoundId();
    // The id and byte size are added after the shared format keys.
    fields["dataBytes"] = sound.AudioData().SoundData().StoredData().Size();
    entry["fields"] = std::move(fields);
}

void StartSoundDetails(const swf::tTag& tag, Report& entry, const InfoOptions&) {
    const auto& start = As<swf::tStartSoundTag>(tag);
    const swf::tSoundInfoItem& info = start.SoundInfo();
    const swf::tSoundEnvelopeRecordsItem* envelope = info.EnvelopeIfAny();
    // loops and envelopePoints fall back to 0 when the flag or envelope is absent, so 0 also means
    // "none".
    entry["fields"] = {{"soundId", start.SoundId()},
                       {"syncStop", info.SyncStop() != 0},
                       {"loops", info.HasLoops() ? info.LoopCount() : 0},
                       {"envelopePoints", envelope != nullptr ? envelope->Count() : 0}};
}

void SoundStreamHeadDetails(const swf::tTag& tag, Report& entry, const InfoOptions&) {
    const auto& head = As<swf::tDefineSoundStreamHeadTag>(tag);
    Report fields = SoundFormat(head.SoundParameters());
    // latencySeek is added only when the parameters carry it.
    if (head.SoundParameters().HasLatencySeek()) fields["latencySeek"] = head.SoundParameters().LatencySeek();
    entry["fields"] = std::move(fields);
}

void SoundStreamBlockDetails(const swf::tTag& tag, Report& entry, const InfoOptions&) {
    // Only the byte size of the block's stored sound data is reported.
    entry["fields"] = {{"dataBytes", As<swf::tSoundStreamBlockTag>(tag).SoundData().StoredData().Size()}};
}

void VideoStreamDetails(const swf::tTag& tag, Report& entry, const InfoOptions&) {
    const auto& video = As<swf::tDefineVideoStreamTag>(tag);
    // Reports the stream's declared size, frame count and codec id.
    entry["fields"] = {{"characterId", video.CharacterId()}, {"numFrames", video.NumFrames()},
                       {"width", video.Width()},             {"height", video.Height()},
                       {"codecId", video.CodecId()}};
}

void VideoFrameDetails(const swf::tTag& tag, Report& entry, const InfoOptions&) {
    const auto& frame = As<swf::tVideoFrameTag>(tag);
    // streamId ties the frame to its video stream; the payload is reported only by size.
    entry["fields"] = {{"streamId", frame.StreamId()},
                       {"frameNum", frame.FrameNum()},
                       {"dataBytes", frame.VideoData().StoredData().Size()}};
}

}  // namespace swftools
