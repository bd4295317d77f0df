/*
 * Checks the message log: its starting state, and the text of each line, made of the nesting
 * depth, a kind marker, the code's text, and the class name, message and data when present. It
 * also checks the code and kind text tables, system-error lines, and the helpers that read
 * reserved bits, flag version parameters and check stream bounds.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "StreamBytes.h"
#include "swf/core/F_Debugger.h"
#include "swf/core/F_SystemError.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace swf {
namespace {

// Reports a fixed class name, so the expected lines can name a class without building a real tag
// list.
class tNamed : public tObject {
public:
    const char* ClassName() const override { return "tTagsItem"; }
};

// Sets the platform's last-error value, which LogSystemError then reads.
void SetLastSystemError(int32_t code) {
#ifdef _WIN32
    SetLastError(static_cast<DWORD>(code));
#else
    errno = code;
#endif
}

// A fresh log starts at depth 0, with no lines, and with 0x8000 as its last code.
TEST(MessageLog, StartsWithTheUnknownCode) {
    tDebugger log;
    EXPECT_EQ(log.LastCode(), 0x8000);
    EXPECT_EQ(log.Depth(), 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(MessageLog, LineLayout) {
    tDebugger log;
    tNamed list;
    log.Enter(&list);
    log.Enter(&list);
    // The two Enters put this line at depth 2; after one Leave the next lines are at depth 1. A
    // null owner drops the class name, and data of 0 is left out while nonzero data appears in
    // parentheses.
    log.Log(&list, ecUnknownTag, lkWarning, 3);
    log.Leave();
    log.Log(nullptr, ecCantRead, lkError);
    log.Log(&list, ecDumpCut, lkWarning, 40, "New size follow");
    log.Log(nullptr, ecInvalidParameter, lkMessage, 0, "HasNamedAnchorFlag");
    // A code with no table text falls back to its decimal value: 0x7FFF is 32767.
    log.Log(nullptr, 0x7FFF, lkNone);
    log.Log(nullptr, ecCantRead, lkInternalError, -2);
    log.Leave();

    const std::vector<std::string> expected = {
        "2 (Warning) Found unknown tag, class name: \"tTagsItem\", (3)",
        "1  Error  Can't execute reading process",
        "1 (Warning) The data in the memory dump was cut before reading, class name: \"tTagsItem\" with message: "
        "\"New size follow\", (40)",
        "1  Message  Trying to set invalid object as parameter with message: \"HasNamedAnchorFlag\"",
        "1  Unknown error; the code is: 32767",
        "1 (:Internal error:) Can't execute reading process, (-2)",
    };
    ASSERT_EQ(log.Lines().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(log.Lines()[i].Text, expected[i]);
    EXPECT_STREQ(log.Lines()[0].ClassName, "tTagsItem");
    EXPECT_EQ(log.Lines()[1].ClassName, nullptr);
    EXPECT_EQ(log.LastCode(), ecCantRead);
    EXPECT_EQ(log.Depth(), 0);
}

TEST(MessageLog, CodeAndKindTables) {
    // The table ends at 0x801C, so 0x801D falls back to its decimal value, 32797; KindText(8)
    // likewise lies past the kinds table and is empty.
    EXPECT_EQ(CodeText(0x8000), "Unknown error; the code is: 32768");
    EXPECT_EQ(CodeText(0x8001), "The rest of data is too large");
    EXPECT_EQ(CodeText(0x800B), "Nececarry ZLib parameter (outestimate) is not set");
    EXPECT_EQ(CodeText(0x801C), "Data small read big Tag");
    EXPECT_EQ(CodeText(0x801D), "Unknown error; the code is: 32797");
    EXPECT_STREQ(KindText(2), "{Hint}");
    EXPECT_STREQ(KindText(6), " System error ");
    EXPECT_STREQ(KindText(8), "");
}

TEST(MessageLog, SystemErrorLine) {
    tDebugger log;
    tNamed list;
    SetLastSystemError(0);
    log.LogSystemError(nullptr);
    const std::string zero = log.Lines().back().Text;
    // The code is right-aligned in six characters, and zero shows as a digit.
    EXPECT_EQ(zero.rfind("System error:      0", 0), 0u) << zero;

    SetLastSystemError(2);
    // The line joins the platform's text for code 2 with the caller's message, the class name and
    // the data.
    log.LogSystemError(&list, 7, "opening");
    const std::string text = os::ErrorText(2);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(log.Lines().back().Text, "System error:      2, with message \"" + text +
                                           ", opening\", in class \"tTagsItem\", with data: 7");
}

// Runs on the shared Debugger(), whose earlier lines are unknown, so the counts are measured from
// before; the fill byte 0x50 is 0101 0000.
TEST(MessageLog, Helpers) {
    tDebugger& log = Debugger();
    tNamed owner;
    tSWFStream s;
    test::Fill(s, {0x50});
    const size_t before = log.Lines().size();
    uint32_t value = 9;
    // The first four bits are 0101, so value becomes 5 and the warning carries (5); a nonzero
    // reserved field still returns true.
    EXPECT_TRUE(log.ReadReserved(&owner, s, value, 4));
    EXPECT_EQ(value, 5u);
    EXPECT_EQ(log.Lines().back().Text, "0 (Warning) Invalid reserved data flag, class name: \"tTagsItem\", (5)");
    EXPECT_TRUE(log.ReadReserved(&owner, s, value, 4));  // zero bits log nothing
    EXPECT_EQ(log.Lines().size(), before + 1);
    // With all eight bits used, the third read fails and logs a fatal error that names the
    // stream's class, not the owner.
    EXPECT_FALSE(log.ReadReserved(&owner, s, value, 4));
    EXPECT_EQ(log.Lines().back().Text,
              "0  Fatal error  Trying to set invalid object as parameter, class name: \"tSWFStream\"");

    EXPECT_TRUE(log.LogVersionParameter(&owner, "HasNamedAnchorFlag"));
    EXPECT_EQ(log.LastCode(), ecInvalidParameter);

    // After the failed read, the stream's position counts as past its data, so CheckStream logs
    // data -1; rewinding to 0 makes the same check pass.
    EXPECT_FALSE(log.CheckStream(&owner, s));
    EXPECT_EQ(log.Lines().back().Text,
              "0  Error  Read data is more than the file size, class name: \"tTagsItem\", (-1)");
    s.SetPosition(0);
    EXPECT_TRUE(log.CheckStream(&owner, s));
}

}  // namespace
}  // namespace swf
