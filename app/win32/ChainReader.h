// Applies the blocks appended to the running executable, once, during start-up.
#pragma once

#include <memory>
#include <string>

#include "player/swf_plr_main.h"
#include "player/swf_plr_splash.h"

namespace app {

enum class TChainOutcome { Continue, EndStartup };

struct TStartupObjects {
    std::unique_ptr<player::TfrmSplash> splash;  // present once a splash block was applied
    std::unique_ptr<player::TfrmPlr> playerWindow;  // the main window, from step 7 on
};

// Reads the chain of `exePath` (opened by its wide-character name, so that any
// folder name works) and applies each block as it is reached. Ends the start-up
// only for a runtime warning block on a system without a Flash runtime. Throws
// std::runtime_error for blocks that cannot be applied (a damaged runtime code,
// icon or splash block, or one that needs more memory than there is) and for a
// file that cannot be read.
TChainOutcome ReadBlockChain(const std::wstring& exePath, TStartupObjects& objects);

}  // namespace app
