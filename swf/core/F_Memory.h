// Where a document's memory comes from. A read movie is millions of small objects,
// lists and byte buffers; they are all drawn from one allocator made for that
// (mimalloc where the platform provides it, the C library otherwise), so that
// making and freeing them is cheap and no block carries a header of its own.
#pragma once

#include <cstddef>
#include <new>

namespace swf::memory {

// The C library's contract: nullptr when there is no memory; Resize keeps the
// block's bytes up to the smaller size; Release(nullptr) does nothing.
void* Allocate(std::size_t size) noexcept;
void* Resize(void* block, std::size_t size) noexcept;
void Release(void* block) noexcept;

// Allocate that throws std::bad_alloc, for operator new and containers.
inline void* AllocateOrThrow(std::size_t size) {
    if (void* block = Allocate(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

// A standard allocator on the same memory, for the library's containers.
template <class T>
struct tAllocator {
    using value_type = T;
    tAllocator() noexcept = default;
    template <class U>
    tAllocator(const tAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(AllocateOrThrow(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t) noexcept { Release(block); }

    template <class U>
    bool operator==(const tAllocator<U>&) const noexcept { return true; }
};

}  // namespace swf::memory
