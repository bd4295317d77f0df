/*
 * Reads and writes DefineFontInfo and DefineFontInfo2 with one body: id, name, three reserved
 * bits, five flags, then fields added by the subclass through ReadExtra and WriteExtra, then the
 * code table. The code table's width is set from the wide-codes flag just before it is read or
 * written. On read, the code table takes whatever remains of the body.
 */
#include "swf/tags/T_DefineFontInfo.h"

#include "swf/core/F_Debugger.h"
#include "swf/tags/I_BitFields.h"
#include "swf/tags/I_RestDump.h"

namespace swf {

namespace {

// Width of the reserved field that precedes the five flags.
constexpr uint32_t kReservedBits = 3;

}  // namespace

tFontInfoTag::tFontInfoTag(tSWF* owner, uint8_t style)
    : tTag(owner, style),
      fontName_(std::make_unique<tPascalStringItem>(owner, style)),
      codeTable_(std::make_unique<tFontCodeTableItem>(owner, style)) {}

// Old files often carry garbage in the reserved bits, so they only rate a Message.
bool tFontInfoTag::ReadCommon(tSWFStream& stream) {
    stream.ReadU16(fontId_);
    if (!fontName_->Read(stream)) return false;
    const uint32_t reserved = stream.UB(kReservedBits);
    // Nonzero reserved bits are logged but not kept; Write always emits zeros.
    if (reserved != 0) Debugger().Log(this, ecReservedNotZero, lkMessage, static_cast<int32_t>(reserved));
    // Flag order matches the write loop.
    for (uint8_t* flag : {&shiftJIS_, &ansi_, &italic_, &bold_, &wideCodes_}) *flag = ReadFlag(stream);
    return stream.IsOK();
}

bool tFontInfoTag::Read(tSWFStream& stream) {
    if (!ReadCommon(stream) || !ReadExtra(stream)) return false;
    // Set after ReadExtra, so the width follows the flag just read.
    codeTable_->SetWideCodes(wideCodes_ != 0);
    return ReadRestInto(stream, *codeTable_);
}

bool tFontInfoTag::Write(tSWFStream& stream) {
    stream.WriteU16(fontId_);
    if (!fontName_->Write(stream)) return false;
    stream.WriteUB(0, kReservedBits);
    for (uint8_t flag : {shiftJIS_, ansi_, italic_, bold_, wideCodes_}) stream.WriteBit(flag != 0);
    if (!WriteExtra(stream)) return false;
    // Set again because SetWideCodes may have changed the flag since the read.
    codeTable_->SetWideCodes(wideCodes_ != 0);
    return codeTable_->Write(stream);
}

void tFontInfoTag::CopyFieldsTo(tSWFObject& copy) const {
    tTag::CopyFieldsTo(copy);
    auto& tag = static_cast<tFontInfoTag&>(copy);
    tag.fontId_ = fontId_;
    fontName_->MakeCopy(copy.Owner(), fontName_->ItemStyle(), tag.fontName_);
    tag.shiftJIS_ = shiftJIS_;
    tag.ansi_ = ansi_;
    tag.italic_ = italic_;
    tag.bold_ = bold_;
    tag.wideCodes_ = wideCodes_;
    codeTable_->MakeCopy(copy.Owner(), codeTable_->ItemStyle(), tag.codeTable_);
}

void tDefineFontInfo2Tag::CopyFieldsTo(tSWFObject& copy) const {
    tFontInfoTag::CopyFieldsTo(copy);
    static_cast<tDefineFontInfo2Tag&>(copy).languageCode_ = languageCode_;
}

}  // namespace swf
