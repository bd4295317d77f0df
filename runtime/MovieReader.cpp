/*
 * ReadMovie checks the header bytes, lets the swf library parse a copy of the data, and walks the
 * parsed tag list into a TMovieModel. ReadTimeline groups tags into frames, closing one at each
 * ShowFrame; scripts are compiled from the library's action objects, sprites are read recursively
 * from the main timeline only, and every other tag is written back to bytes and decoded by ReadTag
 * or ReadDisplayTag. One TDisplayReadState is shared by the whole read, sprites included. Any
 * failure goes through Fail, which empties the model and sets the error text.
 */
#include "runtime/MovieReader.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

#include "swf/core/D_Storages.h"
#include "swf/core/F_Debugger.h"
#include "swf/core/SWF.h"
#include "swf/tags/T_DefineSprite.h"
#include "swf/tags/T_DoAction.h"
#include "runtime/DisplayReader.h"

namespace flashrt {
namespace {

using swf::tSWFStream;

// Tag codes of the SWF format that this reader handles itself; all others fall through to
// ReadDisplayTag.
enum : uint16_t {
    kTagEnd = 0,
    kTagShowFrame = 1,
    kTagSetBackgroundColor = 9,
    kTagDoAction = 12,
    kTagDoInitAction = 59,
    kTagDefineSound = 14,
    kTagStartSound = 15,
    kTagDefineSprite = 39,
    kTagFrameLabel = 43,
};

// A deflate stream cannot expand more than about 1032 times; a header announcing
// more than that is damaged, and trusting it would allocate gigabytes.
constexpr uint64_t kMaxInflateRatio = 1100;

// A zero-terminated string of the stream; false when the terminator is missing.
bool ReadCString(tSWFStream& stream, std::string& text) {
    text.clear();
    // Remaining can be zero or negative once the stream is at or past its end.
    const int32_t remaining = stream.Remaining();
    if (remaining <= 0) return false;
    const auto* begin = reinterpret_cast<const char*>(stream.Current());
    // The search is limited to the bytes left, so a missing terminator fails rather than reading
    // past the stream; on failure `text` stays empty and the position is unchanged.
    const void* end = std::memchr(begin, 0, static_cast<size_t>(remaining));
    if (end == nullptr) return false;
    text.assign(begin, static_cast<const char*>(end));
    // Advances past the terminator as well as the text.
    stream.SetPosition(stream.Position() + static_cast<uint32_t>(text.size() + 1));
    return true;
}

// Scripts keep the library's action list in compiled form; a tag of another
// class under the same code carries no actions the runtime could trust.
void ReadScripts(swf::tTag& tag, uint8_t version, TFrame& frame) {
    // The compiler is given the movie's version; DoAction goes to the frame's scripts and
    // DoInitAction to its init scripts.
    if (const auto* doAction = dynamic_cast<const swf::tDoActionTag*>(&tag)) {
        frame.Scripts.push_back(CompileActions(doAction->Actions(), version));
    } else if (const auto* init = dynamic_cast<const swf::tDoInitActionsTag*>(&tag)) {
        frame.InitScripts.push_back(CompileActions(init->Actions(), version));
    }
}

void ReadDefineSound(tSWFStream& body, TMovieModel& movie) {
    // UB(2) is at most 3, so the index always falls inside this four-entry table.
    static constexpr uint32_t kRates[] = {5512, 11025, 22050, 44100};
    const uint16_t id = body.U16();
    TSoundClip clip;
    // Fields are read in stream order: 4 bits of format, 2 of rate, then the size bit and the
    // stereo bit.
    clip.Format = static_cast<uint8_t>(body.UB(4));
    clip.SampleRate = kRates[body.UB(2)];
    clip.Is16Bit = body.Bit();
    clip.Stereo = body.Bit();
    clip.SampleCount = body.U32();
    // A body too short for the header stores nothing.
    if (!body.IsOK()) return;
    // Everything after the fixed fields is sample data.
    const int32_t rest = std::max<int32_t>(body.Remaining(), 0);
    clip.Data.assign(body.Current(), body.Current() + rest);
    // A later DefineSound with the same id replaces the earlier clip.
    movie.Sounds[id] = std::move(clip);
}

void ReadStartSound(tSWFStream& body, TFrame& frame) {
    const uint16_t id = body.U16();
    const uint8_t flags = body.U8();
    // 0x20 is the SOUNDINFO stop flag: a StartSound that stops a sound is not recorded as a start;
    // the rest of the sound info is not read.
    const bool stopsSound = (flags & 0x20) != 0;
    if (body.IsOK() && !stopsSound) frame.SoundStarts.push_back(id);
}

// The tags the runtime needs are taken from their bodies as the document holds
// them: whatever class the library reads a tag with, its body writes back the same.
void ReadTag(swf::tTag& tag, TMovieModel& movie, TFrame& frame, TDisplayReadState& display) {
    tSWFStream body;
    // The body is produced by serialising the parsed tag, then read again from position 0.
    if (!tag.Write(body)) return;
    body.SetPosition(0);
    switch (tag.TagCode()) {
    case kTagSetBackgroundColor: {
        const uint8_t red = body.U8(), green = body.U8(), blue = body.U8();
        if (body.IsOK()) {
            movie.HasBackground = true;
            // Packed as 0xRRGGBB: bytes 0x10, 0x20, 0x30 give 0x102030.
            movie.BackgroundColor = (uint32_t{red} << 16) | (uint32_t{green} << 8) | blue;
        }
        break;
    }
    case kTagDefineSound: ReadDefineSound(body, movie); break;
    case kTagStartSound: ReadStartSound(body, frame); break;
    // A label without a terminator leaves the frame's label empty.
    case kTagFrameLabel: ReadCString(body, frame.Label); break;
    // The display state carries across frames and sprites.
    default: ReadDisplayTag(tag.TagCode(), body, movie, frame, display); break;
    }
}

// Declared ahead so ReadSprite and ReadTimeline can call each other.
void ReadTimeline(const swf::tTagsItem& tags, TMovieModel& movie, TTimelineDef& timeline, TDisplayReadState& display);

// A sprite's own tag list holds its timeline; sprites do not nest.
void ReadSprite(const swf::tTag& tag, TMovieModel& movie, TDisplayReadState& display) {
    const auto* definition = dynamic_cast<const swf::tDefineSpriteTag*>(&tag);
    // A tag with code 39 that the library did not parse as a sprite is skipped.
    if (definition == nullptr) return;
    auto sprite = std::make_shared<TSpriteDef>();
    sprite->Id = definition->SpriteId();
    ReadTimeline(definition->Tags(), movie, *sprite, display);
    // The sprite is registered only after its timeline is complete; a repeated id replaces the
    // earlier character.
    movie.Characters[sprite->Id] = std::move(sprite);
}

void ReadTimeline(const swf::tTagsItem& tags, TMovieModel& movie, TTimelineDef& timeline, TDisplayReadState& display) {
    // The main timeline is recognised by address, so a DefineSprite found inside a sprite is
    // ignored.
    const bool isMain = &timeline == &movie;
    TFrame frame;
    for (int32_t i = 0; i < tags.Count(); ++i) {
        swf::tTag* tag = tags.Tag(i);
        if (tag == nullptr) continue;
        switch (tag->TagCode()) {
        // End does not stop the loop; any tags after it are still read.
        case kTagEnd: break;
        case kTagShowFrame:
            // Tags after the last ShowFrame stay in the local frame and are dropped when the
            // function returns.
            timeline.Frames.push_back(std::move(frame));
            frame = TFrame{};
            break;
        case kTagDoAction:
        case kTagDoInitAction: ReadScripts(*tag, movie.Version, frame); break;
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

// Bytes 4..7 hold the length little-endian (byte 3, the version, is skipped): 0x10 0x27 0 0 gives
// 10000.
uint32_t AnnouncedMovieLength(const uint8_t* data, size_t size) {
    if (data == nullptr || size < kMovieSignatureSize) return 0;
    if ((data[0] != 'F' && data[0] != 'C') || data[1] != 'W' || data[2] != 'S') return 0;
    return uint32_t{data[4]} | (uint32_t{data[5]} << 8) | (uint32_t{data[6]} << 16) | (uint32_t{data[7]} << 24);
}

bool ReadMovie(const uint8_t* data, size_t size, TMovieModel& movie, std::string& error) {
    movie = TMovieModel{};
    const uint32_t fileLength = AnnouncedMovieLength(data, size);
    // A result of 0 means the signature is missing; a stated length below 8 cannot hold even the
    // signature.
    if (fileLength < kMovieSignatureSize) return Fail(movie, error, "not a movie (no FWS or CWS header)");
    // The library stream takes a 32-bit size.
    if (size > UINT32_MAX) return Fail(movie, error, "movie larger than 4 GiB");
    const bool compressed = data[0] == 'C';
    const uint64_t storedBody = size - kMovieSignatureSize;
    // fileLength is at least 8 here, so the subtraction cannot wrap; e.g. 100 stored body bytes
    // allow up to 101 * 1100 = 111100 announced body bytes, and the +1 lets very short bodies
    // through.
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
    // The atomic counter gives concurrent reads distinct serials; the first movie gets 1.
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
    // The model is filled before the timeline is read because ReadScripts uses movie.Version.
    ReadTimeline(*document.Tags(), movie, movie, display);
    return true;
}

}  // namespace flashrt
