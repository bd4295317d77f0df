#include "app/JpegImage.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace app {

namespace {

constexpr uint8_t kErroneousHeader[] = {0xFF, 0xD9, 0xFF, 0xD8};
// Streams of tables only that may precede the picture's own stream.
constexpr int kMaxTableStreams = 4;

// libjpeg's own error_exit ends the process; this one returns to DecodeInto.
struct TErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf resume;
    char message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr cinfo) {
    auto* manager = reinterpret_cast<TErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, manager->message);
    std::longjmp(manager->resume, 1);
}

void SilentOutput(j_common_ptr) {}

std::span<const uint8_t> WithoutErroneousHeader(std::span<const uint8_t> data) {
    if (data.size() >= 4 && std::equal(data.begin(), data.begin() + 4, kErroneousHeader)) return data.subspan(2);
    return data;
}

// Frees libjpeg's state however decoding ends: by an error, or by the pixel buffer's allocation throwing.
struct TDecompressorGuard {
    jpeg_decompress_struct& cinfo;
    ~TDecompressorGuard() { jpeg_destroy_decompress(&cinfo); }
};

// Only plain values live in this frame, so leaving it by longjmp skips no destructor. Creating the
// decompressor can fail too, so it happens under the same jump target.
bool DecodeInto(jpeg_decompress_struct& cinfo, TErrorManager& errors, std::span<const uint8_t> data,
                TRgbImage& image) {
    if (setjmp(errors.resume) != 0) return false;
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
    // Tables may come as a stream of their own ahead of the picture's (SOI tables
    // EOI SOI picture EOI, as movies store them); they stay in force for the picture.
    for (int streams = 0; jpeg_read_header(&cinfo, FALSE) == JPEG_HEADER_TABLES_ONLY; ++streams) {
        if (streams == kMaxTableStreams) {
            std::snprintf(errors.message, sizeof errors.message, "no picture after the tables");
            return false;
        }
    }
    cinfo.out_color_space = JCS_RGB;
    jpeg_calc_output_dimensions(&cinfo);
    if (uint64_t{cinfo.output_width} * cinfo.output_height > kMaxJpegPixels) {
        std::snprintf(errors.message, sizeof errors.message, "picture too large (%ux%u)", cinfo.output_width,
                      cinfo.output_height);
        return false;
    }
    image.width = cinfo.output_width;
    image.height = cinfo.output_height;
    image.pixels.resize(size_t{image.width} * image.height * 3);
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.pixels.data() + size_t{cinfo.output_scanline} * image.width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

}  // namespace

bool DecodeJpeg(std::span<const uint8_t> data, TRgbImage& image, std::string& error) {
    data = WithoutErroneousHeader(data);
    if (data.empty()) {
        error = "empty picture";
        return false;
    }
    jpeg_decompress_struct cinfo{};
    TErrorManager errors{};
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = ErrorExit;
    errors.base.output_message = SilentOutput;
    image = TRgbImage{};
    const TDecompressorGuard guard{cinfo};
    if (!DecodeInto(cinfo, errors, data, image)) {
        error = errors.message;
        image = TRgbImage{};
        return false;
    }
    return true;
}

}  // namespace app
