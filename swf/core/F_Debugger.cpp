/*
 * Builds the log's lines. Log and LogClass put the nesting depth, kind text and code text into one
 * string, then add the optional class name, message and data. LogSystemError formats the operating
 * system's last error instead. All three hand the finished string to AddLine, which never throws.
 * The reading helpers log through Log and return a bool saying whether reading may go on. Enter
 * and Leave only move the depth printed at the head of each line, so they are called in pairs, and
 * Debugger returns one function-local instance for the whole process.
 */
#include "swf/core/F_Debugger.h"

#include <cstdio>
#include <string>

#include "swf/core/D_Storages.h"
#include "swf/core/F_SystemError.h"

namespace swf {

namespace {

// Reserves once for all three pieces; the default suffix closes the quote that the prefix opened.
std::string Quoted(std::string_view prefix, std::string_view text, std::string_view suffix = "\"") {
    std::string out;
    out.reserve(prefix.size() + text.size() + suffix.size());
    out.append(prefix).append(text).append(suffix);
    return out;
}

}  // namespace

void tDebugger::AddLine(std::string text, const char* className, int32_t code, int32_t kind) noexcept {
    try {
        // If the text cannot be stored, a short fixed marker is tried in its place, so the entry's
        // class, code and kind still reach the log.
        lines_.push_back({std::move(text), className, code, kind});
    } catch (...) {
        try {
            lines_.push_back({"Debugger AV", className, code, kind});
        } catch (...) {
            // Out of memory even for the marker line: the entry is lost, the caller goes on.
        }
    }
}

void tDebugger::Log(const tObject* object, int32_t code, int32_t kind, int32_t data, std::string_view message) {
    LogClass(object != nullptr ? object->ClassName() : nullptr, code, kind, data, message);
}

void tDebugger::LogClass(const char* className, int32_t code, int32_t kind, int32_t data, std::string_view message) {
    // Kept even when the formatting below fails, since it is set before any of it.
    lastCode_ = code;
    // One buffer for the whole line: reading a movie full of unknown tags logs one line per tag.
    std::string line;
    try {
        line.reserve(160);
        // Depth 2, kind lkWarning and code 0x8009 give "2 (Warning) Invalid reserved data flag".
        line.append(std::to_string(depth_)).append(" ").append(KindText(kind)).append(" ").append(CodeText(code));
        if (className != nullptr) line.append(", class name: \"").append(className).append("\"");
        if (!message.empty()) line.append(" with message: \"").append(message).append("\"");
        if (data != 0) line.append(", (").append(std::to_string(data)).append(")");
    } catch (...) {
        // The entry is still added with its class, code and kind; only its text falls back to the
        // marker.
        line = "Debugger AV";
    }
    AddLine(std::move(line), className, code, kind);
}

void tDebugger::LogSystemError(const tObject* object, int32_t data, std::string_view message) {
    // Taken before any formatting work, which could itself change the system's error value.
    const int32_t error = os::LastErrorCode();
    try {
        char head[48];
        // %6d pads the number to six columns, so error 2 prints as "     2".
        std::snprintf(head, sizeof head, "System error: %6d", static_cast<int>(error));
        std::string line = head;
        const std::string systemText = os::ErrorText(error);
        if (!systemText.empty()) {
            const std::string extra = !message.empty() ? ", " + std::string(message) : "";
            // The caller's message is shown only together with a system text; with no system text
            // it is left out.
            line += Quoted(", with message \"", systemText + extra);
        }
        if (object != nullptr) line += Quoted(", in class \"", object->ClassName());
        if (data != 0) line += ", with data: " + std::to_string(data);
        // Code 0 is what marks a system-error entry in tLine.
        AddLine(std::move(line), object != nullptr ? object->ClassName() : nullptr, 0, lkSystemError);
    } catch (...) {
        // Formatting failures of system-error lines are dropped.
    }
}

bool tDebugger::ReadReserved(const tObject* object, tSWFStream& stream, uint32_t& value, uint32_t bits) {
    if (!stream.ReadUB(value, bits)) {
        // The failed read is logged against the stream, not against the object being read.
        Log(&stream, ecInvalidParameter, lkFatalError);
        return false;
    }
    // The data shows the bits that were found set.
    if (value != 0) Log(object, ecReservedNotZero, lkWarning, static_cast<int32_t>(value));
    return true;
}

bool tDebugger::LogVersionParameter(const tObject* object, std::string_view field, int32_t data) {
    Log(object, ecInvalidParameter, lkMessage, data, field);
    return true;
}

bool tDebugger::CheckStream(const tObject* object, const tSWFStream& stream) {
    // A negative Remaining means reading went past the end; the negative value is logged as the
    // data.
    if (stream.Remaining() >= 0) return true;
    Log(object, ecReadBeyondData, lkError, stream.Remaining());
    return false;
}

// The object is ignored; only the depth changes.
void tDebugger::Enter(const tObject*) { ++depth_; }

void tDebugger::Leave() { --depth_; }

tDebugger& Debugger() {
    static tDebugger instance;
    return instance;
}

}  // namespace swf
