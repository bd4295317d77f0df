#include "runtime/MovieReader.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

#include "swf/core/D_Storages.h"
#include "swf/core/F_Debugger.h"
#include "swf/core/SWF.h"
#include "swf/tags/T_DefineSprite.h"
#include "runtime/DisplayReader.h"

namespace flashrt {
namespace {

using swf::tSWFStream;

enum : uint16_t {
    kTagEnd = 0,
    kTagShowFrame = 1,
    kTagSetBackgroundColor = 9,
    kTagDoAction = 12,
    kTagDefineSound = 14,
    kTagStartSound = 15,
    kTagDefineSprite = 39,
    kTagFrameLabel = 43,
};

enum : uint8_t {
    kActionEnd = 0x00,
    kActionNextFrame = 0x04,
    kActionPreviousFrame = 0x05,
    kActionPlay = 0x06,
    kActionStop = 0x07,
    kActionPop = 0x17,
    kActionStringAdd = 0x21,
    kActionGotoFrame = 0x81,
    kActionGetURL = 0x83,
    kActionConstantPool = 0x88,
    kActionGotoLabel = 0x8C,
    kActionPush = 0x96,
    kActionGetURL2 = 0x9A,
};

// A deflate stream cannot expand more than about 1032 times; a header announcing
// more than that is damaged, and trusting it would allocate gigabytes.
constexpr uint64_t kMaxInflateRatio = 1100;

// A zero-terminated string of the stream; false when the terminator is missing.
bool ReadCString(tSWFStream& stream, std::string& text) {
    text.clear();
    const int32_t remaining = stream.Remaining();
    if (remaining <= 0) return false;
    const auto* begin = reinterpret_cast<const char*>(stream.Current());
    const void* end = std::memchr(begin, 0, static_cast<size_t>(remaining));
    if (end == nullptr) return false;
    text.assign(begin, static_cast<const char*>(end));
    stream.SetPosition(stream.Position() + static_cast<uint32_t>(text.size() + 1));
    return true;
}

double ReadSwfDouble(tSWFStream& stream) {
    // Stored as two little-endian words, the high word first.
    const uint64_t high = stream.U32();
    const uint64_t low = stream.U32();
    const uint64_t bits = (high << 32) | low;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool ReadPushValue(tSWFStream& stream, TPushValue& value) {
    using TKind = TPushValue::TKind;
    switch (stream.U8()) {
    case 0: value.Kind = TKind::String; return ReadCString(stream, value.Text);
    case 1: value.Kind = TKind::Number; value.Number = stream.Float(); break;
    case 4: stream.U8(); value.Kind = TKind::Undefined; break;  // registers are not kept
    case 5: value.Kind = TKind::Number; value.Number = stream.U8() != 0 ? 1 : 0; break;
    case 6: value.Kind = TKind::Number; value.Number = ReadSwfDouble(stream); break;
    case 7: value.Kind = TKind::Number; value.Number = static_cast<int32_t>(stream.U32()); break;
    case 8: value.Kind = TKind::Constant; value.Index = stream.U8(); break;
    case 9: value.Kind = TKind::Constant; value.Index = stream.U16(); break;
    default: value.Kind = TKind::Undefined; break;  // null, undefined and unknown types
    }
    return stream.IsOK();
}

// The action, or false for records the runtime does not interpret or cannot read.
bool ReadAction(uint8_t code, tSWFStream& body, TFrameAction& action) {
    switch (code) {
    case kActionStop: action.Kind = TActionKind::Stop; return true;
    case kActionPlay: action.Kind = TActionKind::Play; return true;
    case kActionNextFrame: action.Kind = TActionKind::NextFrame; return true;
    case kActionPreviousFrame: action.Kind = TActionKind::PreviousFrame; return true;
    case kActionPop: action.Kind = TActionKind::Pop; return true;
    case kActionStringAdd: action.Kind = TActionKind::StringAdd; return true;
    case kActionGetURL2: action.Kind = TActionKind::GetURL2; return true;
    case kActionGotoFrame:
        action.Kind = TActionKind::GotoFrame;
        action.Frame = body.U16();
        return body.IsOK();
    case kActionGotoLabel:
        action.Kind = TActionKind::GotoLabel;
        return ReadCString(body, action.Text);
    case kActionGetURL:
        action.Kind = TActionKind::GetURL;
        return ReadCString(body, action.Text) && ReadCString(body, action.Target);
    case kActionConstantPool: {
        action.Kind = TActionKind::ConstantPool;
        const uint16_t count = body.U16();
        for (uint16_t i = 0; i < count && body.IsOK(); ++i) {
            std::string constant;
            if (!ReadCString(body, constant)) return false;
            action.Constants.push_back(std::move(constant));
        }
        return body.IsOK();
    }
    case kActionPush:
        action.Kind = TActionKind::Push;
        while (body.Remaining() > 0) {
            TPushValue value;
            if (!ReadPushValue(body, value)) return false;
            action.Values.push_back(std::move(value));
        }
        return true;
    default: return false;
    }
}

void ReadDoAction(tSWFStream& body, TFrame& frame) {
    while (body.Remaining() > 0) {
        uint8_t code = 0;
        tSWFStream actionBody;
        if (!body.ReadActionHeader(code, actionBody) || !body.IsOK() || code == kActionEnd) return;
        TFrameAction action;
        if (ReadAction(code, actionBody, action)) frame.Actions.push_back(std::move(action));
    }
}

void ReadDefineSound(tSWFStream& body, TMovieModel& movie) {
    static constexpr uint32_t kRates[] = {5512, 11025, 22050, 44100};
    const uint16_t id = body.U16();
    TSoundClip clip;
    clip.Format = static_cast<uint8_t>(body.UB(4));
    clip.SampleRate = kRates[body.UB(2)];
    clip.Is16Bit = body.Bit();
    clip.Stereo = body.Bit();
    clip.SampleCount = body.U32();
    if (!body.IsOK()) return;
    const int32_t rest = std::max<int32_t>(body.Remaining(), 0);
    clip.Data.assign(body.Current(), body.Current() + rest);
    movie.Sounds[id] = std::move(clip);
}

void ReadStartSound(tSWFStream& body, TFrame& frame) {
    const uint16_t id = body.U16();
    const uint8_t flags = body.U8();
    const bool stopsSound = (flags & 0x20) != 0;
    if (body.IsOK() && !stopsSound) frame.SoundStarts.push_back(id);
}

// The tags the runtime needs are taken from their bodies as the document holds
// them: whatever class the library reads a tag with, its body writes back the same.
void ReadTag(swf::tTag& tag, TMovieModel& movie, TFrame& frame, TDisplayReadState& display) {
    tSWFStream body;
    if (!tag.Write(body)) return;
    body.SetPosition(0);
    switch (tag.TagCode()) {
    case kTagSetBackgroundColor: {
        const uint8_t red = body.U8(), green = body.U8(), blue = body.U8();
        if (body.IsOK()) {
            movie.HasBackground = true;
            movie.BackgroundColor = (uint32_t{red} << 16) | (uint32_t{green} << 8) | blue;
        }
        break;
    }
    case kTagDoAction: ReadDoAction(body, frame); break;
    case kTagDefineSound: ReadDefineSound(body, movie); break;
    case kTagStartSound: ReadStartSound(body, frame); break;
    case kTagFrameLabel: ReadCString(body, frame.Label); break;
    default: ReadDisplayTag(tag.TagCode(), body, movie, frame, display); break;
    }
}

void ReadTimeline(const swf::tTagsItem& tags, TMovieModel& movie, TTimelineDef& timeline, TDisplayReadState& display);

// A sprite's own tag list holds its timeline; sprites do not nest.
void ReadSprite(const swf::tTag& tag, TMovieModel& movie, TDisplayReadState& display) {
    const auto* definition = dynamic_cast<const swf::tDefineSpriteTag*>(&tag);
    if (definition == nullptr) return;
    auto sprite = std::make_shared<TSpriteDef>();
    sprite->Id = definition->SpriteId();
    ReadTimeline(definition->Tags(), movie, *sprite, display);
    movie.Characters[sprite->Id] = std::move(sprite);
}

void ReadTimeline(const swf::tTagsItem& tags, TMovieModel& movie, TTimelineDef& timeline, TDisplayReadState& display) {
    const bool isMain = &timeline == &movie;
    TFrame frame;
    for (int32_t i = 0; i < tags.Count(); ++i) {
        swf::tTag* tag = tags.Tag(i);
        if (tag == nullptr) continue;
        switch (tag->TagCode()) {
        case kTagEnd: break;
        case kTagShowFrame:
            timeline.Frames.push_back(std::move(frame));
            frame = TFrame{};
            break;
        case kTagDefineSprite:
            if (isMain) ReadSprite(*tag, movie, display);
            break;
        default: ReadTag(*tag, movie, frame, display); break;
        }
    }
}

bool Fail(TMovieModel& movie, std::string& error, const char* why) {
    movie = TMovieModel{};
    error = why;
    return false;
}

}  // namespace

uint32_t AnnouncedMovieLength(const uint8_t* data, size_t size) {
    if (data == nullptr || size < kMovieSignatureSize) return 0;
    if ((data[0] != 'F' && data[0] != 'C') || data[1] != 'W' || data[2] != 'S') return 0;
    return uint32_t{data[4]} | (uint32_t{data[5]} << 8) | (uint32_t{data[6]} << 16) | (uint32_t{data[7]} << 24);
}

bool ReadMovie(const uint8_t* data, size_t size, TMovieModel& movie, std::string& error) {
    movie = TMovieModel{};
    const uint32_t fileLength = AnnouncedMovieLength(data, size);
    if (fileLength < kMovieSignatureSize) return Fail(movie, error, "not a movie (no FWS or CWS header)");
    if (size > UINT32_MAX) return Fail(movie, error, "movie larger than 4 GiB");
    const bool compressed = data[0] == 'C';
    const uint64_t storedBody = size - kMovieSignatureSize;
    if (compressed && uint64_t{fileLength} - kMovieSignatureSize > (storedBody + 1) * kMaxInflateRatio)
        return Fail(movie, error, "compressed movie announces an impossible length");

    tSWFStream stream;
    if (!stream.WriteBytes(data, static_cast<uint32_t>(size))) return Fail(movie, error, "out of memory");
    stream.SetPosition(0);
    swf::tSWF document;
    document.Read(stream);  // damage after the header only shortens the tag list
    // The runtime's copy of the library keeps a log nobody reads: keep it from growing.
    swf::Debugger().Clear();

    const swf::tHeaderItem* header = document.Header();
    if (header == nullptr || header->FrameRect() == nullptr) return Fail(movie, error, "movie header is unreadable");
    if (compressed && !header->Compressed()) return Fail(movie, error, "compressed movie body does not inflate");
    if (document.Tags() == nullptr || document.Tags()->Count() == 0)
        return Fail(movie, error, "movie header is truncated");

    const swf::tRectItem& frameRect = *header->FrameRect();
    static std::atomic<uint64_t> serials{0};
    movie.Serial = ++serials;
    movie.Version = header->Version();
    movie.Compressed = header->Compressed();
    movie.FileLength = fileLength;
    movie.XMin = frameRect.Xmin();
    movie.XMax = frameRect.Xmax();
    movie.YMin = frameRect.Ymin();
    movie.YMax = frameRect.Ymax();
    movie.FrameRate = header->FrameRate();
    TDisplayReadState display;
    ReadTimeline(*document.Tags(), movie, movie, display);
    return true;
}

}  // namespace flashrt
