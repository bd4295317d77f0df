// Every frame and init script of the corpus: read without payload failures, and
// read -> write -> read gives the same actions, fields and branch targets.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <numeric>

#include "swf/core/SWF.h"
#include "tests/swf/action_test_util.h"
#include "tests/swf/corpus_actions.h"

namespace swf {
namespace {

using testing::ReadActions;
using testing::tActionBody;
using testing::tBytes;
using testing::tLogWatch;
using testing::WriteObject;

// Each action as its code, class, payload bytes as written now and branch targets,
// all in one string that two reads can be compared by.
std::string Describe(const tActionsItem& list) {
    std::string text;
    tSWFStream payload;
    for (int32_t i = 0; i < list.Count(); ++i) {
        tAction& action = *list.Action(i);
        text += static_cast<char>(action.ActionCode());
        text += action.ClassName();
        payload.SetSize(0);
        action.Write(payload);
        text.append(reinterpret_cast<const char*>(payload.Memory()), payload.Size());
        if (const auto* branching = dynamic_cast<const tBranchingAction*>(&action)) {
            for (int32_t n = 0; n < branching->BranchCount(); ++n) {
                const tActionBranch& branch = branching->Branch(n);
                text += branch.Resolved ? "->" + std::to_string(branch.Target) : "?";
            }
        }
        text += '\n';
    }
    return text;
}

// Why a written body differs from the original, by what reading it logged.
std::string DifferenceCause(const tLogWatch& log) {
    if (log.Count(ecCantRead) > 0) return "payload failed to read";
    if (log.Count(ecReadBeyondData) > 0) return "record runs past the body";
    if (log.Count(ecRestTooLarge) > 0) return "unread payload bytes dropped";
    if (log.Count(ecCantReadTag) > 0) return "body ends without End";
    return "other";
}

TEST(CorpusActions, BodiesReadAndRoundTrip) {
    const std::filesystem::path corpus = SWF_CORPUS_DIR;
    if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
    const std::vector<tActionBody> bodies = testing::CorpusActionBodies(corpus);
    ASSERT_GT(bodies.size(), 1000u);

    int64_t actions = 0;
    int identical = 0;
    int trailingAfterEnd = 0;
    std::map<std::string, int> causes;
    std::vector<std::string> readFailures;
    for (const tActionBody& body : bodies) {
        SCOPED_TRACE(body.File);
        tSWF document;
        document.Header()->SetVersion(body.Version);
        tLogWatch log;
        auto first = ReadActions(body.Bytes, &document);
        if (log.Count(ecCantRead) > 0) readFailures.push_back(body.File + ": " + log.Last());
        const std::vector<int32_t> sizes = first->RecordSizes();
        const int64_t consumed = std::accumulate(sizes.begin(), sizes.end(), int64_t{0});
        bool written = false;
        const tBytes bytes = WriteObject(*first, &written);
        ASSERT_TRUE(written);
        auto second = ReadActions(bytes, &document);
        ASSERT_EQ(Describe(*first), Describe(*second));
        ASSERT_EQ(WriteObject(*second), bytes);

        actions += first->Count();
        trailingAfterEnd += consumed < static_cast<int64_t>(body.Bytes.size());
        if (bytes == tBytes(body.Bytes.begin(), body.Bytes.begin() + std::min<int64_t>(consumed, body.Bytes.size()))) {
            ++identical;
        } else {
            const std::string cause = DifferenceCause(log);
            if (++causes[cause] <= 3) std::printf("differs (%s): %s\n", cause.c_str(), body.File.c_str());
        }
    }
    std::printf("%zu bodies, %lld actions, %d byte-identical, %d with bytes after End\n", bodies.size(),
                static_cast<long long>(actions), identical, trailingAfterEnd);
    for (const auto& [cause, count] : causes) std::printf("  %d differ: %s\n", count, cause.c_str());
    for (const std::string& failure : readFailures) std::printf("  read failure: %s\n", failure.c_str());
    EXPECT_TRUE(readFailures.empty());
    // Every body that comes back different has a cause the log names: bodies that
    // stop without their End record get one, and unread payload bytes are dropped.
    EXPECT_EQ(causes.count("other"), 0u);
}

}  // namespace
}  // namespace swf
