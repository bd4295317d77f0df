/*
 * Sends the library's allocation functions to mimalloc when SWF_OBJECTS_FROM_MIMALLOC is set, and
 * to the C library's malloc, realloc and free otherwise; only one of the two sets is compiled in.
 */
#include "swf/core/F_Memory.h"

#include <cstdlib>

#if SWF_OBJECTS_FROM_MIMALLOC
#include <mimalloc.h>
#endif

namespace swf::memory {

#if SWF_OBJECTS_FROM_MIMALLOC
void* Allocate(std::size_t size) noexcept { return mi_malloc(size); }
void* Resize(void* block, std::size_t size) noexcept { return mi_realloc(block, size); }
void Release(void* block) noexcept { mi_free(block); }
#else
void* Allocate(std::size_t size) noexcept { return std::malloc(size); }
void* Resize(void* block, std::size_t size) noexcept { return std::realloc(block, size); }
void Release(void* block) noexcept { std::free(block); }
#endif

}  // namespace swf::memory
