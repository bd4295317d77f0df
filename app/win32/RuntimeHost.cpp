// Start-up's view of the Flash host's runtime code providers.
#include "app/RuntimeHost.h"

#include "flashhost/FlashOCXCodeProvider.h"

namespace app::runtime {

uint32_t InstalledVersion() { return ::InstalledRuntimeVersion(); }

void InstallFromImage(std::span<const uint8_t> image) { ::InstallRuntimeFromStream(image); }

}  // namespace app::runtime
