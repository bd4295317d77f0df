// Start-up's view of the Flash host's runtime code providers.
//
// The host's providers (InstallRuntimeFromStream, InstalledRuntimeVersion) are not
// part of the program yet: until they are, no runtime counts as registered and an
// embedded runtime image is inflated and checked but not installed.
#include "app/RuntimeHost.h"

namespace app::runtime {

uint32_t InstalledVersion() { return 0; }

void InstallFromImage(std::span<const uint8_t>) {}

}  // namespace app::runtime
