// TTmpsManager: the process-wide list of temporary files, deleted when the program ends.
// It also holds the folder, name prefix and extension such files are given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace player {

class TTmpsManager {
public:
    // Folder from the "temp" environment variable; prefix seeded from the clock.
    TTmpsManager();
    TTmpsManager(std::string folder, uint32_t seed);
    // Deletes every listed path that names a regular file, in order, ignoring failures.
    ~TTmpsManager();
    TTmpsManager(const TTmpsManager&) = delete;
    TTmpsManager& operator=(const TTmpsManager&) = delete;

    void Add(std::string path) { files_.push_back(std::move(path)); }
    const std::vector<std::string>& Files() const { return files_; }

    const std::string& Folder() const { return folder_; }        // ends with "\"
    const std::string& Prefix() const { return prefix_; }        // "~" and five capital letters
    const std::string& Extension() const { return extension_; }  // ".tmp"

private:
    std::vector<std::string> files_;
    std::string folder_;
    std::string prefix_;
    std::string extension_ = ".tmp";
};

// The instance made when the program starts and freed when it ends.
TTmpsManager& TmpsManager();

}  // namespace player
