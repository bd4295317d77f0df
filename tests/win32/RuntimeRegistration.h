// The Flash runtime registration in the test prefix (the InprocServer32 path of the
// runtime's class), set for one test and put back afterwards, also when the test fails.
#pragma once

#include <optional>
#include <string>

namespace fixtures {

class TRuntimeRegistration {
public:
    // Leaves the registration as it is and puts it back at the end: for a test that
    // registers or unregisters on its own.
    TRuntimeRegistration();
    // Registers `path`, or none, for the lifetime of this object.
    explicit TRuntimeRegistration(const std::optional<std::string>& path);
    ~TRuntimeRegistration();
    TRuntimeRegistration(const TRuntimeRegistration&) = delete;
    TRuntimeRegistration& operator=(const TRuntimeRegistration&) = delete;

private:
    std::optional<std::string> previous_;
};

}  // namespace fixtures
