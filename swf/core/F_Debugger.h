// tDebugger: the library's single message log. Nothing in the library stops on
// bad input; whatever goes wrong becomes one coded line here and reading goes on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "swf/core/F_ErrorCodes.h"
#include "swf/core/F_Object.h"

namespace swf {

class tSWFStream;

class tDebugger : public tObject {
public:
    static constexpr const char* kClassName = "tDebugger";
    const char* ClassName() const override { return kClassName; }

    struct tLine {
        std::string Text;
        const char* ClassName;  // class of the object concerned, or null
        int32_t Code = 0;       // tErrorCode, 0 for system errors
        int32_t Kind = lkNone;  // tLogKind
    };

    // One entry; an empty message counts as none, data 0 is not shown.
    void Log(const tObject* object, int32_t code, int32_t kind, int32_t data = 0, std::string_view message = {});
    // The same for an object known only by its class name (one that could not be made).
    void LogClass(const char* className, int32_t code, int32_t kind, int32_t data = 0, std::string_view message = {});
    // One line for the operating system's last error.
    void LogSystemError(const tObject* object, int32_t data = 0, std::string_view message = {});

    // Reads a bit field that should be zero; a failed read or a set bit is logged.
    bool ReadReserved(const tObject* object, tSWFStream& stream, uint32_t& value, uint32_t bits);
    // Notes a field that the document's version does not know; always true.
    bool LogVersionParameter(const tObject* object, std::string_view field, int32_t data = 0);
    // True while the stream has not run short; logs the shortfall otherwise.
    bool CheckStream(const tObject* object, const tSWFStream& stream);

    void Enter(const tObject* object);
    void Leave();

    const std::vector<tLine>& Lines() const { return lines_; }
    // Forgets the lines so far. The library never calls it; long-running users
    // (tools over many files, benchmarks) do, so that the log does not grow without end.
    void Clear() { lines_.clear(); }
    int32_t Depth() const { return depth_; }
    int32_t LastCode() const { return lastCode_; }

private:
    void AddLine(std::string text, const char* className, int32_t code, int32_t kind) noexcept;

    std::vector<tLine> lines_;
    int32_t depth_ = 0;
    int32_t lastCode_ = ecUnknown;
};

// The process-wide log.
tDebugger& Debugger();

}  // namespace swf
