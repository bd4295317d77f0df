// Parts a record owns in its own object: copying the optional ones.
#pragma once

#include <memory>

#include "swf/core/F_Base.h"

namespace swf {

// Makes `part` a deep copy of `source` in the source's style, or empty when there is no source.
template <class T>
void CopyPart(const T* source, std::unique_ptr<T>& part, tSWF* owner) {
    if (source == nullptr) {
        part.reset();
    } else {
        source->MakeCopy(owner, source->ItemStyle(), part);
    }
}

}  // namespace swf
