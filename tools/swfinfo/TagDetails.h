// Per-tag details of swfinfo: each tag class may add its own keys to its entry in
// the "tags" array.
#pragma once

#include "swf/core/F_Base.h"
#include "tools/swfinfo/MovieInfo.h"

namespace swftools {

void AddTagDetails(const swf::tTag& tag, Report& entry, const InfoOptions& options);

// The tag as its class: the writers are looked up by class name, so the cast is safe.
template <class T>
const T& As(const swf::tTag& tag) {
    return static_cast<const T&>(tag);
}

}  // namespace swftools
