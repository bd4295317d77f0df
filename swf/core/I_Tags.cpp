#include "swf/core/I_Tags.h"

#include <typeinfo>

#include "swf/core/F_Debugger.h"

namespace swf {

namespace {

// Inside a sprite only the tags marked kBoth keep their class; the others stay raw.
constexpr bool kBoth = true;
constexpr bool kTopOnly = false;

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
    /*  2 */ {"stagDefineShape", &tUnKnownTag::Class, kTopOnly},
    /*  3 */ {"stagFreeCharacter", &tUnKnownTag::Class, kTopOnly},
    /*  4 */ {"stagPlaceObject", &tUnKnownTag::Class, kBoth},
    /*  5 */ {"stagRemoveObject", &tUnKnownTag::Class, kBoth},
    /*  6 */ {"stagDefineBits", &tUnKnownTag::Class, kTopOnly},
    /*  7 */ {"stagDefineButton", &tUnKnownTag::Class, kTopOnly},
    /*  8 */ {"stagJPEGTables", &tUnKnownTag::Class, kTopOnly},
    /*  9 */ {"stagSetBackgroundColor", &tUnKnownTag::Class, kTopOnly},
    /* 10 */ {"stagDefineFont", &tUnKnownTag::Class, kTopOnly},
    /* 11 */ {"stagDefineText", &tUnKnownTag::Class, kTopOnly},
    /* 12 */ {"stagDoAction", &tUnKnownTag::Class, kBoth},
    /* 13 */ {"stagDefineFontInfo", &tUnKnownTag::Class, kTopOnly},
    /* 14 */ {"stagDefineSound", &tUnKnownTag::Class, kTopOnly},
    /* 15 */ {"stagStartSound", &tUnKnownTag::Class, kBoth},
    /* 16 */ {"", &tUnKnownTag::Class, kTopOnly},
    /* 17 */ {"stagDefineButtonSound", &tUnKnownTag::Class, kTopOnly},
    /* 18 */ {"stagSoundStreamHead", &tUnKnownTag::Class, kBoth},
    /* 19 */ {"stagSoundStreamBlock", &tUnKnownTag::Class, kBoth},
    /* 20 */ {"stagDefineBitsLossless", &tUnKnownTag::Class, kTopOnly},
    /* 21 */ {"stagDefineBitsJPEG2", &tUnKnownTag::Class, kTopOnly},
    /* 22 */ {"stagDefineShape2", &tUnKnownTag::Class, kTopOnly},
    /* 23 */ {"stagDefineButtonCxform", &tUnKnownTag::Class, kTopOnly},
    /* 24 */ {"stagProtect", &tUnKnownTag::Class, kTopOnly},
    /* 25 */ {"stagPathsArePostScript", &tUnKnownTag::Class, kTopOnly},
    /* 26 */ {"stagPlaceObject2", &tUnKnownTag::Class, kBoth},
    /* 27 */ {"", &tUnKnownTag::Class, kTopOnly},
    /* 28 */ {"stagRemoveObject2", &tUnKnownTag::Class, kBoth},
    /* 29 */ {"stagSyncFrame", &tUnKnownTag::Class, kTopOnly},
    /* 30 */ {"", &tUnKnownTag::Class, kTopOnly},
    /* 31 */ {"stagFreeAll", &tUnKnownTag::Class, kTopOnly},
    /* 32 */ {"stagDefineShape3", &tUnKnownTag::Class, kTopOnly},
    /* 33 */ {"stagDefineText2", &tUnKnownTag::Class, kTopOnly},
    /* 34 */ {"stagDefineButton2", &tUnKnownTag::Class, kTopOnly},
    /* 35 */ {"stagDefineBitsJPEG3", &tUnKnownTag::Class, kTopOnly},
    /* 36 */ {"stagDefineBitsLossless2", &tUnKnownTag::Class, kTopOnly},
    /* 37 */ {"stagDefineEditText", &tUnKnownTag::Class, kTopOnly},
    /* 38 */ {"stagDefineVideo", &tUnKnownTag::Class, kTopOnly},
    /* 39 */ {"stagDefineSprite", &tUnKnownTag::Class, kTopOnly},
    /* 40 */ {"stagNameCharacter", &tUnKnownTag::Class, kTopOnly},
    /* 41 */ {"stagSerialNumber", &tUnKnownTag::Class, kTopOnly},
    /* 42 */ {"stagDefineTextFormat", &tUnKnownTag::Class, kTopOnly},
    /* 43 */ {"stagFrameLabel", &tUnKnownTag::Class, kBoth},
    /* 44 */ {"", &tUnKnownTag::Class, kTopOnly},
    /* 45 */ {"stagSoundStreamHead2", &tUnKnownTag::Class, kBoth},
    /* 46 */ {"stagDefineMorphShape", &tUnKnownTag::Class, kTopOnly},
    /* 47 */ {"stagFrameTag", &tUnKnownTag::Class, kTopOnly},
    /* 48 */ {"stagDefineFont2", &tUnKnownTag::Class, kTopOnly},
    /* 49 */ {"stagGenCommand", &tUnKnownTag::Class, kTopOnly},
    /* 50 */ {"stagDefineCommandObj", &tUnKnownTag::Class, kTopOnly},
    /* 51 */ {"stagCharacterSet", &tUnKnownTag::Class, kTopOnly},
    /* 52 */ {"stagFontRef", &tUnKnownTag::Class, kTopOnly},
    /* 53 */ {"", &tUnKnownTag::Class, kTopOnly},
    /* 54 */ {"", &tUnKnownTag::Class, kTopOnly},
    /* 55 */ {"", &tUnKnownTag::Class, kTopOnly},
    /* 56 */ {"stagExportAssets", &tUnKnownTag::Class, kTopOnly},
    /* 57 */ {"stagImportAssets", &tUnKnownTag::Class, kTopOnly},
    /* 58 */ {"stagEnableDebugger", &tEnableDebuggerTag::Class, kTopOnly},
    /* 59 */ {"stagDoInitActions", &tUnKnownTag::Class, kTopOnly},
    /* 60 */ {"stagDefineVideoStream", &tUnKnownTag::Class, kBoth},
    /* 61 */ {"stagVideoFrame", &tUnKnownTag::Class, kBoth},
    /* 62 */ {"stagDefineFontInfo2", &tUnKnownTag::Class, kTopOnly},
    /* 63 */ {"", &tUnKnownTag::Class, kTopOnly},
    /* 64 */ {"stagEnableDebugger2", &tEnableDebugger2Tag::Class, kTopOnly},
};

// Class tests compare exact classes: End, ShowFrame and the raw tag have no subclasses
// of their own (the debugger tags are known codes), and a type comparison is far
// cheaper than a cast for every tag of a large movie.
template <class T>
bool IsExactly(const tSWFItem& item) {
    return typeid(item) == typeid(T);
}

}  // namespace

