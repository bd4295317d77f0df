/*
 * Reads a whole file into a stream, and writes a stream out through a temporary file that is
 * renamed over the target. Open files are held in a unique_ptr with an fclose deleter, so every
 * early return in LoadFile closes the file. SaveFileReplacing instead closes by hand so that it
 * can see the result of the close. Error text comes from errno read straight after the failing
 * call, or from fixed phrases.
 */
#include "tools/common/MovieFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>

namespace swftools {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string SystemReason() { return std::strerror(errno); }

// Size of an open file, or -1 when it cannot be told.
int64_t FileSize(std::FILE* file) {
    // Measures by seeking to the end, then rewinds so that the following fread starts at byte 0.
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) return -1;
    return size;
}

}  // namespace

bool LoadFile(const std::string& path, swf::tSWFStream& stream, std::string& error) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = SystemReason();
        return false;
    }
    const int64_t size = FileSize(file.get());
    if (size < 0) {
        error = "cannot tell its size";
        return false;
    }
    if (size > std::numeric_limits<uint32_t>::max()) {
        error = "larger than 4 GiB";
        return false;
    }
    stream.SetSize(static_cast<uint32_t>(size));
    // A size that did not take after SetSize is reported as a failed allocation.
    if (stream.Size() != size) {
        error = "not enough memory";
        return false;
    }
    // An empty file skips fread entirely, so nothing is read into a zero-sized buffer.
    if (size != 0 && std::fread(stream.Memory(), 1, static_cast<size_t>(size), file.get()) != static_cast<size_t>(size)) {
        error = "read error";
        return false;
    }
    stream.SetPosition(0);
    return true;
}

bool SaveFileReplacing(const std::string& path, const swf::tSWFStream& stream, std::string& error) {
    const std::string temporary = path + ".partial";
    {
        File file(std::fopen(temporary.c_str(), "wb"));
        if (!file) {
            error = "cannot create " + temporary + ": " + SystemReason();
            return false;
        }
        const size_t size = stream.Size();
        const bool written = size == 0 || std::fwrite(stream.Memory(), 1, size, file.get()) == size;
        // release() hands the handle straight to fclose, so the deleter does not close it a second
        // time, and a failed flush on close counts as a write error.
        const bool closed = std::fclose(file.release()) == 0;
        if (!written || !closed) {
            error = "cannot write " + temporary + ": " + SystemReason();
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code failure;
    // Only this rename touches `path`; any failure before it removes the temporary and leaves the
    // target as it was.
    std::filesystem::rename(temporary, path, failure);
    if (failure) {
        error = "cannot replace the file: " + failure.message();
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace swftools
