/*
 * Converts between the raw settings record and TPlayerSettings by handing a TDecoder or TEncoder
 * to ForEachSettingsField, which supplies each field's key, offset, value and byte size. Overload
 * resolution on the value's type picks the handler for strings, the four-integer array, bools or
 * other integers.
 */
#include "app/PlayerSettings.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "app/LittleEndian.h"

namespace app {

namespace {

struct TDecoder {
    const TSettingsRecord& record;

    void operator()(const char*, size_t offset, std::string& value, size_t size) const {
        const uint8_t* field = record.data() + offset;
        // For balloonTitle, a 65-byte field, a length byte of 200 yields 64 characters.
        const size_t length = std::min<size_t>(field[0], size - 1);
        value.assign(reinterpret_cast<const char*>(field + 1), length);
    }
    void operator()(const char*, size_t offset, std::array<int32_t, 4>& value, size_t) const {
        for (size_t i = 0; i < value.size(); ++i)
            value[i] = static_cast<int32_t>(ReadLE(record.data() + offset + 4 * i, 4));
    }
    // Any nonzero byte reads as true.
    void operator()(const char*, size_t offset, bool& value, size_t) const { value = record[offset] != 0; }
    template <class Integer>
    void operator()(const char*, size_t offset, Integer& value, size_t size) const {
        static_assert(std::is_integral_v<Integer>);
        // A 4-byte field read as unsigned and cast back gives negative values; stored bytes FF FF
        // FF F6 become -10.
        value = static_cast<Integer>(ReadLE(record.data() + offset, size));
    }
};

struct TEncoder {
    TSettingsRecord& record;
    std::string& badKey;

    void operator()(const char* key, size_t offset, const std::string& value, size_t size) const {
        // The first byte holds the length, so a 51-byte title field takes at most 50 characters.
        if (value.size() > size - 1) {
            // Only the first oversized key is reported, but the remaining fields are still
            // visited.
            if (badKey.empty()) badKey = key;
            return;
        }
        // The largest field is 256 bytes, so the length is at most 255 and fits the byte.
        record[offset] = static_cast<uint8_t>(value.size());
        std::memcpy(record.data() + offset + 1, value.data(), value.size());
    }
    void operator()(const char*, size_t offset, const std::array<int32_t, 4>& value, size_t) const {
        for (size_t i = 0; i < value.size(); ++i)
            WriteLE(record.data() + offset + 4 * i, static_cast<uint32_t>(value[i]), 4);
    }
    void operator()(const char*, size_t offset, bool value, size_t) const { record[offset] = value ? 1 : 0; }
    template <class Integer>
    void operator()(const char*, size_t offset, Integer value, size_t size) const {
        static_assert(std::is_integral_v<Integer>);
        WriteLE(record.data() + offset, static_cast<uint32_t>(value), size);
    }
};

}  // namespace

TSettingsRecord SettingsRecordFromPayload(const uint8_t* payload, size_t size) {
    TSettingsRecord record{};
    // A null payload leaves the record all zero.
    if (payload != nullptr) std::memcpy(record.data(), payload, std::min(size, record.size()));
    return record;
}

TPlayerSettings DecodeSettings(const TSettingsRecord& record) {
    TPlayerSettings settings;
    ForEachSettingsField(settings, TDecoder{record});
    return settings;
}

bool EncodeSettings(const TPlayerSettings& settings, TSettingsRecord& record, std::string& badKey) {
    // Encoding into a zeroed local record leaves the reserved bytes zero.
    TSettingsRecord encoded{};
    badKey.clear();
    ForEachSettingsField(settings, TEncoder{encoded, badKey});
    if (!badKey.empty()) return false;
    record = encoded;
    return true;
}

}  // namespace app
