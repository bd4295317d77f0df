/*
 * Maps each tag code to the class that parses it, frames every tag of a list by its record header,
 * and keeps tags without a class as raw bytes. Reading a list first takes the declared frame
 * count. Then ReadItem reads each header, creates the tag from ClassForCode and parses it from its
 * own body stream, and AppendRead passes it to the optional handler before storing it. An End tag,
 * or a header that cannot be framed, ends the list. After the read, the declared frame count is
 * checked against the ShowFrame tags made and replaced by that count; writing recomputes the count
 * from the tags.
 */
#include "swf/core/I_Tags.h"

#include <typeinfo>

#include "swf/core/F_ClassMemo.h"
#include "swf/core/F_Debugger.h"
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
#include "swf/tags/T_DefineMorphShape.h"
#include "swf/tags/T_DefineShape.h"
#include "swf/tags/T_DefineSound.h"
#include "swf/tags/T_DefineSprite.h"
#include "swf/tags/T_DefineText.h"
#include "swf/tags/T_DefineVideoStream.h"
#include "swf/tags/T_DoAction.h"
#include "swf/tags/T_ExportAssets.h"
#include "swf/tags/T_FrameLabel.h"
#include "swf/tags/T_ImportAssets.h"
#include "swf/tags/T_JPEGTables.h"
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

