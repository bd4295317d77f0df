/*
 * Converts player settings to and from JSON by running a visitor over every settings field through
 * ForEachSettingsField. TToJson writes each field under its name, widening integers to int64 and
 * turning Latin-1 strings into UTF-8. TFromJson runs once per JSON key: it matches the field of
 * that name, range-checks the value and writes it. SettingsFromJson fills a default-built copy and
 * assigns it only when every key succeeds.
 */
#include "tools/mkprojector/SettingsJson.h"

#include <limits>
#include <type_traits>

namespace mkprojector {

namespace {

using nlohmann::json;

std::string Latin1ToUtf8(const std::string& bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else {
            // Each byte from 0x80 up becomes two UTF-8 bytes: 0xE9 gives 0xC3 0xA9.
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

// The JSON parser has already checked that the text is valid UTF-8.
bool Utf8ToLatin1(const std::string& text, std::string& bytes) {
    bytes.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if ((c & 0xFE) == 0xC2 && i + 1 < text.size()) {
            bytes += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F));
        } else {
            return false;
        }
    }
    return true;
}

struct TToJson {
    nlohmann::ordered_json& out;

    void operator()(const char* key, size_t, const std::string& value, size_t) const { out[key] = Latin1ToUtf8(value); }
    void operator()(const char* key, size_t, const std::array<int32_t, 4>& value, size_t) const { out[key] = value; }
    void operator()(const char* key, size_t, bool value, size_t) const { out[key] = value; }
    // Every other field type is taken as an integer and stored as int64_t, the type that ToInteger
    // reads back.
    template <class Integer>
    void operator()(const char* key, size_t, Integer value, size_t) const { out[key] = static_cast<int64_t>(value); }
};

template <class Integer>
bool ToInteger(const json& value, Integer& result) {
    if (!value.is_number_integer()) return false;
    const auto number = value.get<int64_t>();
    // An unsigned value above INT64_MAX would wrap in get<int64_t>, so it is refused first; 2^63
    // fails here.
    if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return false;
    // The value must then fit the target: for a uint8_t field, 256 or -1 fails.
    if (number < std::numeric_limits<Integer>::min() || number > std::numeric_limits<Integer>::max()) return false;
    result = static_cast<Integer>(number);
    return true;
}

// Sets the field named `key` from `value`; `error` names what is wrong with it.
struct TFromJson {
    const std::string& key;
    const json& value;
    bool& found;
    std::string& error;

    bool Mine(const char* field) const {
        // A field with a different name is left untouched; a match sets `found` so the caller can
        // tell an unknown key.
        if (key != field) return false;
        found = true;
        return true;
    }
    void Fail(const char* expected) const { error = "key \"" + key + "\": " + expected; }

    void operator()(const char* field, size_t, std::string& target, size_t size) const {
        if (!Mine(field)) return;
        std::string bytes;
        if (!value.is_string()) return Fail("expected a string");
        if (!Utf8ToLatin1(value.get<std::string>(), bytes)) return Fail("characters beyond U+00FF");
        // `size` counts a terminator, so a field of size 32 takes at most 31 bytes after Latin-1
        // conversion.
        if (bytes.size() > size - 1) return Fail(("longer than " + std::to_string(size - 1) + " characters").c_str());
        target = bytes;
    }
    void operator()(const char* field, size_t, std::array<int32_t, 4>& target, size_t) const {
        if (!Mine(field)) return;
        if (!value.is_array() || value.size() != target.size()) return Fail("expected an array of 4 integers");
        // The numbers go into a scratch array, so a bad fourth element leaves the target
        // unchanged.
        std::array<int32_t, 4> numbers{};
        for (size_t i = 0; i < numbers.size(); ++i)
            if (!ToInteger(value[i], numbers[i])) return Fail("expected an array of 4 32-bit integers");
        target = numbers;
    }
    void operator()(const char* field, size_t, bool& target, size_t) const {
        if (!Mine(field)) return;
        if (!value.is_boolean()) return Fail("expected true or false");
        target = value.get<bool>();
    }
    template <class Integer>
    void operator()(const char* field, size_t, Integer& target, size_t) const {
        if (!Mine(field)) return;
        if (!ToInteger(value, target))
            return Fail(("expected an integer from " + std::to_string(std::numeric_limits<Integer>::min()) + " to " +
                         std::to_string(std::numeric_limits<Integer>::max()))
                            .c_str());
    }
};

}  // namespace

nlohmann::ordered_json SettingsToJson(const app::TPlayerSettings& settings) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    app::ForEachSettingsField(settings, TToJson{out});
    return out;
}

bool SettingsFromJson(const json& json, app::TPlayerSettings& settings, std::string& error) {
    if (!json.is_object()) {
        error = "expected a JSON object of settings";
        return false;
    }
    // Because it starts from a default TPlayerSettings, keys absent from the JSON keep their
    // defaults, and `settings` stays unchanged on any failure.
    app::TPlayerSettings result;
    for (const auto& [key, value] : json.items()) {
        bool found = false;
        app::ForEachSettingsField(result, TFromJson{key, value, found, error});
        // A key that no field claimed sets an error here; a claimed key with a bad value has
        // already set one. Either way the loop stops at the first problem.
        if (!found) error = "unknown key \"" + key + "\"";
        if (!error.empty()) return false;
    }
    settings = result;
    return true;
}

}  // namespace mkprojector
