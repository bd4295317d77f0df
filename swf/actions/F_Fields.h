// Plain integer fields of action payloads and push values, read and written by
// their width, and a base for the many records that hold just one of them.
#pragma once

#include <cstdint>

#include "swf/core/F_Base.h"
#include "swf/core/I_Strings.h"

namespace swf {

inline bool ReadField(tSWFStream& stream, uint8_t& value) { return stream.ReadU8(value); }
inline bool ReadField(tSWFStream& stream, uint16_t& value) { return stream.ReadU16(value); }
inline bool ReadField(tSWFStream& stream, uint32_t& value) { return stream.ReadU32(value); }
inline bool WriteField(tSWFStream& stream, uint8_t value) { return stream.WriteU8(value); }
inline bool WriteField(tSWFStream& stream, uint16_t value) { return stream.WriteU16(value); }
inline bool WriteField(tSWFStream& stream, uint32_t value) { return stream.WriteU32(value); }

// A record whose payload is one integer field; Base is the record's parent class.
template <class Base, class T>
class tOneFieldRecord : public Base {
public:
    using Base::Base;

    bool Read(tSWFStream& stream) override { return ReadField(stream, value_); }
    bool Write(tSWFStream& stream) override { return WriteField(stream, value_); }

protected:
    T FieldValue() const { return value_; }
    void SetFieldValue(T value) { value_ = value; }
    void CopyFieldsTo(tSWFObject& copy) const override {
        Base::CopyFieldsTo(copy);
        static_cast<tOneFieldRecord&>(copy).value_ = value_;
    }

private:
    T value_{};
};

// An action whose payload is one zero-terminated string.
class tOneStringAction : public tAction {
public:
    tOneStringAction(tSWF* owner, uint8_t style) : tAction(owner, style), text_(owner, style) {}

    bool Read(tSWFStream& stream) override { return text_.Read(stream); }
    bool Write(tSWFStream& stream) override { return text_.Write(stream); }

protected:
    t0TrmStringItem& StringField() { return text_; }
    const t0TrmStringItem& StringField() const { return text_; }
    void CopyFieldsTo(tSWFObject& copy) const override {
        tAction::CopyFieldsTo(copy);
        static_cast<tOneStringAction&>(copy).text_.SetText(text_.Text());
    }

private:
    t0TrmStringItem text_;
};

}  // namespace swf
