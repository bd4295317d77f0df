// Module images for the loader tests: the fixture module's bytes, a portable mapping of them, and
// a table of damaged copies, each made from the intact module by one targeted change.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "flashhost/PEImage.h"

namespace fixtures {

std::vector<uint8_t> ReadFileBytes(const std::string& path);  // empty when unreadable
// The fixture module (tests/win32/loader_fixture); empty when it was not built.
std::vector<uint8_t> LoaderFixtureBytes();
std::string LoaderFixturePath();

// What a damaged image must lead to.
enum class TOutcome {
    kMappingFails,   // the loader refuses the image
    kNoClassObject,  // mapped, but DllGetClassObject cannot be found
    kNoVersion,      // mapped and usable, but its version cannot be read
};

struct TDamage {
    const char* name;
    TOutcome outcome;
    std::function<void(std::vector<uint8_t>&)> apply;
};

const std::vector<TDamage>& DamagedImages();

// Hands out a distinct address per import and records what it was asked.
class TRecordingBinder : public pe::TImportBinder {
public:
    void EnterLibrary(const std::string& library) override { libraries.push_back(library); }
    uint32_t Resolve(const pe::TImportRequest& request) override;

    std::vector<std::string> libraries;
    std::map<std::string, uint32_t> addressByName;
};

// The portable mapping steps, as the loader runs them, into a plain buffer.
struct TNativeImage {
    pe::TImageLayout layout;
    std::vector<uint8_t> memory;
    std::vector<pe::TBoundImport> imports;
    pe::TCheckedBytes Bytes() { return pe::TCheckedBytes(memory.data(), memory.size()); }
};
TNativeImage MapNatively(std::vector<uint8_t> file, uint32_t loadAddress, pe::TImportBinder& binder);

}  // namespace fixtures
