// Plays event sounds through waveOut from an audio thread of the runtime's own,
// one sound after the other. waveOutWrite is imported by name so that a host can
// hook it (to mute, for instance). Without a usable device sounds are dropped:
// silence is never an error.
#pragma once

#include <windows.h>

#include <deque>
#include <memory>

#include "flashhost/CriticalSection.h"
#include "runtime/SoundDecoder.h"

namespace flashrt {

class TSoundOutput {
public:
    TSoundOutput() = default;
    ~TSoundOutput();
    TSoundOutput(const TSoundOutput&) = delete;
    TSoundOutput& operator=(const TSoundOutput&) = delete;

    // Queues `sound`; the audio thread starts on first use.
    void Play(std::shared_ptr<const TPcmSound> sound);
    // Drops what is queued and cuts the sound that is playing.
    void StopAll();

private:
    static DWORD WINAPI ThreadMain(void* self);
    void Run();
    std::shared_ptr<const TPcmSound> Next();
    void PlayOne(const TPcmSound& sound);
    bool EnsureThread();

    TCriticalSection lock_;
    HANDLE thread_ = nullptr;
    HANDLE wake_ = nullptr;      // auto-reset: the queue changed or the thread must end
    HANDLE bufferDone_ = nullptr;
    bool quitting_ = false;
    bool cutting_ = false;
    std::deque<std::shared_ptr<const TPcmSound>> queue_;
};

}  // namespace flashrt
