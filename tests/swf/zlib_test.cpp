/*
 * Checks CompressTail and DecompressTail. Each replaces a run of bytes starting at the stream's
 * position with its deflated or inflated form, and leaves the position where the run began. Framed
 * builds each stream as head, middle and tail, positioned just after the head. Comparing all the
 * bytes then shows that the calls touch only the middle. The cases cover a round trip, counts
 * beyond the end, zero filling or cutting to the expected size, and failures that must leave the
 * bytes and the position as they were.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <string>

#include "StreamBytes.h"
#include "swf/core/D_ZLib2SWF.h"

namespace swf {
namespace {

using test::Bytes;
using test::Deflate;
using Bytes8 = std::vector<uint8_t>;

tSWFStream Framed(const Bytes8& head, const Bytes8& middle, const Bytes8& tail) {
    tSWFStream s;
    for (const Bytes8* part : {&head, &middle, &tail}) s.WriteBytes(part->data(), static_cast<uint32_t>(part->size()));
    s.SetPosition(static_cast<uint32_t>(head.size()));
    return s;
}

const Bytes8 kHead = {'H', 'D'};
const Bytes8 kTail = {'T'};

TEST(ZLibSteps, CompressThenInflateInTheMiddleOfAStream) {
    Bytes8 payload(5000);
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i % 17);
    tSWFStream s = Framed(kHead, payload, kTail);

    ASSERT_TRUE(CompressTail(s, static_cast<uint32_t>(payload.size())));
    EXPECT_EQ(s.Position(), 2u);
    const Bytes8 deflated = Deflate(payload);
    // The 5000 bytes shrink to the deflated length, so the size is 2 + that length + 1, while the
    // head and tail stay in place.
    EXPECT_EQ(s.Size(), kHead.size() + deflated.size() + kTail.size());
    EXPECT_EQ(Bytes8(s.Memory() + 2, s.Memory() + 2 + deflated.size()), deflated);  // level 9, as zlib makes it

    ASSERT_TRUE(DecompressTail(s, static_cast<uint32_t>(deflated.size()), static_cast<int64_t>(payload.size())));
    EXPECT_EQ(s.Position(), 2u);
    Bytes8 expected = kHead;
    expected.insert(expected.end(), payload.begin(), payload.end());
    expected.push_back('T');
    EXPECT_EQ(Bytes(s), expected);
}

TEST(ZLibSteps, CountsAreLimitedToTheRemainingBytes) {
    tSWFStream s = Framed(kHead, {}, {});
    EXPECT_TRUE(CompressTail(s, 0));
    // With nothing after the head, a count of 1000 is cut to 0. Like a count of 0, it succeeds
    // without adding any bytes.
    EXPECT_TRUE(CompressTail(s, 1000));
    EXPECT_EQ(Bytes(s), kHead);
}

TEST(ZLibSteps, ShortOutputIsZeroFilledToTheExpectedSize) {
    const Bytes8 payload = {1, 2, 3};
    tSWFStream s = Framed({}, Deflate(payload), {});
    ASSERT_TRUE(DecompressTail(s, s.Size(), 8));
    // Three inflated bytes are padded with five zeros up to the expected size of 8.
    EXPECT_EQ(Bytes(s), (Bytes8{1, 2, 3, 0, 0, 0, 0, 0}));

    tSWFStream cut = Framed({}, Deflate(Bytes8(100, 7)), {});
    ASSERT_TRUE(DecompressTail(cut, cut.Size(), 10));  // longer output is cut to the expected size
    EXPECT_EQ(Bytes(cut), Bytes8(10, 7));
}

TEST(ZLibSteps, FailuresLeaveTheStreamUnchanged) {
    const Bytes8 deflated = Deflate(Bytes8(1000, 1));
    struct Case { const char* what; Bytes8 data; int64_t expected; };
    const Case cases[] = {
        {"negative size", deflated, -1},
        {"scratch beyond 2 GiB", deflated, int64_t{1} << 30},
        {"truncated stream", Bytes8(deflated.begin(), deflated.begin() + 10), 1000},
        {"not zlib", {0x12, 0x34, 0x56}, 10},
        {"empty input", {}, 0},
        {"input longer than the output", Bytes8(40, 0xAB), 2},
    };
    for (const auto& c : cases) {
        tSWFStream s = Framed(kHead, c.data, kTail);
        const Bytes8 before = Bytes(s);
        EXPECT_FALSE(DecompressTail(s, static_cast<uint32_t>(c.data.size()), c.expected)) << c.what;
        EXPECT_EQ(Bytes(s), before) << c.what;
        EXPECT_EQ(s.Position(), 2u) << c.what;
    }
}

TEST(ZLibSteps, OutputBeyondTheScratchLimitFails) {
    // 1 MiB of zeros deflates to about 1 KiB; an expected size of 0 allows only
    // 2 * (count + 0) + 66048 bytes of output, far less than the stream holds.
    const Bytes8 deflated = Deflate(Bytes8(1 << 20, 0));
    tSWFStream s = Framed({}, deflated, {});
    EXPECT_FALSE(DecompressTail(s, s.Size(), 0));
    // The failed call leaves the deflated bytes where they were, so the size is still theirs.
    EXPECT_EQ(s.Size(), deflated.size());
}

}  // namespace
}  // namespace swf
