// The tag list of a movie (and of each sprite): framing of every tag by its record
// header, the class each tag code is parsed by, raw storage of the tags the library
// has no class for, and the check of the declared frame count.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "swf/core/F_Lists.h"
#include "swf/core/I_Dumps.h"

namespace swf {

// Highest tag code with an entry in the tag-name table and the class table.
constexpr uint16_t kLastNamedTagCode = 64;

// The library's constant name of a tag code ("stagShowFrame"); empty for codes without one.
const char* TagName(uint16_t code);

class tEndTag : public tTag {
    SWF_CLASS(tEndTag)
public:
    using tTag::tTag;
};

class tShowFrameTag : public tTag {
    SWF_CLASS(tShowFrameTag)
public:
    using tTag::tTag;
};

// A tag kept as its raw body and written back byte for byte.
class tUnKnownTag : public tTag {
    SWF_CLASS(tUnKnownTag)
public:
    tUnKnownTag(tSWF* owner, uint8_t style) : tTag(owner, style), dump_(owner, style) {}

    tDumpItem& Dump() { return dump_; }
    const tDumpItem& Dump() const { return dump_; }

    bool Read(tSWFStream& body) override;
    bool Write(tSWFStream& body) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    tDumpItem dump_;
};

class tEnableDebuggerTag : public tUnKnownTag {
    SWF_CLASS(tEnableDebuggerTag)
public:
    using tUnKnownTag::tUnKnownTag;
};

class tEnableDebugger2Tag : public tUnKnownTag {
    SWF_CLASS(tEnableDebugger2Tag)
public:
    using tUnKnownTag::tUnKnownTag;
};

class tTagsItem : public tSWFItemsUnCountable {
    SWF_CLASS(tTagsItem)
public:
    tTagsItem(tSWF* owner, uint8_t style) : tSWFItemsUnCountable(owner, style, tTag::Class()) {}

    uint16_t FrameCount() const { return frameCount_; }
    void SetFrameCount(uint16_t count) { frameCount_ = count; }
    // A sprite's own list: only control tags get their classes, the rest stay raw.
    bool SpriteMode() const { return spriteMode_; }
    void SetSpriteMode(bool spriteMode) { spriteMode_ = spriteMode; }

    const tSWFClassRef& ClassForCode(uint16_t code) const;
    // Appends a new tag of the code's class and returns its index (-1 if it could not be made).
    int32_t AddTag(uint16_t code);
    tTag* Tag(int32_t index) const { return static_cast<tTag*>(Item(index)); }
    int32_t ShowFrameCount() const;

    // Called with each tag as the read makes it; a handler that takes the tag (leaves
    // the pointer empty) keeps it out of the list, so that a movie can be looked at one
    // tag at a time without holding them all. Not copied with the list.
    using tTagReadEvent = std::function<void(std::unique_ptr<tTag>& tag)>;
    void SetOnTagRead(tTagReadEvent handler) { onTagRead_ = std::move(handler); }

    bool IsTerminator(const tSWFItem& item) const override;
    // Frames the element by its record header; the class comes from the code, not from `itemClass`.
    bool ReadItem(tSWFStream& stream, std::unique_ptr<tSWFItem>& item, const tSWFClassRef& itemClass) override;
    bool ReadItemData(tSWFStream& body, tSWFItem& item) override;
    bool WriteItem(tSWFStream& stream, tSWFItem& item) override;
    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;
    void AppendRead(std::unique_ptr<tSWFItem> item) override;

private:
    void CheckFrameCount(int32_t counted);

    uint16_t frameCount_ = 0;
    int32_t showFramesRead_ = 0;  // ShowFrame tags created by the read in progress
    bool spriteMode_ = false;
    tTagReadEvent onTagRead_;
};

}  // namespace swf
