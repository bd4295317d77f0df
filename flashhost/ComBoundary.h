// Helpers for the host's COM methods: nothing may unwind into the caller's frames.
#pragma once

#include <unknwn.h>

// Runs a method body; any exception becomes E_FAIL.
template <class TBody>
HRESULT ComBoundary(TBody&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return E_FAIL;
    }
}

// Clears an out-parameter and answers `result`.
template <class T>
HRESULT NoObject(T** out, HRESULT result) noexcept {
    if (out != nullptr) *out = nullptr;
    return result;
}
