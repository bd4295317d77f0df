// Values of movie scripts and the conversions that need no object: number
// formatting and parsing as players do them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace flashrt {

class TScriptObject;

enum class TValueType : uint8_t { Undefined, Null, Boolean, Number, String, Object };

// Strings are shared and never changed, so copying a value is cheap.
using TStringRef = std::shared_ptr<const std::string>;

class TValue {
public:
    TValue() = default;
    static TValue Null() { return TValue(TValueType::Null); }
    static TValue Boolean(bool value) {
        TValue v(TValueType::Boolean);
        v.number_ = value ? 1 : 0;
        return v;
    }
    static TValue Number(double value) {
        TValue v(TValueType::Number);
        v.number_ = value;
        return v;
    }
    static TValue String(std::string text) {
        TValue v(TValueType::String);
        v.string_ = std::make_shared<const std::string>(std::move(text));
        return v;
    }
    static TValue String(TStringRef text) {
        TValue v(TValueType::String);
        v.string_ = std::move(text);
        return v;
    }
    static TValue Object(TScriptObject* object) {
        if (object == nullptr) return Null();
        TValue v(TValueType::Object);
        v.object_ = object;
        return v;
    }

    TValueType Type() const { return type_; }
    bool IsUndefined() const { return type_ == TValueType::Undefined; }
    bool IsNull() const { return type_ == TValueType::Null; }
    bool IsNullish() const { return type_ == TValueType::Undefined || type_ == TValueType::Null; }
    bool IsNumber() const { return type_ == TValueType::Number; }
    bool IsString() const { return type_ == TValueType::String; }
    bool IsObject() const { return type_ == TValueType::Object; }
    bool IsBoolean() const { return type_ == TValueType::Boolean; }

    // The payloads; each is meaningful only for its own type.
    double NumberValue() const { return number_; }
    bool BooleanValue() const { return number_ != 0; }
    const std::string& StringValue() const { return *string_; }
    const TStringRef& StringRef() const { return string_; }
    TScriptObject* ObjectValue() const { return type_ == TValueType::Object ? object_ : nullptr; }

private:
    explicit TValue(TValueType type) : type_(type) {}

    TValueType type_ = TValueType::Undefined;
    double number_ = 0;
    TScriptObject* object_ = nullptr;
    TStringRef string_;
};

// A number as players print it: integers in full below 1e15, otherwise 15
// significant digits, with an exponent ("1e+21", "1.5e-7") outside 1e-5..1e15.
std::string FormatNumber(double value);
// A number in another radix (2..36), as Number.toString(radix) prints it.
std::string FormatNumberRadix(double value, int radix);
// The number a string converts to: decimal with optional sign, fraction and
// exponent, or "0x" hexadecimal; surrounding white space allowed; otherwise NaN.
// Before version 5 an empty string is 0.
double ParseNumber(const std::string& text, uint8_t version);
// parseInt and parseFloat: the longest leading number, NaN when there is none.
double ParseIntPrefix(const std::string& text, int radix);
double ParseFloatPrefix(const std::string& text);
// The 32-bit integer of a number (modulo 2^32, NaN and infinities give 0).
int32_t ToInt32(double value);
inline uint32_t ToUint32(double value) { return static_cast<uint32_t>(ToInt32(value)); }
// Truncation toward zero, NaN gives 0.
double ToInteger(double value);

// ASCII case folding as names are compared in movies before version 7.
bool SameNameIgnoringCase(const std::string& a, const std::string& b);
std::string FoldCase(const std::string& text);

}  // namespace flashrt
