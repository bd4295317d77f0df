/*
 * Plays queued decoded sounds one at a time on a worker thread started by the first Play. Play and
 * StopAll change queue_ and the flags under lock_, then signal wake_. Run takes each sound through
 * Next, and PlayOne waits for it to end while checking cutting_ and quitting_ at least every
 * kPollMs. The destructor sets both flags and waits for the thread before closing the handles.
 */
#include "runtime/win32/SoundOutput.h"

#include <vector>

#include <mmsystem.h>

namespace flashrt {
namespace {

// Longest wait between checks of cutting_ and quitting_ while a sound plays.
constexpr DWORD kPollMs = 50;

WAVEFORMATEX FormatOf(const TPcmSound& sound) {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = sound.Channels;
    format.nSamplesPerSec = sound.SampleRate;
    format.wBitsPerSample = sound.BitsPerSample;
    // For 2 channels of 16 bits this gives 4 bytes per frame, and 176400 bytes a second at 44100
    // Hz.
    format.nBlockAlign = static_cast<WORD>(sound.Channels * sound.BitsPerSample / 8);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    return format;
}

}  // namespace

TSoundOutput::~TSoundOutput() {
    if (thread_) {
        {
            const TLock hold(lock_);
            quitting_ = true;
            cutting_ = true;
            queue_.clear();
        }
        SetEvent(wake_);
        // The thread must end before the events it waits on are closed.
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
    }
    if (wake_) CloseHandle(wake_);
    if (bufferDone_) CloseHandle(bufferDone_);
}

bool TSoundOutput::EnsureThread() {
    if (thread_) return true;
    if (!wake_) wake_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!bufferDone_) bufferDone_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!wake_ || !bufferDone_) return false;
    thread_ = CreateThread(nullptr, 0, &TSoundOutput::ThreadMain, this, 0, nullptr);
    return thread_ != nullptr;
}

void TSoundOutput::Play(std::shared_ptr<const TPcmSound> sound) {
    if (!sound || sound->Bytes.empty() || !EnsureThread()) return;
    {
        const TLock hold(lock_);
        queue_.push_back(std::move(sound));
    }
    SetEvent(wake_);
}

void TSoundOutput::StopAll() {
    if (!thread_) return;
    {
        const TLock hold(lock_);
        queue_.clear();
        cutting_ = true;
    }
    SetEvent(wake_);
}

DWORD WINAPI TSoundOutput::ThreadMain(void* self) {
    try {
        static_cast<TSoundOutput*>(self)->Run();
    } catch (...) {
    }
    return 0;
}

std::shared_ptr<const TPcmSound> TSoundOutput::Next() {
    const TLock hold(lock_);
    // A cut applies only to the sound playing when StopAll ran; taking the next entry clears it.
    cutting_ = false;
    if (quitting_ || queue_.empty()) return nullptr;
    auto sound = std::move(queue_.front());
    queue_.pop_front();
    return sound;
}

void TSoundOutput::Run() {
    for (;;) {
        {
            const TLock hold(lock_);
            if (quitting_) return;
        }
        if (auto sound = Next()) {
            PlayOne(*sound);
        } else {
            WaitForSingleObject(wake_, INFINITE);
        }
    }
}

void TSoundOutput::PlayOne(const TPcmSound& sound) {
    WAVEFORMATEX format = FormatOf(sound);
    HWAVEOUT device = nullptr;
    // Clears a signal left over from an earlier sound, since the device signals this event as
    // buffers complete.
    ResetEvent(bufferDone_);
    if (waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(bufferDone_), 0, CALLBACK_EVENT) !=
        MMSYSERR_NOERROR)
        return;
    // The device gets a copy of its own: a host may rewrite the buffer it is handed
    // (muting zeroes it), and the decoded sound is played again later.
    std::vector<uint8_t> buffer(sound.Bytes.begin(), sound.Bytes.end());
    WAVEHDR header{};
    header.lpData = reinterpret_cast<LPSTR>(buffer.data());
    header.dwBufferLength = static_cast<DWORD>(buffer.size());
    if (waveOutPrepareHeader(device, &header, sizeof header) == MMSYSERR_NOERROR) {
        if (waveOutWrite(device, &header, sizeof header) == MMSYSERR_NOERROR) {
            while ((header.dwFlags & WHDR_DONE) == 0) {
                const HANDLE events[] = {bufferDone_, wake_};
                WaitForMultipleObjects(2, events, FALSE, kPollMs);
                const TLock hold(lock_);
                if (cutting_ || quitting_) break;
            }
        }
        // Reset stops a cut sound and returns its buffer, so unpreparing and freeing it afterwards
        // is allowed.
        waveOutReset(device);
        waveOutUnprepareHeader(device, &header, sizeof header);
    }
    waveOutClose(device);
}

}  // namespace flashrt
