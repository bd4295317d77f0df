/*
 * Reads the last operating system error code and its text: GetLastError and FormatMessageA on
 * Windows, errno and strerror_r elsewhere. Both paths strip trailing line breaks and spaces from
 * the text.
 */
#include "swf/core/F_SystemError.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#endif

namespace swf::os {

namespace {

std::string TrimLineEnd(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

#ifdef _WIN32

int32_t LastErrorCode() { return static_cast<int32_t>(GetLastError()); }

std::string ErrorText(int32_t code) {
    char* buffer = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(code), 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string text;
    // FormatMessageA returns 0 when the system has no text; with FORMAT_MESSAGE_ALLOCATE_BUFFER it
    // allocates the buffer itself, which LocalFree then releases.
    if (length != 0 && buffer != nullptr) text.assign(buffer, length);
    if (buffer != nullptr) LocalFree(buffer);
    return TrimLineEnd(std::move(text));
}

#else

int32_t LastErrorCode() { return errno; }

std::string ErrorText(int32_t code) {
    // Code 0 means no error, so it has no text.
    if (code == 0) return {};
    char buffer[256] = {};
    // The GNU variant may return a static string instead of filling the buffer.
    const char* text = strerror_r(code, buffer, sizeof buffer);
    // If the call returns null, the text is whatever it wrote into the buffer.
    return TrimLineEnd(text != nullptr ? text : buffer);
}

#endif

}  // namespace swf::os
