/*
 * Runs the player behind the shell. The property setters store their value, pass scale and align
 * to the geometry, and queue a repaint. The load calls clear the old movie, report progress, then
 * parse the bytes, attach the scripts and hand the movie to the timeline while the ready state
 * climbs. Timeline and script callbacks come in through the private event interfaces. Apart from
 * script log lines, which go straight to the sink, each outward event is queued in notifications_
 * until the shell takes it.
 */
#include "runtime/PlayerCore.h"

#include <algorithm>

#include "runtime/MovieReader.h"

namespace flashrt {
namespace {

// Timeline property numbers the main timeline answers itself.
enum : int32_t { kPropertyCurrentFrame = 4, kPropertyTotalFrames = 5, kPropertyFramesLoaded = 12 };

// Used when neither the BackgroundColor property nor the movie gives a colour.
constexpr uint32_t kDefaultBackground = 0xFFFFFF;
// SWF 6 introduced UTF-8 strings; older movies carry 8-bit text.
constexpr uint8_t kFirstUtf8Version = 6;

// std::to_string yields only ASCII digits and '-', so widening each byte gives the exact text: -12
// becomes u"-12".
std::u16string NumberText(int64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

// The timeline reports entered frames and sounds back through this object's TTimelineEvents side.
TPlayerCore::TPlayerCore() : timeline_(*this) {}
TPlayerCore::~TPlayerCore() = default;

// The stored copy is what the automation interface reads back; the geometry copy drives layout.
void TPlayerCore::SetScaleMode(int32_t mode) {
    properties_.ScaleMode = mode;
    geometry_.SetScaleMode(mode);
    Notify(TNotification::TKind::Repaint);
}

void TPlayerCore::SetAlignMode(int32_t mode) {
    properties_.AlignMode = mode;
    geometry_.SetAlignMode(mode);
    Notify(TNotification::TKind::Repaint);
}

void TPlayerCore::SetBackgroundColor(int32_t color) {
    properties_.BackgroundColor = color;
    Notify(TNotification::TKind::Repaint);
}

// A set property wins, cut to 24 bits (0x12345678 gives 0x345678). Then the movie's own colour,
// then white; -1 or any other negative value means "not set".
uint32_t TPlayerCore::EffectiveBackgroundColor() const {
    if (properties_.BackgroundColor >= 0) return static_cast<uint32_t>(properties_.BackgroundColor) & 0xFFFFFF;
    if (movie_ && movie_->HasBackground) return movie_->BackgroundColor;
    return kDefaultBackground;
}

// The timeline and the scripts are cleared before movie_, because both hold references into it.
// The sound cache is keyed by clip addresses inside the old movie, so it goes too.
void TPlayerCore::BeginLoad(const std::u16string& movie) {
    properties_.Movie = movie;
    timeline_.Load(nullptr);
    scripts_.reset();
    movie_.reset();
    decodedSounds_.clear();
    clock_.Stop();
    percentLoaded_ = 0;
    loadError_.clear();
    SetReadyState(kReadyLoading);
    Notify(TNotification::TKind::Repaint);
}

void TPlayerCore::BindingStarted() { SetReadyState(kReadyUninitialized); }

// Percent is received*100/expected, capped at 100: 300 of 1200 bytes gives 25, and an unknown size
// (expected 0) gives 0. Repeated calls raise only one ReadyState notification, because
// SetReadyState skips unchanged states.
void TPlayerCore::DataArrived(uint64_t received, uint64_t expected) {
    SetReadyState(kReadyLoaded);
    const uint64_t percent = expected > 0 ? std::min<uint64_t>(received * 100 / expected, 100) : 0;
    percentLoaded_ = static_cast<int32_t>(percent);
    Notify(TNotification::TKind::Progress, percentLoaded_);
}

// The movie is parsed into a fresh model, so a failed read leaves the state BeginLoad cleared. On
// success the ready state passes Loaded, Interactive and Complete, each change queued in that
// order.
void TPlayerCore::FinishLoad(const std::vector<uint8_t>& bytes) {
    auto movie = std::make_unique<TMovieModel>();
    if (!ReadMovie(bytes.data(), bytes.size(), *movie, loadError_)) {
        FailLoad();
        return;
    }
    SetReadyState(kReadyLoaded);
    movie_ = std::move(movie);
    geometry_.SetMovieFrame(TRect{movie_->XMin, movie_->YMin, movie_->XMax, movie_->YMax});
    percentLoaded_ = 100;
    SetReadyState(kReadyInteractive);
    // The scripts are built before timeline_.Load. If loading the timeline enters a frame,
    // FrameScripts finds scripts_ already in place.
    scripts_ = std::make_unique<TMovieScripts>(*movie_, timeline_, static_cast<TMovieScriptsEvents&>(*this));
    timeline_.Load(movie_.get());
    SetReadyState(kReadyComplete);
    Notify(TNotification::TKind::Repaint);
}

// A message from the reader is kept, and the default fills in only when there is none. Failure
// still ends in Complete, so the host sees loading finish.
void TPlayerCore::FailLoad() {
    if (loadError_.empty()) loadError_ = "the movie could not be read";
    percentLoaded_ = 0;
    SetReadyState(kReadyComplete);
}

int32_t TPlayerCore::PercentLoaded() const { return percentLoaded_; }

// Frames count as loaded only once the whole load has completed; there is no partial answer.
bool TPlayerCore::FrameLoaded(int32_t frame) const {
    return readyState_ == kReadyComplete && frame >= 0 && frame < TotalFrames();
}

// The clock stops with playback. The next Tick after Play then restarts it instead of catching up
// on frames missed while stopped.
void TPlayerCore::SetPlaying(bool playing) {
    timeline_.SetPlaying(playing);
    if (!playing) clock_.Stop();
}

void TPlayerCore::GotoFrame(int32_t frame) { timeline_.GoTo(frame); }

void TPlayerCore::Rewind() {
    SetPlaying(false);
    timeline_.GoTo(0);
}

void TPlayerCore::Back() {
    SetPlaying(false);
    timeline_.GoTo(timeline_.Current() - 1);
}

void TPlayerCore::Forward() {
    SetPlaying(false);
    timeline_.GoTo(timeline_.Current() + 1);
}

// FindLabel returns a negative number when the label is not found, and there is nothing to find
// without a movie.
bool TPlayerCore::GotoLabel(const std::string& label) {
    const int32_t frame = movie_ ? movie_->FindLabel(label) : -1;
    if (frame < 0) return false;
    timeline_.GoTo(frame);
    return true;
}

std::u16string TPlayerCore::CurrentLabel() const {
    if (!movie_) return {};
    // A movie without frames still stands on frame 0, which it does not have.
    for (int32_t frame = std::min(timeline_.Current(), TotalFrames() - 1); frame >= 0; --frame) {
        // The latest labelled frame at or before the current one gives the label: standing on
        // frame 7 with labels only on 3 returns frame 3's label.
        const std::string& label = movie_->Frames[static_cast<size_t>(frame)].Label;
        if (!label.empty()) return MovieText(label);
    }
    return {};
}

void TPlayerCore::CallFrame(int32_t frame) {
    if (scripts_) scripts_->CallFrame(frame);
}

// Like GotoLabel, but runs the labelled frame's actions and leaves the current frame as it is.
bool TPlayerCore::CallLabel(const std::string& label) {
    const int32_t frame = movie_ ? movie_->FindLabel(label) : -1;
    if (frame < 0) return false;
    CallFrame(frame);
    return true;
}

// Each call ends in one of three ways: nothing animates and the clock stops; the clock is not
// running yet and only starts; or the due frames are stepped.
void TPlayerCore::Tick(uint64_t nowMs) {
    if (!timeline_.Animating()) {
        clock_.Stop();
        return;
    }
    if (!clock_.Running()) {
        clock_.Start(nowMs, movie_->FrameRate);
        return;
    }
    bool stepped = false;
    // The loop stops early when animation ends: with 3 frames due and the timeline stopping after
    // the first step, only one step runs.
    for (uint32_t due = clock_.Take(nowMs); due > 0 && timeline_.Animating(); --due) {
        timeline_.Step();
        stepped = true;
    }
    // Sprites may have moved while the main timeline stood still.
    if (stepped) Notify(TNotification::TKind::Repaint);
}

// Without a movie the interval comes from 12 frames per second.
uint32_t TPlayerCore::TimerIntervalMs() const { return TFrameClock::IntervalMs(movie_ ? movie_->FrameRate : 12.0); }

std::u16string TPlayerCore::GetVariable(const std::u16string& name) const {
    const auto found = variables_.find(name);
    return found != variables_.end() ? found->second : std::u16string();
}

bool TPlayerCore::IsMainTimeline(const std::u16string& target) {
    return target.empty() || target == u"/" || target == u"_level0" || target == u"_root";
}

// Scripts write the current frame 1-based, so "5" goes to frame 4. Text stoi rejects or cannot fit
// is ignored and nothing is stored. Every other (target, property) pair is kept verbatim.
void TPlayerCore::SetTimelineProperty(const std::u16string& target, int32_t property, const std::u16string& value) {
    if (IsMainTimeline(target) && property == kPropertyCurrentFrame) {
        try {
            GotoFrame(std::stoi(Utf16ToUtf8(value)) - 1);
        } catch (const std::exception&) {
        }
        return;
    }
    timelineProperties_[{target, property}] = value;
}

std::u16string TPlayerCore::GetTimelineProperty(const std::u16string& target, int32_t property) const {
    if (IsMainTimeline(target)) {
        switch (property) {
        // The 1 is added in 64 bits, so the largest int32 frame number cannot overflow.
        case kPropertyCurrentFrame: return NumberText(int64_t{CurrentFrame()} + 1);
        case kPropertyTotalFrames: return NumberText(TotalFrames());
        // Like FrameLoaded, this is all or nothing: the total once loading completed, else 0.
        case kPropertyFramesLoaded: return NumberText(readyState_ == kReadyComplete ? TotalFrames() : 0);
        default: break;
        }
    }
    const auto found = timelineProperties_.find({target, property});
    return found != timelineProperties_.end() ? found->second : std::u16string();
}

void TPlayerCore::FrameEntered(int32_t) { Notify(TNotification::TKind::Repaint); }

void TPlayerCore::FrameScripts(TClip& clip, const TFrame& frame) {
    if (scripts_) scripts_->FrameEntered(clip, frame);
}

// Trace text is converted by the movie's version like all movie strings.
void TPlayerCore::Trace(const std::string& text) {
    TNotification notification;
    notification.Kind = TNotification::TKind::Trace;
    notification.Command = MovieText(text);
    notifications_.push_back(std::move(notification));
}

// Log lines bypass the notification queue and are dropped when no sink is set.
void TPlayerCore::ScriptLog(const std::string& text) {
    if (scriptLogSink_) scriptLogSink_(text);
}

void TPlayerCore::FSCommand(const std::string& command, const std::string& args) {
    TNotification notification;
    notification.Kind = TNotification::TKind::FSCommand;
    notification.Command = MovieText(command);
    notification.Args = MovieText(args);
    notifications_.push_back(std::move(notification));
}

// Each clip is decoded once per movie and the PCM is cached under the clip's address. The
// notification shares that PCM with the cache.
void TPlayerCore::StartSound(const TSoundClip& clip) {
    auto& decoded = decodedSounds_[&clip];
    if (!decoded) {
        auto pcm = std::make_shared<TPcmSound>();
        // Partial output from a failed decode is still played. With no bytes at all, nothing is
        // queued and the entry stays null, so the next start decodes again.
        if (!DecodeSound(clip, *pcm) && pcm->Bytes.empty()) return;
        decoded = std::move(pcm);
    }
    TNotification notification;
    notification.Kind = TNotification::TKind::Sound;
    notification.Sound = decoded;
    notifications_.push_back(std::move(notification));
}

void TPlayerCore::SetReadyState(int32_t state) {
    if (state == readyState_) return;
    readyState_ = state;
    Notify(TNotification::TKind::ReadyState, state);
}

void TPlayerCore::Notify(TNotification::TKind kind, int32_t value) {
    TNotification notification;
    notification.Kind = kind;
    notification.Value = value;
    notifications_.push_back(std::move(notification));
}

// Versions below 6 read as Latin-1; without a movie, text reads as UTF-8.
std::u16string TPlayerCore::MovieText(const std::string& text) const {
    return movie_ && movie_->Version < kFirstUtf8Version ? Latin1ToUtf16(text) : Utf8ToUtf16(text);
}

// Each byte becomes the code unit of the same value; reading through unsigned char keeps bytes
// 0x80 and up from sign-extending.
std::u16string Latin1ToUtf16(const std::string& text) {
    std::u16string wide;
    wide.reserve(text.size());
    for (unsigned char c : text) wide.push_back(c);
    return wide;
}

// The lead byte gives the sequence length. A bad lead byte, a sequence cut off at the end or a bad
// continuation byte yields U+FFFD and skips only that one byte. Example: C3 A9 has length 2, and
// (0x03 << 6) | 0x29 gives U+00E9.
std::u16string Utf8ToUtf16(const std::string& text) {
    std::u16string wide;
    wide.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        char32_t code = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        bool valid = length != 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {
            wide.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        // Code points above the BMP become a surrogate pair: U+1F600 minus 0x10000 is 0xF600,
        // giving D83D and DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            wide.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            wide.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            wide.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return wide;
}

// A high surrogate followed by a low one is joined first, so D83D DE00 becomes U+1F600 and then F0
// 9F 98 80. An unpaired surrogate is written as a three-byte sequence of its own value.
std::string Utf16ToUtf8(const std::u16string& text) {
    std::string narrow;
    narrow.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (code < 0x80) {
            narrow.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            narrow.push_back(static_cast<char>(0xC0 | (code >> 6)));
            narrow.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            narrow.push_back(static_cast<char>(0xE0 | (code >> 12)));
            narrow.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            narrow.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            narrow.push_back(static_cast<char>(0xF0 | (code >> 18)));
            narrow.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            narrow.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            narrow.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return narrow;
}

}  // namespace flashrt
