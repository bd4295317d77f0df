// swfinfo details of the shape, morph shape, display-list, control, sound and video
// tags: each writer adds a "fields" object with the tag's ids, counts and formats.
#pragma once

#include "swf/core/F_Base.h"
#include "tools/swfinfo/MovieInfo.h"

namespace swftools {

// Each writer takes the tag, the entry whose "fields" key it sets, and options its definition
// leaves unread; the tag must already be of the class the writer casts to, because As is an
// unchecked static_cast.
void ShapeDetails(const swf::tTag& tag, Report& entry, const InfoOptions& options);
void MorphShapeDetails(const swf::tTag& tag, Report& entry, const InfoOptions& options);
void PlaceObjectDetails(const swf::tTag& tag, Report& entry, const InfoOptions& options);
// PlaceObject2 reports only the optional parts its flags mark as present.
void PlaceObject2Details(const swf::tTag& tag, Report& entry, const InfoOptions& options);
void RemoveObjectDetails(const swf::tTag& tag, Report& entry, const InfoOptions& options);
void RemoveObject2Details(const swf::tTag& tag, Report& entry, const InfoOptions& options);
void BackgroundColorDetails(const swf::tTag& tag, Report& entry, const InfoOptions& options);
void FrameLabelDetails(const swf::tTag& tag, Report& entry, const InfoOptions& options);
void SpriteDetails(const swf::tTag& tag, Report& entry, const InfoOptions& options);
void ExportAssetsDetails(const swf::tTag& tag, Report& entry, const InfoOptions& options);
void ImportAssetsDetails(const swf::tTag& tag, Report& entry, const InfoOptions& options);
void ProtectDetails(const swf::tTag& tag, Report& entry, const InfoOptions& options);
// The three sound-format writers report format, rate, size, type and sample count; StartSound
// instead reports the sound id, syncStop, loops and envelope points.
void DefineSoundDetails(const swf::tTag& tag, Report& entry, const InfoOptions& options);
void StartSoundDetails(const swf::tTag& tag, Report& entry, const InfoOptions& options);
void SoundStreamHeadDetails(const swf::tTag& tag, Report& entry, const InfoOptions& options);
// The block, protect and video-frame writers report payload sizes in bytes, not payload contents.
void SoundStreamBlockDetails(const swf::tTag& tag, Report& entry, const InfoOptions& options);
void VideoStreamDetails(const swf::tTag& tag, Report& entry, const InfoOptions& options);
void VideoFrameDetails(const swf::tTag& tag, Report& entry, const InfoOptions& options);

}  // namespace swftools
