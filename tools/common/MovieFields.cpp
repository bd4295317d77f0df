/*
 * Turns a movie header's frame rectangle into a JSON object and its first signature bytes into
 * printable text.
 */
#include "tools/common/MovieFields.h"

namespace swftools {

namespace {

constexpr size_t kSignatureLength = 3;

}  // namespace

nlohmann::ordered_json RectFields(const swf::tRectItem& rect) {
    return {{"xmin", rect.Xmin()}, {"xmax", rect.Xmax()}, {"ymin", rect.Ymin()}, {"ymax", rect.Ymax()}};
}

std::string SignatureText(const uint8_t* bytes, size_t size) {
    std::string signature;
    // Stops at three bytes or at the buffer's end, so a two-byte input gives two characters.
    for (size_t i = 0; i < kSignatureLength && i < size; ++i) {
        signature += bytes[i] >= 0x20 && bytes[i] < 0x7F ? static_cast<char>(bytes[i]) : '?';
    }
    return signature;
}

}  // namespace swftools
