// What start-up needs from the Flash host's runtime code providers.
#pragma once

#include <cstdint>
#include <span>

namespace app::runtime {

// The packed product version of the Flash runtime registered on the system; 0 when
// none is registered or its version cannot be read.
uint32_t InstalledVersion();

// Makes the host load the runtime from this module image (copied) instead of the
// registered one.
void InstallFromImage(std::span<const uint8_t> image);

}  // namespace app::runtime