const char* TagName(uint16_t code) { return code <= kLastNamedTagCode ? kTagCodes[code].Name : ""; }

bool tUnKnownTag::Read(tSWFStream& body) {
    const int32_t remaining = body.Remaining();
    dump_.SetDumpSize(remaining > 0 ? static_cast<uint32_t>(remaining) : 0);
    return dump_.Read(body);
}

bool tUnKnownTag::Write(tSWFStream& body) { return dump_.Write(body); }

void tUnKnownTag::CopyFieldsTo(tSWFObject& copy) const {
    tTag::CopyFieldsTo(copy);
    tDumpItem& dump = static_cast<tUnKnownTag&>(copy).dump_;
    dump.SetDumpSize(dump_.DumpSize());
    dump.SetData(&dump_.StoredData());
}

const tSWFClassRef& tTagsItem::ClassForCode(uint16_t code) const {
    if (code > kLastNamedTagCode) return tUnKnownTag::Class();
    const tTagCodeEntry& entry = kTagCodes[code];
    if (spriteMode_ && !entry.InSprite) return tUnKnownTag::Class();
    return entry.ClassOf();
}

int32_t tTagsItem::AddTag(uint16_t code) {
    std::unique_ptr<tSWFItem> item;
    if (!CreateItem(item, ClassForCode(code))) return -1;
    static_cast<tTag&>(*item).SetTagCode(code);
    Items().push_back(std::move(item));
    return Count() - 1;
}

