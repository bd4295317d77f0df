/*
 * Maps log kinds and message codes to the texts the log prints by indexing two fixed tables; any
 * value outside a table gets a fallback instead of an index.
 */
#include "swf/core/F_ErrorCodes.h"

#include <array>
#include <string>

namespace swf {

namespace {

// Indexed by tLogKind value; the spaces and brackets are part of each text, between the single
// spaces LogClass adds.
constexpr std::array<const char*, 8> kKindTexts = {
    "",
    " Message ",
    "{Hint}",
    "(Warning)",
    " Error ",
    " Fatal error ",
    " System error ",
    "(:Internal error:)",
};

constexpr const char* kUnknownCodeText = "Unknown error; the code is: ";

// Texts of the codes 0x8001..0x801C, in code order (the misspellings are the log's own).
constexpr std::array<const char*, 28> kCodeTexts = {
    "The rest of data is too large",
    "Read data is more than the file size",
    "Can't decompress",
    "File compressed, but compression flag is not set",
    "Internal file size is missing",
    "Invalid compression flag",
    "Invalid file header",
    "Can't read tag",
    "Invalid reserved data flag",
    "The data in the memory dump was cut before reading",
    "Nececarry ZLib parameter (outestimate) is not set",
    "The object to access is not assigned",
    "File is corrupted or missing",
    "Invalid file version flag",
    "Trying to set invalid object as parameter",
    "Found unknown tag",
    "Found unknown action",
    "Can't read action",
    "The number of real frames is more than the specified one",
    "The number of real frames is less than the specified one",
    "Parameter is missing in this file version",
    "Zlib compression not applied",
    "Can't allocate memory to create object",
    "Can't execute reading process",
    "Can't execute writing process",
    "Mandatory field FontBoundsTable is absent",
    "Error count IndexBranchOffset BranchOffset",
    "Data small read big Tag",
};

}  // namespace

const char* KindText(int32_t kind) {
    if (kind < 0 || kind >= static_cast<int32_t>(kKindTexts.size())) return "";
    return kKindTexts[static_cast<size_t>(kind)];
}

std::string CodeText(int32_t code) {
    // Codes start one above ecUnknown, so 0x8001 gives index 0 and 0x801C index 27; doing the
    // subtraction in 64 bits keeps it from overflowing for any int32 code, and ecUnknown itself
    // gives -1.
    const int64_t index = static_cast<int64_t>(code) - (ecUnknown + 1);
    if (index >= 0 && index < static_cast<int64_t>(kCodeTexts.size())) return kCodeTexts[static_cast<size_t>(index)];
    // Code 0x8000, for example, prints as "Unknown error; the code is: 32768".
    return kUnknownCodeText + std::to_string(code);
}

}  // namespace swf
