// Display-list and control tags: place, remove, background, labels, assets,
// protection, and the clip actions of PlaceObject2.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TagBytes.h"
#include "swf/core/SWF.h"
#include "swf/tags/T_DefineSprite.h"
#include "swf/tags/T_ExportAssets.h"
#include "swf/tags/T_FrameLabel.h"
#include "swf/tags/T_ImportAssets.h"
#include "swf/tags/T_PlaceObject.h"
#include "swf/tags/T_PlaceObject2.h"
#include "swf/tags/T_Protect.h"
#include "swf/tags/T_RemoveObject.h"
#include "swf/tags/T_RemoveObject2.h"
#include "swf/tags/T_SetBackgroundColor.h"

namespace swf {
namespace {

using test::Load;
using test::RoundTrip;
using test::WrittenBytes;
using Bytes = std::vector<uint8_t>;

std::unique_ptr<tSWF> Document(uint8_t version) {
    auto document = std::make_unique<tSWF>();
    document->Header()->SetCompressed(false);
    document->Header()->SetVersion(version);
    return document;
}

bool AnyLineHas(const test::LogCapture& log, const std::string& text) {
    for (const auto& line : log.Lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// Each case pairs a factory with a body that must survive two trips unchanged: read then write,
// and a copy with no owning document written on its own. The second check shows that a copy keeps
// every field it read. The bodies follow the SWF layouts. RemoveObject is character 1 at depth 2.
// ExportAssets has count 2, then (1, "a") and (2, "bc"). ImportAssets has URL "u", count 1, then
// (9, "n"). Protect appears both with a payload and with an empty body.
TEST(DisplayListTagsTest, FixedBodiesWriteBackUnchanged) {
    struct Case {
        std::function<std::unique_ptr<tTag>()> make;
        Bytes body;
    };
    // The second PlaceObject2 body decodes as flags 0x7F, depth 3, character 4, an empty matrix
    // byte, an empty colour transform byte, ratio 5, name "n" and clip depth 6.
    const Case cases[] = {
        {[] { return std::make_unique<tReMoveObjectTag>(nullptr, kAnyStyle); }, {0x01, 0x00, 0x02, 0x00}},
        {[] { return std::make_unique<tReMoveObject2Tag>(nullptr, kAnyStyle); }, {0x05, 0x00}},
        {[] { return std::make_unique<tSetBackGroundColorTag>(nullptr, 3); }, {0x10, 0x20, 0x30}},
        {[] { return std::make_unique<tProtectTag>(nullptr, kAnyStyle); }, {0x00, 0x00, 'x', 0x00}},
        {[] { return std::make_unique<tProtectTag>(nullptr, kAnyStyle); }, {}},
        {[] { return std::make_unique<tExportAssetsTag>(nullptr, kAnyStyle); },
         {0x02, 0x00, 0x01, 0x00, 'a', 0x00, 0x02, 0x00, 'b', 'c', 0x00}},
        {[] { return std::make_unique<tImportAssetsTag>(nullptr, kAnyStyle); },
         {'u', 0x00, 0x01, 0x00, 0x09, 0x00, 'n', 0x00}},
        // PlaceObject2 with flags 0x06: depth, character id and a matrix.
        {[] { return std::make_unique<tPlaceObject2Tag>(nullptr, kAnyStyle); }, {0x06, 0x01, 0x00, 0x02, 0x00, 0x00}},
        // Every optional field but clip actions: 0x7E plus move.
        {[] { return std::make_unique<tPlaceObject2Tag>(nullptr, kAnyStyle); },
         {0x7F, 0x03, 0x00, 0x04, 0x00, 0x00, 0x00, 0x05, 0x00, 'n', 0x00, 0x06, 0x00}},
    };
    for (const Case& c : cases) {
        auto tag = c.make();
        // RoundTrip reads the body into the tag and returns what the tag then writes. The class
        // name in the failure message identifies which case broke.
        EXPECT_EQ(RoundTrip(*tag, c.body), c.body) << tag->ClassName();
        // The copy has a null owner, so its written bytes come only from the copied fields.
        auto copy = tag->MakeCopy<tTag>(nullptr, kAnyStyle);
        EXPECT_EQ(WrittenBytes(*copy), c.body) << tag->ClassName();
    }
}

// The body is the all-fields PlaceObject2 from above. Each getter is checked against the byte that
// its flag bit brings into the body.
TEST(DisplayListTagsTest, PlaceObject2FieldsFollowTheirFlags) {
    tPlaceObject2Tag tag(nullptr, kAnyStyle);
    RoundTrip(tag, {0x7F, 0x03, 0x00, 0x04, 0x00, 0x00, 0x00, 0x05, 0x00, 'n', 0x00, 0x06, 0x00});
    EXPECT_EQ(tag.Depth(), 3);
    EXPECT_EQ(tag.CharacterId(), 4);
    EXPECT_TRUE(tag.HasMatrix());
    ASSERT_TRUE(tag.HasColorTransform());
    // The colour transform of PlaceObject2 is read in its form with alpha, even when its byte
    // holds no terms.
    EXPECT_TRUE(tag.ColorTransform()->HasAlpha());
    EXPECT_EQ(tag.Ratio(), 5);
    EXPECT_EQ(tag.Name()->AsString(), "n");
    EXPECT_EQ(tag.ClipDepth(), 6);
    EXPECT_EQ(tag.Move(), 1);

    // Clearing the name flag and the colour transform drops bits 0x20 and 0x08, so 0x7F becomes
    // 0x57. The output also loses the colour transform byte and the "n", 0x00 name.
    tag.SetHasName(false);
    tag.SetColorTransform(nullptr);
    EXPECT_FALSE(tag.HasColorTransform());
    EXPECT_EQ(WrittenBytes(tag), (Bytes{0x57, 0x03, 0x00, 0x04, 0x00, 0x00, 0x05, 0x00, 0x06, 0x00}));
}

// PlaceObject is character 1, depth 2 and an empty matrix byte, followed by an optional colour
// transform.
TEST(DisplayListTagsTest, PlaceObjectDropsAnIdentityColourTransform) {
    tPlaceObjectTag plain(nullptr, kAnyStyle);
    EXPECT_EQ(RoundTrip(plain, {0x01, 0x00, 0x02, 0x00, 0x00}), (Bytes{0x01, 0x00, 0x02, 0x00, 0x00}));
    EXPECT_FALSE(plain.HasColorTransform());

    tPlaceObjectTag identity(nullptr, kAnyStyle);
    // A trailing 0x00 has neither add nor multiply terms. It is read as an identity transform, and
    // the tag then writes and reports no transform at all.
    EXPECT_EQ(RoundTrip(identity, {0x01, 0x00, 0x02, 0x00, 0x00, 0x00}), (Bytes{0x01, 0x00, 0x02, 0x00, 0x00}));
    EXPECT_FALSE(identity.HasColorTransform());

    // Add terms (1, 0, 0) in 2 bits, without alpha.
    tPlaceObjectTag tinted(nullptr, kAnyStyle);
    // 0x89 gives add flag 1, multiply flag 0, a bit width of 2 and red 01, which is 1. Green and
    // blue come out 0 from the following zero bits.
    const Bytes body = {0x01, 0x00, 0x02, 0x00, 0x00, 0x89, 0x00};
    EXPECT_EQ(RoundTrip(tinted, body), body);
    ASSERT_TRUE(tinted.HasColorTransform());
    EXPECT_EQ(tinted.ColorTransform().RedAdd(), 1);
}

// Clip actions with one record (load event, a lone End action) and the end record.
Bytes ClipActionsBody(bool wide) {
    // The same load event, bit 0, written as two bytes for the narrow layout or four for the wide
    // one. `none` is the all-zero end record in the same width.
    const Bytes flags = wide ? Bytes{0x01, 0x00, 0x00, 0x00} : Bytes{0x01, 0x00};
    const Bytes none = wide ? Bytes{0x00, 0x00, 0x00, 0x00} : Bytes{0x00, 0x00};
    // The PlaceObject2 part: depth 1, character 2, then the reserved word of the clip actions.
    Bytes body = {0x82, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00};  // has clip actions and character
    body.insert(body.end(), flags.begin(), flags.end());
    // The first insert is the all-events field and the second is the single record's own event
    // flags.
    body.insert(body.end(), flags.begin(), flags.end());
    // An action-record size of 1 followed by the single End action byte.
    body.insert(body.end(), {0x01, 0x00, 0x00, 0x00, 0x00});
    body.insert(body.end(), none.begin(), none.end());
    return body;
}

// The tag is read under a version 5 document, so it reads two-byte event flags and writes them
// back the same way. Copied into a version 6 document, it writes the four-byte layout.
TEST(DisplayListTagsTest, ClipEventFlagsWidenFromVersion6) {
    auto v5 = Document(5);
    auto v6 = Document(6);
    tPlaceObject2Tag tag(v5.get(), kAnyStyle);
    EXPECT_EQ(RoundTrip(tag, ClipActionsBody(false)), ClipActionsBody(false));
    ASSERT_TRUE(tag.HasClipActions());
    ASSERT_EQ(tag.ClipActions()->Records().Count(), 1);
    EXPECT_EQ(tag.ClipActions()->Records().Record(0)->EventFlags().Flag(ceLoad), 1);

    auto copy = tag.MakeCopy<tPlaceObject2Tag>(v6.get(), kAnyStyle);
    EXPECT_EQ(WrittenBytes(*copy), ClipActionsBody(true));

    // An item that belongs to no document takes the newest layout.
    auto orphan = tag.MakeCopy<tPlaceObject2Tag>(nullptr, kAnyStyle);
    EXPECT_EQ(WrittenBytes(*orphan), ClipActionsBody(true));
}

// The bytes are the little-endian value 0x0007FFFF, with bits 0 to 18 set. Bit 18 has no named
// event, so it is kept in OtherBits and written back. Without that, a later-version event would be
// lost on rewrite.
TEST(DisplayListTagsTest, ClipEventFlagsKeepEventsOfLaterVersions) {
    tClipEventFlagsItem flags(nullptr, kAnyStyle);
    tSWFStream in;
    Load(in, {0xFF, 0xFF, 0x07, 0x00});
    ASSERT_TRUE(flags.Read(in));
    EXPECT_EQ(flags.Flag(ceKeyPress), 1);
    EXPECT_EQ(flags.OtherBits(), 0x40000u);
    EXPECT_EQ(WrittenBytes(flags), (Bytes{0xFF, 0xFF, 0x07, 0x00}));
    flags.SetFlag(ceKeyPress, 2);  // only a byte of exactly 1 sets the event
    // Setting the flag to 2 clears the key-press bit 0x20000, so 0x7FFFF becomes 0x5FFFF.
    EXPECT_EQ(flags.Value(), 0x5FFFFu);

    // A record for the construct event alone (bit 18) is not the end record.
    tClipActionsRecordItem construct(nullptr, kAnyStyle);
    // Event flags 0x00040000, action size 1, then the End action. All nine bytes are consumed.
    Load(in, {0x00, 0x00, 0x04, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00});
    ASSERT_TRUE(construct.Read(in));
    EXPECT_FALSE(construct.IsEmpty());
    EXPECT_EQ(in.Position(), in.Size());

    // Two bytes cannot hold drag out (bit 16): the write fails rather than dropping it.
    auto v5 = Document(5);
    // The copy takes the narrow layout of its version 5 document.
    auto narrow = flags.MakeCopy<tClipEventFlagsItem>(v5.get(), kAnyStyle);
    narrow->SetValue(1u << ceDragOut);
    tSWFStream out;
    EXPECT_FALSE(narrow->Write(out));
}

// Key-press flags 0x00020000 with an action size of 0. No key code byte and no actions are read,
// so the trailing 0xAB stays unread at offset 8.
TEST(DisplayListTagsTest, KeyPressRecordOfSizeZeroHasNoKeyCode) {
    tClipActionsRecordItem record(nullptr, kAnyStyle);
    tSWFStream in;
    Load(in, {0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xAB});
    ASSERT_TRUE(record.Read(in));
    EXPECT_EQ(record.EventFlags().Flag(ceKeyPress), 1);
    EXPECT_EQ(record.KeyCode(), 0);
    EXPECT_EQ(record.Actions().Count(), 0);
    EXPECT_EQ(in.Position(), 8u);

    // Written with a key code and an End action.
    record.SetKeyCode(0x20);
    // The written size becomes 2: one key code byte (0x20) plus the End action 0x00.
    EXPECT_EQ(WrittenBytes(record), (Bytes{0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x00, 0x20, 0x00}));
}

TEST(DisplayListTagsTest, ClipActionSizeBeyondTheBodyIsCutToIt) {
    // A key-press record that claims 100 bytes; only the key code and an End follow.
    tClipActionsRecordItem record(nullptr, kAnyStyle);
    tSWFStream in;
    // The size field is 0x64, which is 100. Only two bytes follow it, key code 0x41 and End.
    Load(in, {0x00, 0x00, 0x02, 0x00, 0x64, 0x00, 0x00, 0x00, 0x41, 0x00});
    test::LogCapture log;
    EXPECT_TRUE(record.Read(in));
    // The read succeeds but logs a cut to the two bytes that remain. "(2)" in the log is that
    // length.
    EXPECT_TRUE(log.Has(ecDumpCut));
    EXPECT_TRUE(AnyLineHas(log, "(2)"));
    EXPECT_EQ(record.KeyCode(), 0x41);
    EXPECT_EQ(in.Position(), in.Size());
    EXPECT_TRUE(in.IsOK());
}

// Ten bytes: the reserved word 0x0007, four-byte all-events flags (the item has no document) and a
// four-byte end record.
TEST(DisplayListTagsTest, NonZeroClipActionsReservedWordIsAHint) {
    tClipActionsItem clip(nullptr, kAnyStyle);
    tSWFStream in;
    Load(in, {0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    test::LogCapture log;
    ASSERT_TRUE(clip.Read(in));
    EXPECT_TRUE(log.Has(ecReservedNotZero));
    // The non-zero reserved word is only logged, and it is written back as zero.
    EXPECT_EQ(WrittenBytes(clip), (Bytes{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

// The body is the label "f" followed by the anchor byte 0x01. Each case reads the same body under
// a different document version. All three report the flag after reading, but only version 5 logs
// it and drops the byte when writing. With no document the item takes the newest layout and keeps
// the anchor.
TEST(DisplayListTagsTest, NamedAnchorNeedsVersion6) {
    const Bytes withAnchor = {'f', 0x00, 0x01};
    struct Case {
        int version;  // 0: no document
        bool logged;
        Bytes written;
    };
    const Case cases[] = {
        {6, false, withAnchor},
        {5, true, {'f', 0x00}},
        {0, false, withAnchor},
    };
    for (const Case& c : cases) {
        // Version 0 leaves the unique_ptr empty, so the label gets a null document.
        auto document = c.version != 0 ? Document(static_cast<uint8_t>(c.version)) : nullptr;
        tFrameLabelTag label(document.get(), kAnyStyle);
        test::LogCapture log;
        tSWFStream in;
        Load(in, withAnchor);
        ASSERT_TRUE(label.Read(in));
        EXPECT_TRUE(label.HasNamedAnchorFlag());
        EXPECT_EQ(AnyLineHas(log, "\"HasNamedAnchorFlag\""), c.logged) << c.version;
        EXPECT_EQ(WrittenBytes(label), c.written) << c.version;
    }

    tFrameLabelTag plain(nullptr, kAnyStyle);
    // Without the trailing byte the label reads with no anchor and writes back only the name.
    EXPECT_EQ(RoundTrip(plain, {'f', 0x00}), (Bytes{'f', 0x00}));
    EXPECT_FALSE(plain.HasNamedAnchorFlag());
}

TEST(DisplayListTagsTest, SpriteParsesOnlyControlTags) {
    // Sprite 3 with one frame: a DefineShape (code 2), a RemoveObject2, ShowFrame, End.
    const Bytes body = {0x03, 0x00, 0x01, 0x00, 0x83, 0x00, 0xAA, 0xBB, 0xCC,
                        0x02, 0x07, 0x05, 0x00, 0x40, 0x00, 0x00, 0x00};
    // After id 3 and frame count 1, the body holds three tags. Header 0x0083 is code 2 with length
    // 3, followed by AA BB CC. Header 0x0702 is code 28 with length 2, followed by 05 00. Then
    // come 0x0040 (ShowFrame) and 0x0000 (End).
    tDefineSpriteTag sprite(nullptr, kAnyStyle);
    test::LogCapture log;
    EXPECT_EQ(RoundTrip(sprite, body), body);
    EXPECT_EQ(sprite.SpriteId(), 3);
    // Three tags are listed, so the closing End is kept outside Tags().
    ASSERT_EQ(sprite.Tags().Count(), 3);
    // DefineShape is not a control tag, so in a sprite it stays a raw unknown tag and a warning is
    // logged.
    EXPECT_STREQ(sprite.Tags().Tag(0)->ClassName(), "tUnKnownTag");
    EXPECT_STREQ(sprite.Tags().Tag(1)->ClassName(), "tReMoveObject2Tag");
    EXPECT_TRUE(log.Has(ecUnknownTag));

    auto copy = sprite.MakeCopy<tDefineSpriteTag>(nullptr, kAnyStyle);
    // The copy keeps sprite mode, so its nested tags keep the same classes and the same bytes.
    EXPECT_TRUE(copy->Tags().SpriteMode());
    EXPECT_EQ(WrittenBytes(*copy), body);
}

TEST(DisplayListTagsTest, ShortBodiesFailTheRead) {
    // The two-byte body 0x06 0x01 is too short for each tag's required fields. RemoveObject needs
    // four bytes and SetBackgroundColor needs three. PlaceObject2 reads 0x06 as its flags, which
    // ask for a two-byte depth, but only 0x01 follows.
    const std::function<std::unique_ptr<tTag>()> makers[] = {
        [] { return std::make_unique<tReMoveObjectTag>(nullptr, kAnyStyle); },
        [] { return std::make_unique<tPlaceObjectTag>(nullptr, kAnyStyle); },
        [] { return std::make_unique<tPlaceObject2Tag>(nullptr, kAnyStyle); },
        [] { return std::make_unique<tSetBackGroundColorTag>(nullptr, kAnyStyle); },
        [] { return std::make_unique<tImportAssetsTag>(nullptr, kAnyStyle); },
    };
    for (const auto& make : makers) {
        auto tag = make();
        tSWFStream in;
        Load(in, {0x06, 0x01});
        EXPECT_FALSE(tag->Read(in)) << tag->ClassName();
    }
}

}  // namespace
}  // namespace swf
