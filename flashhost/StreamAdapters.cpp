/*
 * Implements the two COM stream adapters that ContentStream stacks: an inner ISequentialStream
 * that serves bytes it owns from a moving position, and an outer IStream that forwards Read and
 * Write to it under its own lock and adds a chunked CopyTo. Both start with a reference count of
 * 1, which Create hands to the caller through ComPtr::Adopt. Each frees itself when Release brings
 * the count to zero. Every other IStream method reports E_NOTIMPL, so callers can only read
 * forward.
 */
#include "flashhost/StreamAdapters.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// COM reference counting for the two adapters: the object frees itself at zero.
template <class T>
ULONG Decrement(T* object, LONG& references) {
    // InterlockedDecrement returns the new count atomically, so only the thread whose release
    // reaches zero deletes the object; the count is read before the delete and not touched after
    // it.
    const LONG left = InterlockedDecrement(&references);
    if (left == 0) delete object;
    return ULONG(left);
}

// Shared QueryInterface tail: the out pointer is cleared before any failure, and on a match the
// reference the caller now owns is added.
HRESULT Answer(void** object, IUnknown* self, bool known) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!known) return E_NOINTERFACE;
    self->AddRef();
    *object = self;
    return S_OK;
}

}  // namespace

// --- sequential stream over owned bytes ---------------------------------------------------------

ComPtr<ISequentialStream> TISequentialStreamImplBasedOnTStream::Create(std::optional<std::vector<uint8_t>> bytes) {
    // Adopt takes over the initial count of 1 set in the class, so no AddRef is made here.
    return ComPtr<ISequentialStream>::Adopt(new TISequentialStreamImplBasedOnTStream(std::move(bytes)));
}

HRESULT STDMETHODCALLTYPE TISequentialStreamImplBasedOnTStream::QueryInterface(REFIID iid, void** object) {
    return Answer(object, this, iid == IID_IUnknown || iid == IID_ISequentialStream);
}

ULONG STDMETHODCALLTYPE TISequentialStreamImplBasedOnTStream::AddRef() { return ULONG(InterlockedIncrement(&references_)); }

ULONG STDMETHODCALLTYPE TISequentialStreamImplBasedOnTStream::Release() { return Decrement(this, references_); }

HRESULT STDMETHODCALLTYPE TISequentialStreamImplBasedOnTStream::Read(void* into, ULONG count, ULONG* read) {
    try {
        const TLock hold(lock_);
        if (read) *read = 0;
        // Without bytes the stream has no content: every read reports zero bytes and answers
        // S_FALSE.
        if (!bytes_) return S_FALSE;
        // position_ never passes the size, since it only grows by copied, which is at most
        // available. Example: with 10 bytes, position 6 and count 8, available is 4, 4 bytes are
        // copied and the position moves to 10; the next read copies 0 and still answers S_OK.
        const size_t available = bytes_->size() - position_;
        const ULONG copied = ULONG(std::min<size_t>(count, available));
        // A null buffer is refused only when there is something to copy, so a zero-length read at
        // the end succeeds with any pointer.
        if (copied > 0 && !into) return STG_E_INVALIDPOINTER;
        if (copied > 0) std::memcpy(into, bytes_->data() + position_, copied);
        position_ += copied;
        if (read) *read = copied;
        return S_OK;
    } catch (...) {
        // Exceptions must not cross the COM boundary, so any failure becomes E_UNEXPECTED.
        return E_UNEXPECTED;
    }
}

// Writes are never taken: nothing is stored and zero bytes are reported.
HRESULT STDMETHODCALLTYPE TISequentialStreamImplBasedOnTStream::Write(const void*, ULONG, ULONG* written) {
    const TLock hold(lock_);
    if (written) *written = 0;
    return S_FALSE;
}

// --- IStream over a sequential stream ----------------------------------------------------------

ComPtr<IStream> TIStreamImplBasedOnISequentialStream::Create(ComPtr<ISequentialStream> inner) {
    return ComPtr<IStream>::Adopt(new TIStreamImplBasedOnISequentialStream(std::move(inner)));
}

