/*
 * Implements the object-free conversions: number printing, the three string-to-number parsers,
 * 32-bit wrapping and ASCII name folding. The parsers share helpers. IsSpace trims. DigitValue
 * maps letters to 10..35 and anything else to 99, so one "digit >= radix" test rejects it.
 * DecimalPrefixLength measures a decimal number, and ParseDecimal hands exactly that span to
 * strtod.
 */
#include "runtime/ScriptValue.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace flashrt {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    // 99 is above any radix up to 36, so callers can reject non-digits with one comparison.
    return 99;
}

// Length of the longest decimal number at the start of `text` (sign, digits,
// fraction, exponent), 0 when there is none.
size_t DecimalPrefixLength(const char* text, size_t size) {
    size_t i = 0;
    if (i < size && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < size && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < size && text[i] == '.') {
        ++i;
        while (i < size && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    // At least one digit is needed in the integer or fraction part, so "+", "." and "-." give 0.
    if (digits == 0) return 0;
    if (i < size && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < size && (text[j] == '+' || text[j] == '-')) ++j;
        const size_t exponentStart = j;
        while (j < size && text[j] >= '0' && text[j] <= '9') ++j;
        // An exponent counts only with a digit after it. "12e" measures 2 and "1.5e+3" measures 6.
        if (j > exponentStart) i = j;
    }
    return i;
}

double ParseDecimal(const char* text, size_t length) {
    // The copy ends the text exactly at `length`, so strtod cannot read past the measured number.
    const std::string copy(text, length);
    return std::strtod(copy.c_str(), nullptr);
}

}  // namespace

std::string FormatNumber(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // value == 0 also holds for -0, so both print as "0".
    if (value == 0) return "0";
    char scientific[40];
    // %.14e rounds to 15 significant digits. The output is then rebuilt from its digits and
    // exponent, with the sign taken separately and trailing zeros dropped.
    std::snprintf(scientific, sizeof scientific, "%.14e", value);
    // scientific: [-]d.dddddddddddddde[+-]xx
    std::string mantissa(scientific, std::strchr(scientific, 'e'));
    const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
    const bool negative = mantissa[0] == '-';
    std::string digits;
    for (char c : mantissa)
        if (c >= '0' && c <= '9') digits += c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = negative ? "-" : "";
    // Example: 123.5 gives digits "1235" and exponent 2, so 3 integer digits and "123.5". 1e21 has
    // exponent 21 and prints "1e+21". 1.5e-7 prints "1.5e-7". 0.00001 has exponent -5 and prints
    // "0." plus 4 zeros and "1".
    if (exponent < -5 || exponent >= 15) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += exponent > 0 ? "e+" : "e-";
        out += std::to_string(std::abs(exponent));
    } else if (exponent < 0) {
        out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
        const size_t integerDigits = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= integerDigits) {
            out += digits + std::string(integerDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
        }
    }
    return out;
}

std::string FormatNumberRadix(double value, int radix) {
    if (radix == 10 || radix < 2 || radix > 36 || !std::isfinite(value)) return FormatNumber(value);
    // The value is first truncated and wrapped to 32 bits, so fractions are lost: 255.9 in radix
    // 16 gives "ff", and -255 gives "-ff". The magnitude is widened so that negating -2^31 does
    // not overflow.
    const int32_t integer = ToInt32(value);
    const bool negative = integer < 0;
    uint64_t magnitude = negative ? static_cast<uint64_t>(-static_cast<int64_t>(integer)) : static_cast<uint64_t>(integer);
    std::string out;
    do {
        out.insert(out.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[magnitude % static_cast<uint64_t>(radix)]);
        magnitude /= static_cast<uint64_t>(radix);
    } while (magnitude != 0);
    return negative ? "-" + out : out;
}

double ParseNumber(const std::string& text, uint8_t version) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsSpace(text[begin])) ++begin;
    while (end > begin && IsSpace(text[end - 1])) --end;
    if (begin == end) return version < 5 ? 0 : NAN;
    const char* p = text.data() + begin;
    const size_t size = end - begin;
    // Hex needs at least one digit after "0x" and takes no sign. A bare "0x" falls to the decimal
    // path, which measures 1 of 2 characters and gives NaN.
    if (size > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        double result = 0;
        for (size_t i = 2; i < size; ++i) {
            const int digit = DigitValue(p[i]);
            if (digit >= 16) return NAN;
            result = result * 16 + digit;
        }
        return result;
    }
    const size_t length = DecimalPrefixLength(p, size);
    // The whole trimmed text must be the number. Apart from an exact, case-sensitive "Infinity"
    // with an optional sign, any leftover characters give NaN; "12px" is NaN.
    if (length != size) {
        const bool signedWord = size == 9 && (p[0] == '+' || p[0] == '-');
        if (size == 8 && std::strncmp(p, "Infinity", 8) == 0) return INFINITY;
        if (signedWord && std::strncmp(p + 1, "Infinity", 8) == 0) return p[0] == '-' ? -INFINITY : INFINITY;
        return NAN;
    }
    return ParseDecimal(p, length);
}

double ParseIntPrefix(const std::string& text, int radix) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (radix == 0) {
        radix = 10;
        // With radix 0 the sign comes before the prefix: "-0x1A" is -26 and "012" is octal 10. A
        // lone "0" stays decimal because the check needs a second character.
        if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
            radix = 16;
            i += 2;
        } else if (i + 1 < text.size() && text[i] == '0') {
            radix = 8;  // a leading zero means octal, as in the players of the time
        }
    } else if (radix == 16 && i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        i += 2;
    }
    if (radix < 2 || radix > 36) return NAN;
    double result = 0;
    size_t digits = 0;
    // Digits are read until the first one outside the radix: "12abc" in radix 10 is 12. If no
    // digit was read, including a bare "0x", the result is NaN.
    for (; i < text.size(); ++i, ++digits) {
        const int digit = DigitValue(text[i]);
        if (digit >= radix) break;
        result = result * radix + digit;
    }
    if (digits == 0) return NAN;
    return negative ? -result : result;
}

double ParseFloatPrefix(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    // Only leading white space is skipped, and trailing text is ignored: "3.5px" gives 3.5. There
    // is no hex form, so "0x10" gives 0.
    const size_t length = DecimalPrefixLength(text.data() + i, text.size() - i);
    if (length == 0) return NAN;
    return ParseDecimal(text.data() + i, length);
}

int32_t ToInt32(double value) {
    if (!std::isfinite(value)) return 0;
    const double truncated = std::trunc(value);
    // fmod keeps the sign of the truncated value, and negatives are shifted up by 2^32 before the
    // unsigned cast. -1 becomes 4294967295 and comes back as -1; 2^31 comes back as -2147483648.
    const double modulo = std::fmod(truncated, 4294967296.0);
    const double positive = modulo < 0 ? modulo + 4294967296.0 : modulo;
    return static_cast<int32_t>(static_cast<uint32_t>(positive));
}

double ToInteger(double value) { return std::isnan(value) ? 0 : std::trunc(value); }

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    // Only ASCII A-Z are folded; every other byte must match exactly.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

std::string FoldCase(const std::string& text) {
    // Folds the same way as SameNameIgnoringCase, so two names compare equal there exactly when
    // their folded forms are equal.
    std::string folded = text;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return folded;
}

}  // namespace flashrt
