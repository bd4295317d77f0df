// A small intrusive smart pointer for COM interfaces: one reference per holder. The host and the
// runtime module both hold their COM pointers in it.
#pragma once

#include <unknwn.h>

#include <utility>

template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(T* pointer) : pointer_(pointer) {  // takes a new reference
        if (pointer_) pointer_->AddRef();
    }
    ComPtr(const ComPtr& other) : ComPtr(other.pointer_) {}
    ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
    ~ComPtr() { Reset(); }
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(pointer_, other.pointer_);
        return *this;
    }

    // Adopts a pointer whose reference the caller already owns.
    static ComPtr Adopt(T* pointer) {
        ComPtr result;
        result.pointer_ = pointer;
        return result;
    }

    void Reset() {
        if (T* old = std::exchange(pointer_, nullptr)) old->Release();
    }
    // For out-parameters: releases what is held and lends the slot.
    T** Receive() {
        Reset();
        return &pointer_;
    }
    // The same slot for out-parameters typed void** (QueryInterface and its kin).
    void** PutVoid() { return reinterpret_cast<void**>(Receive()); }

    template <class U>
    ComPtr<U> As(const IID& iid) const {
        ComPtr<U> result;
        if (pointer_) pointer_->QueryInterface(iid, result.PutVoid());
        return result;
    }

    T* Get() const { return pointer_; }
    T* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

private:
    T* pointer_ = nullptr;
};
