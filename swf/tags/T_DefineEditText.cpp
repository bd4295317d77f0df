/*
 * Reads and writes DefineEditText: the character id, bounds, sixteen flag bits, then the optional
 * font, colour, maximum length and layout fields, the variable name and the initial text. The
 * initial text and the colour exist as owned items only while their flags are set, so having the
 * item is the flag. On write, the text, colour, max-length and font bits come from the values and
 * not from the stored flags, so a field that is zero or empty is left out.
 */
#include "swf/tags/T_DefineEditText.h"

#include "swf/tags/I_BitFields.h"

namespace swf {

namespace {

// The colour is created in this style and is also told to use alpha before each read and write.
constexpr uint8_t kAlphaStyle = 3;

}  // namespace

tDefineEditTextTag::tDefineEditTextTag(tSWF* owner, uint8_t style)
    : tText(owner, style),
      bounds_(std::make_unique<tRectItem>(owner, style)),
      variableName_(std::make_unique<t0TrmStringItem>(owner, style)) {}

// An existing text is kept when the value is true again, so a repeated true does not lose its
// content.
void tDefineEditTextTag::SetHasText(bool value) {
    if (!value) {
        initialText_.reset();
    } else if (!initialText_) {
        initialText_ = std::make_unique<t0TrmStringItem>(Owner(), ItemStyle());
    }
}

void tDefineEditTextTag::SetHasTextColor(bool value) {
    if (!value) {
        textColor_.reset();
    } else if (!textColor_) {
        textColor_ = std::make_unique<tColorItem>(Owner(), kAlphaStyle);
    }
}

bool tDefineEditTextTag::ReadFlags(tSWFStream& stream) {
    // The HasText and HasTextColor bits are not stored as flags; they create or free the items at
    // once.
    SetHasText(stream.Bit());
    wordWrap_ = ReadFlag(stream);
    multiline_ = ReadFlag(stream);
    password_ = ReadFlag(stream);
    readOnly_ = ReadFlag(stream);
    SetHasTextColor(stream.Bit());
    hasMaxLength_ = ReadFlag(stream);
    hasFont_ = ReadFlag(stream);
    // The reserved bit between HasFont and AutoSize is kept, so WriteFlags writes it back
    // unchanged.
    if (!ReadReservedField(this, stream, reserved1_, 1)) return false;
    autoSize_ = ReadFlag(stream);
    hasLayout_ = ReadFlag(stream);
    noSelect_ = ReadFlag(stream);
    border_ = ReadFlag(stream);
    if (!ReadReservedField(this, stream, reserved2_, 1)) return false;
    html_ = ReadFlag(stream);
    useOutlines_ = ReadFlag(stream);
    return stream.IsOK();
}

bool tDefineEditTextTag::Read(tSWFStream& stream) {
    uint16_t id = 0;
    if (!stream.ReadU16(id)) return false;
    SetCharacterId(id);
    if (!bounds_->Read(stream) || !ReadFlags(stream)) return false;
    // Read uses the flag as read, while Write decides from fontId_ being non-zero.
    if (hasFont_) {
        stream.ReadU16(fontId_);
        stream.ReadU16(fontHeight_);
    }
    if (textColor_) {
        textColor_->SetHasAlpha(true);
        if (!textColor_->Read(stream)) return false;
    }
    if (hasMaxLength_) stream.ReadU16(maxLength_);
    if (hasLayout_) {
        stream.ReadU8(align_);
        for (uint16_t* field : {&leftMargin_, &rightMargin_, &indent_, &leading_}) stream.ReadU16(*field);
    }
    bool stringsRead = variableName_->Read(stream);
    // The text is read even when the name failed, but the result needs both to succeed.
    if (initialText_) stringsRead = initialText_->Read(stream) && stringsRead;
    // A failed or empty text drops the item, so HasText becomes false and Write leaves no text.
    if (!stringsRead || !HasWrittenText()) SetHasText(false);
    return stream.IsOK();
}

bool tDefineEditTextTag::WriteFlags(tSWFStream& stream) const {
    // A font id of 0 clears this bit even when hasFont_ is set, and the height is then not written
    // either.
    const bool hasFont = fontId_ != 0;
    // The order must match ReadFlags; e.g. an empty initial text makes the first bit 0.
    const uint8_t bits[16] = {HasWrittenText(), wordWrap_, multiline_, password_, readOnly_, textColor_ != nullptr,
                              maxLength_ != 0, hasFont, reserved1_, autoSize_, hasLayout_, noSelect_,
                              border_, reserved2_, html_, useOutlines_};
    bool ok = true;
    // Once a bit fails, the later bits are not written.
    for (uint8_t bit : bits) ok = ok && stream.WriteBit(bit != 0);
    return ok;
}

bool tDefineEditTextTag::Write(tSWFStream& stream) {
    if (!stream.WriteU16(CharacterId()) || !bounds_->Write(stream) || !WriteFlags(stream)) return false;
    if (fontId_ != 0) {
        stream.WriteU16(fontId_);
        stream.WriteU16(fontHeight_);
    }
    if (textColor_) {
        textColor_->SetHasAlpha(true);
        if (!textColor_->Write(stream)) return false;
    }
    // The length is written only when it is non-zero, matching the bit WriteFlags derived;
    // hasMaxLength_ plays no part here.
    if (maxLength_ != 0) stream.WriteU16(maxLength_);
    if (hasLayout_) {
        stream.WriteU8(align_);
        for (uint16_t field : {leftMargin_, rightMargin_, indent_, leading_}) stream.WriteU16(field);
    }
    if (!variableName_->Write(stream)) return false;
    // HasWrittenText is true only when initialText_ is non-null, so the dereference here has an
    // item.
    if (HasWrittenText() && !initialText_->Write(stream)) return false;
    return stream.IsOK();
}

void tDefineEditTextTag::CopyFieldsTo(tSWFObject& copy) const {
    tText::CopyFieldsTo(copy);
    auto& tag = static_cast<tDefineEditTextTag&>(copy);
    bounds_->MakeCopy(copy.Owner(), bounds_->ItemStyle(), tag.bounds_);
    tag.wordWrap_ = wordWrap_;
    tag.multiline_ = multiline_;
    tag.password_ = password_;
    tag.readOnly_ = readOnly_;
    tag.hasMaxLength_ = hasMaxLength_;
    tag.hasFont_ = hasFont_;
    tag.reserved1_ = reserved1_;
    tag.autoSize_ = autoSize_;
    tag.hasLayout_ = hasLayout_;
    tag.noSelect_ = noSelect_;
    tag.border_ = border_;
    tag.reserved2_ = reserved2_;
    tag.html_ = html_;
    tag.useOutlines_ = useOutlines_;
    tag.fontId_ = fontId_;
    tag.fontHeight_ = fontHeight_;
    // The optional items go through CopyPart because they may be absent.
    CopyPart(textColor_.get(), tag.textColor_, copy.Owner());
    tag.maxLength_ = maxLength_;
    tag.align_ = align_;
    tag.leftMargin_ = leftMargin_;
    tag.rightMargin_ = rightMargin_;
    tag.indent_ = indent_;
    tag.leading_ = leading_;
    variableName_->MakeCopy(copy.Owner(), variableName_->ItemStyle(), tag.variableName_);
    CopyPart(initialText_.get(), tag.initialText_, copy.Owner());
}

}  // namespace swf
