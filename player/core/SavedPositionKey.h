// Where a projector keeps its window position in the user's registry: one key per projector
// file, named after its full path.
#pragma once

#include <string>

namespace player {

constexpr char kSavedPositionRoot[] = "Software\\Vevive Davozuri\\RIV azirazi\\";
constexpr char kSavedLeftValue[] = "LastLeft";
constexpr char kSavedTopValue[] = "LastTop";
constexpr int kNoSavedPosition = -1;

// The key below the user's hive: the root followed by `exePath` with every "\" made "_".
std::string SavedPositionKey(const std::string& exePath);

}  // namespace player
