/*
 * Detail writers for bitmap, font, text and button tags. Each casts the tag with As to the class
 * it expects and sets entry["fields"] to an object of ids, sizes, flags and counts. None of them
 * reads the options. Each relies on being handed a tag of the class it casts to. Numeric flags are
 * turned into JSON booleans by comparing them with zero.
 */
#include "tools/swfinfo/CharacterDetails.h"

#include "swf/tags/T_DefineBits.h"
#include "swf/tags/T_DefineBitsJPEG3.h"
#include "swf/tags/T_DefineBitsLossLess.h"
#include "swf/tags/T_DefineButton.h"
#include "swf/tags/T_DefineButtonCxform.h"
#include "swf/tags/T_DefineButtonSound.h"
#include "swf/tags/T_DefineEditText.h"
#include "swf/tags/T_DefineFont.h"
#include "swf/tags/T_DefineFont2.h"
#include "swf/tags/T_DefineFontInfo.h"
#include "swf/tags/T_DefineText.h"
#include "swf/tags/T_JPEGTables.h"
#include "tools/swfinfo/TagDetails.h"

namespace swftools {

namespace {

// Adds up the Count of each record that ItemAs yields as tTextRecordType0Item; any other record
// adds nothing. Two such records of 3 and 5 give 8.
int32_t GlyphCount(const swf::tTextRecordsItem& records) {
    int32_t glyphs = 0;
    for (int32_t i = 0; i < records.Count(); ++i) {
        if (const auto* part = records.ItemAs<swf::tTextRecordType0Item>(i)) glyphs += part->Count();
    }
    return glyphs;
}

}  // namespace

void JPEGTablesDetails(const swf::tTag& tag, Report& entry, const InfoOptions&) {
    // jpegBytes is the size of the stored JPEG table data.
    entry["fields"] = {{"jpegBytes", As<swf::tJPEGTablesTag>(tag).JPEGData().StoredData().Size()}};
}

void JPEGPictureDetails(const swf::tTag& tag, Report& entry, const InfoOptions&) {
    // The id is read through tDefinePicture. The JPEG bytes come from tDefineBitsTag when the tag
    // is one; otherwise the tag is taken as tDefineBitsJPEG2Tag.
    const auto& picture = As<swf::tDefinePicture>(tag);
    const auto* bits = dynamic_cast<const swf::tDefineBitsTag*>(&tag);
    const uint32_t bytes = bits != nullptr ? bits->JPEGData().StoredData().Size()
                                           : As<swf::tDefineBitsJPEG2Tag>(tag).JPEGData().StoredData().Size();
    entry["fields"] = {{"characterId", picture.CharacterId()}, {"jpegBytes", bytes}};
}

void JPEG3Details(const swf::tTag& tag, Report& entry, const InfoOptions&) {
    const auto& jpeg = As<swf::tDefineBitsJPEG3Tag>(tag);
    // The JPEG and alpha data sizes are reported separately, each as stored.
    entry["fields"] = {{"characterId", jpeg.CharacterId()},
                       {"jpegBytes", jpeg.JPEGData().StoredData().Size()},
                       {"alphaBytes", jpeg.AlphaData().StoredData().Size()}};
}

void LosslessDetails(const swf::tTag& tag, Report& entry, const InfoOptions&) {
    const auto& bitmap = As<swf::tBitsLossLessTag>(tag);
    const swf::tBitsLossLessItem& image = bitmap.BitsLossLess();
    // "inflated" is true when the zlib bitmap data is not held compressed.
    entry["fields"] = {{"characterId", bitmap.CharacterId()},
                       {"format", image.BitmapFormat()},
                       {"width", image.BitmapWidth()},
                       {"height", image.BitmapHeight()},
                       {"colorTableSize", image.BitmapColorTableSize()},
                       {"inflated", !image.ZlibBitmapData().Compressed()}};
}

void FontDetails(const swf::tTag& tag, Report& entry, const InfoOptions&) {
    const auto& font = As<swf::tDefineFontTag>(tag);
    // The glyph count is the number of entries in the glyph shape table.
    entry["fields"] = {{"fontId", font.FontId()}, {"glyphs", font.GlyphShapeTable().Count()}};
}

void Font2Details(const swf::tTag& tag, Report& entry, const InfoOptions&) {
    const auto& font = As<swf::tDefineFont2Tag>(tag);
    entry["fields"] = {{"fontId", font.FontId()},
                       {"name", font.FontName().AsString()},
                       {"glyphs", font.GlyphShapeTable().Count()},
                       {"wideCodes", font.CodeTable().WideCodes()},
                       {"languageCode", font.LanguageCode()},
                       {"hasLayout", font.HasLayout()},
                       {"kerningPairs", font.HasLayout() ? font.KerningTable()->Count() : 0}};
}

void FontInfoDetails(const swf::tTag& tag, Report& entry, const InfoOptions&) {
    const auto& info = As<swf::tFontInfoTag>(tag);
    entry["fields"] = {{"fontId", info.FontId()},
                       {"name", info.FontName().AsString()},
                       {"codes", info.CodeTable().GlyphCount()},
                       {"wideCodes", info.WideCodes() != 0}};
}

void TextDetails(const swf::tTag& tag, Report& entry, const InfoOptions&) {
    const auto& text = As<swf::tTextTag>(tag);
    entry["fields"] = {{"characterId", text.CharacterId()},
                       {"parts", text.TextRecords().Count()},
                       {"glyphs", GlyphCount(text.TextRecords())}};
}

void EditTextDetails(const swf::tTag& tag, Report& entry, const InfoOptions&) {
    const auto& edit = As<swf::tDefineEditTextTag>(tag);
    // The HTML value becomes a boolean, and "hasText" comes straight from HasText.
    entry["fields"] = {{"characterId", edit.CharacterId()},
                       {"fontId", edit.FontId()},
                       {"variableName", edit.VariableName().AsString()},
                       {"hasText", edit.HasText()},
                       {"html", edit.HTML() != 0}};
}

void ButtonDetails(const swf::tTag& tag, Report& entry, const InfoOptions&) {
    const auto& button = As<swf::tDefineButtonTag>(tag);
    // "records" and "actions" are the sizes of the character list and the action list.
    entry["fields"] = {{"buttonId", button.ButtonId()},
                       {"records", button.Characters().Count()},
                       {"actions", button.Actions().Count()}};
}

void Button2Details(const swf::tTag& tag, Report& entry, const InfoOptions&) {
    const auto& button = As<swf::tDefineButton2Tag>(tag);
    // TrackAsMenu becomes a boolean; "condActions" counts the conditional action entries.
    entry["fields"] = {{"buttonId", button.ButtonId()},
                       {"trackAsMenu", button.TrackAsMenu() != 0},
                       {"records", button.Characters().Count()},
                       {"condActions", button.CondActions().Count()}};
}

void ButtonSoundDetails(const swf::tTag& tag, Report& entry, const InfoOptions&) {
    const auto& sound = As<swf::tDefineButtonSoundTag>(tag);
    Report ids = Report::array();
    // One sound id per state, in order from state 0 up to kStateCount - 1, stored as a JSON array.
    for (int32_t state = 0; state < swf::tDefineButtonSoundTag::kStateCount; ++state) ids.push_back(sound.SoundId(state));
    entry["fields"] = {{"buttonId", sound.ButtonId()}, {"soundIds", std::move(ids)}};
}

void ButtonCxformDetails(const swf::tTag& tag, Report& entry, const InfoOptions&) {
    // Only the button id is reported for this tag.
    entry["fields"] = {{"buttonId", As<swf::tDefineButtonCXFormTag>(tag).ButtonId()}};
}

}  // namespace swftools