int32_t tTagsItem::ShowFrameCount() const {
    int32_t count = 0;
    for (const auto& item : Items()) {
        if (IsExactly<tShowFrameTag>(*item)) ++count;
    }
    return count;
}

bool tTagsItem::IsTerminator(const tSWFItem& item) const { return IsExactly<tEndTag>(item); }

bool tTagsItem::ReadItem(tSWFStream& stream, std::unique_ptr<tSWFItem>& item, const tSWFClassRef&) {
    tSWFStream body;
    uint16_t code = 0;
    bool longForm = false;
    // A header that cannot be framed closes the list with an End tag of its own.
    const bool framed = stream.ReadTagHeader(code, longForm, body);
    const tSWFClassRef& tagClass = framed ? ClassForCode(code) : tEndTag::Class();
    if (!CreateItem(item, tagClass)) return false;
    if (&tagClass == &tShowFrameTag::Class()) ++showFramesRead_;
    auto& tag = static_cast<tTag&>(*item);
    if (framed) {
        tag.SetTagCode(code);
        tag.SetLongHeader(longForm);
    }
    return ReadItemData(body, tag);
}

bool tTagsItem::ReadItemData(tSWFStream& body, tSWFItem& item) {
    if (IsExactly<tUnKnownTag>(item)) Debugger().Log(this, ecUnknownTag, lkWarning, static_cast<tTag&>(item).TagCode());
    const bool ok = tSWFItemsUnCountable::ReadItemData(body, item);
    if (body.Remaining() > 0) Debugger().Log(&item, ecRestTooLarge, lkWarning, body.Remaining());
    return ok;
}

bool tTagsItem::WriteItem(tSWFStream& stream, tSWFItem& item) {
    auto* tag = dynamic_cast<tTag*>(&item);
    // Only ten bits of a record header hold the code.
    if (tag == nullptr || tag->TagCode() > 0x3FF) return false;
    tSWFStream body;
    return WriteItemData(body, *tag) && stream.WriteTagHeader(tag->TagCode(), tag->LongHeader(), &body);
}

bool tTagsItem::Read(tSWFStream& stream) {
    frameCount_ = stream.U16();
    showFramesRead_ = 0;
    const bool ok = tSWFItemsUnCountable::Read(stream);
    CheckFrameCount(showFramesRead_);
    return ok;
}

void tTagsItem::CheckFrameCount(int32_t counted) {
    if (counted > frameCount_) Debugger().Log(this, ecMoreFrames, lkError, counted - frameCount_);
    if (counted < frameCount_) Debugger().Log(this, ecFewerFrames, lkError, frameCount_ - counted);
    frameCount_ = static_cast<uint16_t>(counted > 0xFFFF ? 0xFFFF : counted);
}

bool tTagsItem::Write(tSWFStream& stream) {
    const int32_t frames = ShowFrameCount();
    if (frames > 0xFFFF) return false;  // the frame count field cannot hold them
    frameCount_ = static_cast<uint16_t>(frames);
    return stream.WriteU16(frameCount_) && tSWFItemsUnCountable::Write(stream);
}

void tTagsItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItemsUnCountable::CopyFieldsTo(copy);
    auto& list = static_cast<tTagsItem&>(copy);
    list.frameCount_ = frameCount_;
    list.spriteMode_ = spriteMode_;
}

}  // namespace swf
