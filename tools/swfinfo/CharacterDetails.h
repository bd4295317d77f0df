// swfinfo details of the bitmap, font, text and button tags: each writer adds a
// "fields" object with the tag's ids, formats and counts.
#pragma once

#include "swf/core/F_Base.h"
#include "tools/swfinfo/MovieInfo.h"

namespace swftools {

void JPEGTablesDetails(const swf::tTag& tag, Report& entry, const InfoOptions& options);
void JPEGPictureDetails(const swf::tTag& tag, Report& entry, const InfoOptions& options);
void JPEG3Details(const swf::tTag& tag, Report& entry, const InfoOptions& options);
void LosslessDetails(const swf::tTag& tag, Report& entry, const InfoOptions& options);
void FontDetails(const swf::tTag& tag, Report& entry, const InfoOptions& options);
void Font2Details(const swf::tTag& tag, Report& entry, const InfoOptions& options);
void FontInfoDetails(const swf::tTag& tag, Report& entry, const InfoOptions& options);
void TextDetails(const swf::tTag& tag, Report& entry, const InfoOptions& options);
void EditTextDetails(const swf::tTag& tag, Report& entry, const InfoOptions& options);
void ButtonDetails(const swf::tTag& tag, Report& entry, const InfoOptions& options);
void Button2Details(const swf::tTag& tag, Report& entry, const InfoOptions& options);
void ButtonSoundDetails(const swf::tTag& tag, Report& entry, const InfoOptions& options);
void ButtonCxformDetails(const swf::tTag& tag, Report& entry, const InfoOptions& options);

}  // namespace swftools
