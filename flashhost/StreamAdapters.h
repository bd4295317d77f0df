// The two COM stream adapters a registered stream is made of: a sequential stream over bytes it
// owns, and an IStream over any sequential stream. The runtime may read them from whatever
// thread it binds on, so each serialises its methods with its own lock.
#pragma once

#include <windows.h>
#include <objidl.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "flashhost/ComPtr.h"
#include "flashhost/CriticalSection.h"

// Chunk size of every copy the content manager makes for the runtime.
inline constexpr ULONG kContentChunkSize = 1048576;

class TISequentialStreamImplBasedOnTStream final : public ISequentialStream {
public:
    // A new adapter (one reference, the caller's) that owns `bytes` and reads them from the start;
    // without bytes every read answers S_FALSE.
    static ComPtr<ISequentialStream> Create(std::optional<std::vector<uint8_t>> bytes);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE Read(void* into, ULONG count, ULONG* read) override;
    HRESULT STDMETHODCALLTYPE Write(const void* from, ULONG count, ULONG* written) override;

    // Only Release frees an adapter; construction is private, so every one is counted.
    ~TISequentialStreamImplBasedOnTStream() = default;

private:
    explicit TISequentialStreamImplBasedOnTStream(std::optional<std::vector<uint8_t>> bytes)
        : bytes_(std::move(bytes)) {}

    LONG references_ = 1;
    TCriticalSection lock_;
    std::optional<std::vector<uint8_t>> bytes_;
    size_t position_ = 0;
};

// Reads and writes go to the sequential stream; seeking, sizing, transactions, locking and
// cloning are not offered. CopyTo copies through a 1 MiB buffer.
class TIStreamImplBasedOnISequentialStream final : public IStream {
public:
    static ComPtr<IStream> Create(ComPtr<ISequentialStream> inner);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE Read(void* into, ULONG count, ULONG* read) override;
    HRESULT STDMETHODCALLTYPE Write(const void* from, ULONG count, ULONG* written) override;
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override;
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override;
    HRESULT STDMETHODCALLTYPE CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read,
                                     ULARGE_INTEGER* written) override;
    HRESULT STDMETHODCALLTYPE Commit(DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Revert() override;
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) override;
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) override;
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* status, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Clone(IStream** copy) override;

    ~TIStreamImplBasedOnISequentialStream() = default;

private:
    explicit TIStreamImplBasedOnISequentialStream(ComPtr<ISequentialStream> inner) : inner_(std::move(inner)) {}
    HRESULT Copy(IStream& target, uint64_t count, ULARGE_INTEGER* read, ULARGE_INTEGER* written);

    LONG references_ = 1;
    TCriticalSection lock_;
    ComPtr<ISequentialStream> inner_;
};

// A registered stream: the sequential adapter over `bytes`, wrapped by the IStream adapter.
ComPtr<IStream> ContentStream(std::vector<uint8_t> bytes);