HRESULT STDMETHODCALLTYPE TIStreamImplBasedOnISequentialStream::QueryInterface(REFIID iid, void** object) {
    return Answer(object, this, iid == IID_IUnknown || iid == IID_ISequentialStream || iid == IID_IStream);
}

ULONG STDMETHODCALLTYPE TIStreamImplBasedOnISequentialStream::AddRef() { return ULONG(InterlockedIncrement(&references_)); }

ULONG STDMETHODCALLTYPE TIStreamImplBasedOnISequentialStream::Release() { return Decrement(this, references_); }

HRESULT STDMETHODCALLTYPE TIStreamImplBasedOnISequentialStream::Read(void* into, ULONG count, ULONG* read) {
    const TLock hold(lock_);
    // The outer lock serialises callers of this adapter; the inner adapter also takes its own
    // lock.
    return inner_->Read(into, count, read);
}

HRESULT STDMETHODCALLTYPE TIStreamImplBasedOnISequentialStream::Write(const void* from, ULONG count, ULONG* written) {
    const TLock hold(lock_);
    return inner_->Write(from, count, written);
}

HRESULT STDMETHODCALLTYPE TIStreamImplBasedOnISequentialStream::Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE TIStreamImplBasedOnISequentialStream::SetSize(ULARGE_INTEGER) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE TIStreamImplBasedOnISequentialStream::CopyTo(IStream* target, ULARGE_INTEGER count,
                                                                        ULARGE_INTEGER* read, ULARGE_INTEGER* written) {
    // Checked before the lock and the try, because a null target needs neither.
    if (!target) return STG_E_INVALIDPOINTER;
    try {
        const TLock hold(lock_);
        // Copy allocates a 1 MiB buffer, so running out of memory maps to E_OUTOFMEMORY rather
        // than E_UNEXPECTED.
        return Copy(*target, count.QuadPart, read, written);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT TIStreamImplBasedOnISequentialStream::Copy(IStream& target, uint64_t count, ULARGE_INTEGER* read,
                                                   ULARGE_INTEGER* written) {
    if (read) read->QuadPart = 0;
    if (written) written->QuadPart = 0;
    // Example: a count of 2.5 MiB reads chunks of 1 MiB, 1 MiB and 0.5 MiB, stopping earlier when
    // the inner stream fails or returns no bytes.
    std::vector<uint8_t> buffer(kContentChunkSize);
    for (uint64_t left = count; left > 0;) {
        ULONG chunkRead = 0;
        const ULONG wanted = ULONG(std::min<uint64_t>(left, kContentChunkSize));
        if (FAILED(inner_->Read(buffer.data(), wanted, &chunkRead)) || chunkRead == 0) break;
        // Clamped so an inner stream that reports more than was asked cannot make the write pass
        // the data placed in the buffer or make left wrap below zero.
        chunkRead = std::min(chunkRead, wanted);
        left -= chunkRead;
        if (read) read->QuadPart += chunkRead;
        ULONG chunkWritten = 0;
        // A failed write, or one that takes nothing, ends the copy; the counters then hold what
        // was moved so far, and the result is still S_OK.
        if (FAILED(target.Write(buffer.data(), chunkRead, &chunkWritten)) || chunkWritten == 0) break;
        if (written) written->QuadPart += chunkWritten;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TIStreamImplBasedOnISequentialStream::Commit(DWORD) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE TIStreamImplBasedOnISequentialStream::Revert() { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE TIStreamImplBasedOnISequentialStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE TIStreamImplBasedOnISequentialStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE TIStreamImplBasedOnISequentialStream::Stat(STATSTG* status, DWORD) {
    // The structure is zeroed, so a caller that reads it after the failure finds no leftover
    // fields.
    if (status) std::memset(status, 0, sizeof *status);
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE TIStreamImplBasedOnISequentialStream::Clone(IStream** copy) {
    if (copy) *copy = nullptr;
    return E_NOTIMPL;
}

ComPtr<IStream> ContentStream(std::vector<uint8_t> bytes) {
    // The caller's IStream owns the sequential adapter, which in turn owns the bytes.
    return TIStreamImplBasedOnISequentialStream::Create(TISequentialStreamImplBasedOnTStream::Create(std::move(bytes)));
}
