// DefineEditText: a dynamic or input text field. Presence flags are derived from
// the values on write: a field at its neutral value is left out.
#pragma once

#include <cstdint>
#include <memory>

#include "swf/core/I_Records.h"
#include "swf/core/I_Strings.h"
#include "swf/tags/T_DefineText.h"

namespace swf {

// Always owns its bounds and variable name, and owns the initial text and colour only while they
// are present; the plain flags are bytes where any non-zero value counts as set.
class tDefineEditTextTag : public tText {
    SWF_CLASS(tDefineEditTextTag)
public:
    tDefineEditTextTag(tSWF* owner, uint8_t style);

    tRectItem& Bounds() const { return *bounds_; }

    // Presence is the item itself, so this is true even for an empty string, which Write still
    // leaves out.
    bool HasText() const { return initialText_ != nullptr; }
    // True creates an empty initial text, false frees it.
    void SetHasText(bool value);
    // This is null while HasText is false.
    t0TrmStringItem* InitialText() const { return initialText_.get(); }
    bool HasTextColor() const { return textColor_ != nullptr; }
    // True creates the colour (with alpha), false frees it.
    void SetHasTextColor(bool value);
    // This is null while HasTextColor is false.
    tColorItem* TextColor() const { return textColor_.get(); }

    uint8_t WordWrap() const { return wordWrap_; }
    void SetWordWrap(uint8_t value) { wordWrap_ = value; }
    uint8_t Multiline() const { return multiline_; }
    void SetMultiline(uint8_t value) { multiline_ = value; }
    uint8_t Password() const { return password_; }
    void SetPassword(uint8_t value) { password_ = value; }
    uint8_t ReadOnly() const { return readOnly_; }
    void SetReadOnly(uint8_t value) { readOnly_ = value; }
    // Write ignores this flag and writes the maximum length only when MaxLength is non-zero.
    uint8_t HasMaxLength() const { return hasMaxLength_; }
    void SetHasMaxLength(uint8_t value) { hasMaxLength_ = value; }
    // Write ignores this flag and uses FontId() != 0 instead.
    uint8_t HasFont() const { return hasFont_; }
    void SetHasFont(uint8_t value) { hasFont_ = value; }
    uint8_t AutoSize() const { return autoSize_; }
    void SetAutoSize(uint8_t value) { autoSize_ = value; }
    // Unlike the other Has flags, this one is written as stored, and it gates both reading and
    // writing of the layout fields.
    uint8_t HasLayout() const { return hasLayout_; }
    void SetHasLayout(uint8_t value) { hasLayout_ = value; }
    uint8_t NoSelect() const { return noSelect_; }
    void SetNoSelect(uint8_t value) { noSelect_ = value; }
    uint8_t Border() const { return border_; }
    void SetBorder(uint8_t value) { border_ = value; }
    uint8_t HTML() const { return html_; }
    void SetHTML(uint8_t value) { html_ = value; }
    uint8_t UseOutlines() const { return useOutlines_; }
    void SetUseOutlines(uint8_t value) { useOutlines_ = value; }
    // The two reserved bits, in stream order.
    uint8_t Reserved1() const { return reserved1_; }
    void SetReserved1(uint8_t value) { reserved1_ = value; }
    uint8_t Reserved2() const { return reserved2_; }
    void SetReserved2(uint8_t value) { reserved2_ = value; }

    uint16_t FontId() const { return fontId_; }
    void SetFontId(uint16_t value) { fontId_ = value; }
    uint16_t FontHeight() const { return fontHeight_; }
    void SetFontHeight(uint16_t value) { fontHeight_ = value; }
    uint16_t MaxLength() const { return maxLength_; }
    void SetMaxLength(uint16_t value) { maxLength_ = value; }
    // The layout getters give 0 while HasLayout is clear.
    uint8_t Align() const { return hasLayout_ ? align_ : 0; }
    // The layout setters store their value even while HasLayout is clear; the value shows in the
    // getters once the flag is set.
    void SetAlign(uint8_t value) { align_ = value; }
    uint16_t LeftMargin() const { return hasLayout_ ? leftMargin_ : 0; }
    void SetLeftMargin(uint16_t value) { leftMargin_ = value; }
    uint16_t RightMargin() const { return hasLayout_ ? rightMargin_ : 0; }
    void SetRightMargin(uint16_t value) { rightMargin_ = value; }
    uint16_t Indent() const { return hasLayout_ ? indent_ : 0; }
    void SetIndent(uint16_t value) { indent_ = value; }
    uint16_t Leading() const { return hasLayout_ ? leading_ : 0; }
    void SetLeading(uint16_t value) { leading_ = value; }
    // The variable name is always owned, and it is read and written in every case.
    t0TrmStringItem& VariableName() const { return *variableName_; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    bool ReadFlags(tSWFStream& stream);
    bool WriteFlags(tSWFStream& stream) const;
    // True only for an existing text with characters; this, not HasText, sets the first flag bit
    // and decides whether the text is written.
    bool HasWrittenText() const { return initialText_ && initialText_->Text().Size() != 0; }

    std::unique_ptr<tRectItem> bounds_;
    // WriteFlags writes any non-zero byte here as a 1 bit.
    uint8_t wordWrap_ = 0, multiline_ = 0, password_ = 0, readOnly_ = 0;
    uint8_t hasMaxLength_ = 0, hasFont_ = 0, reserved1_ = 0, autoSize_ = 0, hasLayout_ = 0;
    uint8_t noSelect_ = 0, border_ = 0, reserved2_ = 0, html_ = 0, useOutlines_ = 0;
    uint16_t fontId_ = 0, fontHeight_ = 0;
    // This is null when the field has no text colour.
    std::unique_ptr<tColorItem> textColor_;
    uint16_t maxLength_ = 0;
    uint8_t align_ = 0;
    uint16_t leftMargin_ = 0, rightMargin_ = 0, indent_ = 0, leading_ = 0;
    std::unique_ptr<t0TrmStringItem> variableName_;
    std::unique_ptr<t0TrmStringItem> initialText_;
};

}  // namespace swf
