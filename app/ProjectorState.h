// The process-wide records the chain reader fills and the player reads afterwards.
#pragma once

#include <array>
#include <string>

#include "app/BlockChain.h"
#include "app/PlayerSettings.h"

namespace app {

struct TProjectorState {
    TSettingsRecord settings{};  // all zero until a settings block is applied
    std::array<uint8_t, kExtraRecordSize> extraRecord{};  // stored only; nothing reads it
    std::string warningText;
};

TProjectorState& ProjectorState();

}  // namespace app