namespace swf {

namespace {

// Inside a sprite only the tags marked kBoth keep their class; the others stay raw.
constexpr bool kBoth = true;
constexpr bool kTopOnly = false;

// Name is what TagName returns, ClassOf yields the class a code is parsed by, and InSprite says
// whether that class is also used inside a sprite's list.
struct tTagCodeEntry {
    const char* Name;
    const tSWFClassRef& (*ClassOf)();
    bool InSprite;
};

// One line per tag code. Codes whose class the library does not have yet are
// held as tUnKnownTag; a tag class replaces exactly its own line.
constexpr tTagCodeEntry kTagCodes[kLastNamedTagCode + 1] = {
    /*  0 */ {"stagEnd", &tEndTag::Class, kBoth},
    /*  1 */ {"stagShowFrame", &tShowFrameTag::Class, kBoth},
    /*  2 */ {"stagDefineShape", &tDefineShapeTag::Class, kTopOnly},
    /*  3 */ {"stagFreeCharacter", &tUnKnownTag::Class, kTopOnly},
    /*  4 */ {"stagPlaceObject", &tPlaceObjectTag::Class, kBoth},
    /*  5 */ {"stagRemoveObject", &tReMoveObjectTag::Class, kBoth},
    /*  6 */ {"stagDefineBits", &tDefineBitsTag::Class, kTopOnly},
    /*  7 */ {"stagDefineButton", &tDefineButtonTag::Class, kTopOnly},
    /*  8 */ {"stagJPEGTables", &tJPEGTablesTag::Class, kTopOnly},
    /*  9 */ {"stagSetBackgroundColor", &tSetBackGroundColorTag::Class, kTopOnly},
    /* 10 */ {"stagDefineFont", &tDefineFontTag::Class, kTopOnly},
    /* 11 */ {"stagDefineText", &tDefineTextTag::Class, kTopOnly},
    /* 12 */ {"stagDoAction", &tDoActionTag::Class, kBoth},
    /* 13 */ {"stagDefineFontInfo", &tDefineFontInfoTag::Class, kTopOnly},
    /* 14 */ {"stagDefineSound", &tDefineSoundTag::Class, kTopOnly},
    /* 15 */ {"stagStartSound", &tStartSoundTag::Class, kBoth},
    /* 16 */ {"", &tUnKnownTag::Class, kTopOnly},
    /* 17 */ {"stagDefineButtonSound", &tDefineButtonSoundTag::Class, kTopOnly},
    /* 18 */ {"stagSoundStreamHead", &tSoundStreamHeadTag::Class, kBoth},
    /* 19 */ {"stagSoundStreamBlock", &tSoundStreamBlockTag::Class, kBoth},
    /* 20 */ {"stagDefineBitsLossless", &tDefineBitsLossLessTag::Class, kTopOnly},
    /* 21 */ {"stagDefineBitsJPEG2", &tDefineBitsJPEG2Tag::Class, kTopOnly},
    /* 22 */ {"stagDefineShape2", &tDefineShape2Tag::Class, kTopOnly},
    /* 23 */ {"stagDefineButtonCxform", &tDefineButtonCXFormTag::Class, kTopOnly},
    /* 24 */ {"stagProtect", &tProtectTag::Class, kTopOnly},
    /* 25 */ {"stagPathsArePostScript", &tUnKnownTag::Class, kTopOnly},
    /* 26 */ {"stagPlaceObject2", &tPlaceObject2Tag::Class, kBoth},
    /* 27 */ {"", &tUnKnownTag::Class, kTopOnly},
    /* 28 */ {"stagRemoveObject2", &tReMoveObject2Tag::Class, kBoth},
    /* 29 */ {"stagSyncFrame", &tUnKnownTag::Class, kTopOnly},
    /* 30 */ {"", &tUnKnownTag::Class, kTopOnly},
    /* 31 */ {"stagFreeAll", &tUnKnownTag::Class, kTopOnly},
    /* 32 */ {"stagDefineShape3", &tDefineShape3Tag::Class, kTopOnly},
    /* 33 */ {"stagDefineText2", &tDefineText2Tag::Class, kTopOnly},
    /* 34 */ {"stagDefineButton2", &tDefineButton2Tag::Class, kTopOnly},
    /* 35 */ {"stagDefineBitsJPEG3", &tDefineBitsJPEG3Tag::Class, kTopOnly},
    /* 36 */ {"stagDefineBitsLossless2", &tDefineBitsLossLess2Tag::Class, kTopOnly},
    /* 37 */ {"stagDefineEditText", &tDefineEditTextTag::Class, kTopOnly},
    /* 38 */ {"stagDefineVideo", &tUnKnownTag::Class, kTopOnly},
    /* 39 */ {"stagDefineSprite", &tDefineSpriteTag::Class, kTopOnly},
    /* 40 */ {"stagNameCharacter", &tUnKnownTag::Class, kTopOnly},
    /* 41 */ {"stagSerialNumber", &tUnKnownTag::Class, kTopOnly},
    /* 42 */ {"stagDefineTextFormat", &tUnKnownTag::Class, kTopOnly},
    /* 43 */ {"stagFrameLabel", &tFrameLabelTag::Class, kBoth},
    /* 44 */ {"", &tUnKnownTag::Class, kTopOnly},
    /* 45 */ {"stagSoundStreamHead2", &tSoundStreamHead2Tag::Class, kBoth},
    /* 46 */ {"stagDefineMorphShape", &tDefineMorphShapeTag::Class, kTopOnly},
    /* 47 */ {"stagFrameTag", &tUnKnownTag::Class, kTopOnly},
    /* 48 */ {"stagDefineFont2", &tDefineFont2Tag::Class, kTopOnly},
    /* 49 */ {"stagGenCommand", &tUnKnownTag::Class, kTopOnly},
    /* 50 */ {"stagDefineCommandObj", &tUnKnownTag::Class, kTopOnly},
    /* 51 */ {"stagCharacterSet", &tUnKnownTag::Class, kTopOnly},
    /* 52 */ {"stagFontRef", &tUnKnownTag::Class, kTopOnly},
    /* 53 */ {"", &tUnKnownTag::Class, kTopOnly},
    /* 54 */ {"", &tUnKnownTag::Class, kTopOnly},
    /* 55 */ {"", &tUnKnownTag::Class, kTopOnly},
    /* 56 */ {"stagExportAssets", &tExportAssetsTag::Class, kTopOnly},
    /* 57 */ {"stagImportAssets", &tImportAssetsTag::Class, kTopOnly},
    /* 58 */ {"stagEnableDebugger", &tEnableDebuggerTag::Class, kTopOnly},
    /* 59 */ {"stagDoInitActions", &tDoInitActionsTag::Class, kTopOnly},
    /* 60 */ {"stagDefineVideoStream", &tDefineVideoStreamTag::Class, kBoth},
    /* 61 */ {"stagVideoFrame", &tVideoFrameTag::Class, kBoth},
    /* 62 */ {"stagDefineFontInfo2", &tDefineFontInfo2Tag::Class, kTopOnly},
    /* 63 */ {"", &tUnKnownTag::Class, kTopOnly},
    /* 64 */ {"stagEnableDebugger2", &tEnableDebugger2Tag::Class, kTopOnly},
};

}  // namespace

// Codes past the table, such as 100, give an empty name, as do the unnamed codes inside it.
const char* TagName(uint16_t code) { return code <= kLastNamedTagCode ? kTagCodes[code].Name : ""; }

// The whole remaining body goes into the dump, so Write puts it back unchanged.
bool tUnKnownTag::Read(tSWFStream& body) {
    return ReadRestInto(body, dump_);
}

bool tUnKnownTag::Write(tSWFStream& body) { return dump_.Write(body); }

// The copy gets the dump's size and its stored bytes.
void tUnKnownTag::CopyFieldsTo(tSWFObject& copy) const {
    tTag::CopyFieldsTo(copy);
    tDumpItem& dump = static_cast<tUnKnownTag&>(copy).dump_;
    dump.SetDumpSize(dump_.DumpSize());
    dump.SetData(&dump_.StoredData());
}

// Codes past the table are raw, and so are codes marked kTopOnly in sprite mode: code 2 gives
// tDefineShapeTag at top level but tUnKnownTag in a sprite, while code 1 gives tShowFrameTag in
// both.
const tSWFClassRef& tTagsItem::ClassForCode(uint16_t code) const {
    if (code > kLastNamedTagCode) return tUnKnownTag::Class();
    const tTagCodeEntry& entry = kTagCodes[code];
    if (spriteMode_ && !entry.InSprite) return tUnKnownTag::Class();
    return entry.ClassOf();
}

// The code is set on the new tag because one class can serve many codes, tUnKnownTag above all, so
// the class alone does not fix the code that is written back.
int32_t tTagsItem::AddTag(uint16_t code) {
    std::unique_ptr<tSWFItem> item;
    if (!CreateItem(item, ClassForCode(code))) return -1;
    static_cast<tTag&>(*item).SetTagCode(code);
    Items().push_back(std::move(item));
    return Count() - 1;
}

// Every element the read makes is a tag: ReadItem makes them from the codes' classes.
void tTagsItem::AppendRead(std::unique_ptr<tSWFItem> item) {
    // From here on the list holds tTag pointers; a handler that moves the pointer out leaves it
    // empty, and then nothing is stored.
    std::unique_ptr<tTag> tag(static_cast<tTag*>(item.release()));
    if (onTagRead_) onTagRead_(tag);
    if (tag) Items().push_back(std::move(tag));
}

// Counts only tags whose class is exactly tShowFrameTag, not subclasses of it.
int32_t tTagsItem::ShowFrameCount() const {
    int32_t count = 0;
    for (const auto& item : Items()) {
        if (IsExactly<tShowFrameTag>(*item)) ++count;
    }
    return count;
}

bool tTagsItem::IsTerminator(const tSWFItem& item) const { return IsExactly<tEndTag>(item); }

// ReadTagHeader puts the tag's own bytes into body, so each tag is parsed only from its body and
// cannot read into the next one.
bool tTagsItem::ReadItem(tSWFStream& stream, std::unique_ptr<tSWFItem>& item, const tSWFClassRef&) {
    tSWFStream body;
    uint16_t code = 0;
    bool longForm = false;
    // A header that cannot be framed closes the list with an End tag of its own.
    const bool framed = stream.ReadTagHeader(code, longForm, body);
    // An unframed header yields an End tag, which IsTerminator then takes as the end of the list.
    const tSWFClassRef& tagClass = framed ? ClassForCode(code) : tEndTag::Class();
    if (!CreateItem(item, tagClass)) return false;
    // Compared by class identity, so only tags created as tShowFrameTag count toward
    // showFramesRead_; this includes sprite lists, since code 1 is kBoth.
    if (&tagClass == &tShowFrameTag::Class()) ++showFramesRead_;
    auto& tag = static_cast<tTag&>(*item);
    // The End tag made for an unframed header keeps its default code and header form.
    if (framed) {
        tag.SetTagCode(code);
        tag.SetLongHeader(longForm);
    }
    return ReadItemData(body, tag);
}

bool tTagsItem::ReadItemData(tSWFStream& body, tSWFItem& item) {
    // IsExactly means the EnableDebugger subclasses of tUnKnownTag get no such warning.
    if (IsExactly<tUnKnownTag>(item)) Debugger().Log(this, ecUnknownTag, lkWarning, static_cast<tTag&>(item).TagCode());
    const bool ok = tSWFItemsUnCountable::ReadItemData(body, item);
    // Bytes the parser leaves in the body are reported, but they do not make the read fail.
    if (body.Remaining() > 0) Debugger().Log(&item, ecRestTooLarge, lkWarning, body.Remaining());
    return ok;
}

bool tTagsItem::WriteItem(tSWFStream& stream, tSWFItem& item) {
    // Elements that are not tags cannot be written, and this fails the list write.
    if (!IsA<tTag>(item)) return false;
    auto& tag = static_cast<tTag&>(item);
    // Only ten bits of a record header hold the code.
    if (tag.TagCode() > 0x3FF) return false;
    tSWFStream body;
    // The body is written into its own stream first because WriteTagHeader is given it together
    // with the code and header form.
    return WriteItemData(body, tag) && stream.WriteTagHeader(tag.TagCode(), tag.LongHeader(), &body);
}

bool tTagsItem::Read(tSWFStream& stream) {
    // The declared frame count precedes the tags, so it is read before them.
    frameCount_ = stream.U16();
    showFramesRead_ = 0;
    const bool ok = tSWFItemsUnCountable::Read(stream);
    // This runs even when the tag read failed, so the check covers whatever was read.
    CheckFrameCount(showFramesRead_);
    return ok;
}

void tTagsItem::CheckFrameCount(int32_t counted) {
    // Example: declared 10 and counted 12 logs ecMoreFrames with 2 and sets the count to 12;
    // counts above 65535 are stored as 65535.
    if (counted > frameCount_) Debugger().Log(this, ecMoreFrames, lkError, counted - frameCount_);
    if (counted < frameCount_) Debugger().Log(this, ecFewerFrames, lkError, frameCount_ - counted);
    frameCount_ = static_cast<uint16_t>(counted > 0xFFFF ? 0xFFFF : counted);
}

bool tTagsItem::Write(tSWFStream& stream) {
    // The count written comes from the tags and replaces any value given through SetFrameCount.
    const int32_t frames = ShowFrameCount();
    if (frames > 0xFFFF) return false;  // the frame count field cannot hold them
    frameCount_ = static_cast<uint16_t>(frames);
    return stream.WriteU16(frameCount_) && tSWFItemsUnCountable::Write(stream);
}

void tTagsItem::CopyFieldsTo(tSWFObject& copy) const {
    // The read handler and the ShowFrame count of the last read are not copied.
    tSWFItemsUnCountable::CopyFieldsTo(copy);
    auto& list = static_cast<tTagsItem&>(copy);
    list.frameCount_ = frameCount_;
    list.spriteMode_ = spriteMode_;
}

}  // namespace swf
