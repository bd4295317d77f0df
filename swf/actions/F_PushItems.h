// The typed values of a Push action. The type byte in front of each value is
// framed by the value list (tPushArrayItems); these classes hold the value bytes.
#pragma once

#include <cstdint>

#include "swf/actions/F_ClassRows.h"
#include "swf/actions/F_Fields.h"
#include "swf/core/I_Strings.h"

namespace swf {

// Type bytes of push values.
enum tPushType : uint8_t {
    ptString = 0,
    ptFloat = 1,
    ptNull = 2,
    ptUndefined = 3,
    ptRegister = 4,
    ptBoolean = 5,
    ptDouble = 6,
    ptInteger = 7,
    ptConstant8 = 8,
    ptConstant16 = 9,
};

class tPushObject : public tSWFItem {
public:
    using tSWFItem::tSWFItem;
    virtual uint8_t TypeByte() const = 0;
};

class tPOString : public t0TrmStringItem {
    SWF_CLASS(tPOString)
public:
    using t0TrmStringItem::t0TrmStringItem;
};

// Floats and doubles are held as their bit patterns: every NaN payload is written
// back as read, whatever the floating-point unit does to values it loads.
class tPOFloat : public tOneFieldRecord<tPushObject, uint32_t> {
    SWF_CLASS(tPOFloat)
public:
    using tOneFieldRecord::tOneFieldRecord;
    uint8_t TypeByte() const override { return ptFloat; }

    float Value() const;
    void SetValue(float value);
    uint32_t Bits() const { return FieldValue(); }
    void SetBits(uint32_t bits) { SetFieldValue(bits); }
};

class tPONull : public tPushObject {
    SWF_CLASS(tPONull)
public:
    using tPushObject::tPushObject;
    uint8_t TypeByte() const override { return ptNull; }
};

class tPONone : public tPushObject {
    SWF_CLASS(tPONone)
public:
    using tPushObject::tPushObject;
    uint8_t TypeByte() const override { return ptUndefined; }
};

// The integer-valued types differ only in width and type byte.
template <class T, uint8_t Type>
class tPushInteger : public tOneFieldRecord<tPushObject, T> {
public:
    using tOneFieldRecord<tPushObject, T>::tOneFieldRecord;
    uint8_t TypeByte() const override { return Type; }

    T Value() const { return this->FieldValue(); }
    void SetValue(T value) { this->SetFieldValue(value); }
};

class tPOStoreRegister : public tPushInteger<uint8_t, ptRegister> {
    SWF_CLASS(tPOStoreRegister)
public:
    using tPushInteger::tPushInteger;
};

// The byte is kept as read, so values other than 0 and 1 survive a rewrite.
class tPOBoolean : public tPushInteger<uint8_t, ptBoolean> {
    SWF_CLASS(tPOBoolean)
public:
    using tPushInteger::tPushInteger;
};

class tPOU32 : public tPushInteger<uint32_t, ptInteger> {
    SWF_CLASS(tPOU32)
public:
    using tPushInteger::tPushInteger;
};

class tPODictionaryU8 : public tPushInteger<uint8_t, ptConstant8> {
    SWF_CLASS(tPODictionaryU8)
public:
    using tPushInteger::tPushInteger;
};

class tPODictionaryU16 : public tPushInteger<uint16_t, ptConstant16> {
    SWF_CLASS(tPODictionaryU16)
public:
    using tPushInteger::tPushInteger;
};

// A double is stored high 32-bit word first, each word little-endian.
class tPODouble : public tPushObject {
    SWF_CLASS(tPODouble)
public:
    using tPushObject::tPushObject;
    uint8_t TypeByte() const override { return ptDouble; }

    double Value() const;
    void SetValue(double value);
    uint64_t Bits() const { return bits_; }
    void SetBits(uint64_t bits) { bits_ = bits; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint64_t bits_ = 0;
};

// A movie-clip property number pushed as a float by movies of version 4 and lower.
// The number is implied by the class; the value list writes it after the type byte.
class tPushProperty : public tPushObject {
public:
    tPushProperty(tSWF* owner, uint8_t style, const tClassRow& row) : tPushObject(owner, style), row_(&row) {}

    const char* ClassName() const override { return row_->Name; }
    std::unique_ptr<tSWFObject> NewInstance(tSWF* owner, uint8_t style) const override {
        return std::make_unique<tPushProperty>(owner, style, *row_);
    }
    uint8_t TypeByte() const override { return ptFloat; }
    uint16_t Number() const { return row_->Number; }

private:
    const tClassRow* row_;
};

// The property class for a property number, or none when the number has no class.
const tSWFClassRef* PushPropertyClass(uint32_t number);

}  // namespace swf
