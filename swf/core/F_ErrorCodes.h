// Message codes and kinds of the library's message log.
#pragma once

#include <cstdint>
#include <string>

namespace swf {

enum tLogKind : int32_t {
    lkNone = 0,
    lkMessage = 1,
    lkHint = 2,
    lkWarning = 3,
    lkError = 4,
    lkFatalError = 5,
    lkSystemError = 6,
    lkInternalError = 7,
};

enum tErrorCode : int32_t {
    ecUnknown = 0x8000,
    ecRestTooLarge = 0x8001,
    ecReadBeyondData = 0x8002,
    ecCantDecompress = 0x8003,
    ecCompressedWithoutFlag = 0x8004,
    ecFileLengthMismatch = 0x8005,
    ecInvalidCompressionFlag = 0x8006,
    ecInvalidFileHeader = 0x8007,
    ecCantReadTag = 0x8008,
    ecReservedNotZero = 0x8009,
    ecDumpCut = 0x800A,
    ecZLibSizeUnknown = 0x800B,
    ecNotAssigned = 0x800C,
    ecFileCorrupted = 0x800D,
    ecInvalidVersion = 0x800E,
    ecInvalidParameter = 0x800F,
    ecUnknownTag = 0x8010,
    ecUnknownAction = 0x8011,
    ecCantReadAction = 0x8012,
    ecMoreFrames = 0x8013,
    ecFewerFrames = 0x8014,
    ecParameterMissing = 0x8015,
    ecZLibNotApplied = 0x8016,
    ecCantCreateObject = 0x8017,
    ecCantRead = 0x8018,
    ecCantWrite = 0x8019,
    ecFontBoundsMissing = 0x801A,
    ecBranchOffset = 0x801B,
    ecSmallDataBigTag = 0x801C,
};

// Text printed for a kind; an unknown kind has no text.
const char* KindText(int32_t kind);

// Text printed for a code; codes outside the table read as "unknown" with the code appended.
std::string CodeText(int32_t code);

}  // namespace swf
