// The projector's appended data over arbitrary bytes: the movie trailer, the block
// chain, each block's payload and the settings record decoded from a settings block.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/BlockChain.h"
#include "app/PlayerSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    app::TMemorySource source({data, size});
    app::FindMovieRegion(source);
    std::vector<uint8_t> payload;
    for (const app::TBlockRef& block : app::ListBlocks(source)) {
        if (!app::ReadRegion(source, block.payload, payload)) continue;
        if (block.type != app::btSettings) continue;
        const app::TPlayerSettings settings =
            app::DecodeSettings(app::SettingsRecordFromPayload(payload.data(), payload.size()));
        app::TSettingsRecord record;
        std::string badKey;
        app::EncodeSettings(settings, record, badKey);
    }
    // The input as a settings payload of its own.
    app::DecodeSettings(app::SettingsRecordFromPayload(data, size));
    return 0;
}
