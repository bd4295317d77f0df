/*
 * Implements the process-wide temporary-file list. The name prefix is a tilde followed by five
 * capital letters drawn from a generator seeded by the clock, and the folder comes from the "temp"
 * environment variable. The one global instance is built during static initialisation. Its
 * destructor removes each listed path that still names a regular file.
 */
#include "player/core/TmpsManagerUnit.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace player {

namespace {

constexpr char kPrefixLetters[] = "QWERTYUIOPASDFGHJKLZXCVBNM";
constexpr int kPrefixLength = 5;

std::string RandomPrefix(uint32_t seed) {
    std::mt19937 generator(seed);
    // sizeof counts the terminator, so the 26 letters give 27, and the upper bound is 27 - 2 = 25,
    // the index of the last letter.
    std::uniform_int_distribution<int> letter(0, sizeof kPrefixLetters - 2);
    std::string prefix = "~";
    for (int i = 0; i < kPrefixLength; ++i) prefix += kPrefixLetters[letter(generator)];
    return prefix;
}

std::string TempFolder() {
    const char* temp = std::getenv("temp");
    // With no "temp" variable the folder is just "\", so names are made from the current drive's
    // root.
    return std::string(temp ? temp : "") + "\\";
}

uint32_t ClockSeed() {
    return static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

TTmpsManager::TTmpsManager() : TTmpsManager(TempFolder(), ClockSeed()) {}

TTmpsManager::TTmpsManager(std::string folder, uint32_t seed)
    : folder_(std::move(folder)), prefix_(RandomPrefix(seed)) {}

TTmpsManager::~TTmpsManager() {
    // Paths that are gone or name a folder are skipped, and a failed remove is ignored.
    for (const std::string& path : files_)
        if (IsRegularFile(path)) std::remove(path.c_str());
}

// Built with the other static objects, before the program's entry runs.
TTmpsManager gTmpsManager;

TTmpsManager& TmpsManager() { return gTmpsManager; }

}  // namespace player
