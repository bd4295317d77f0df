// The operating system's last error, as the message log reports it.
#pragma once

#include <cstdint>
#include <string>

namespace swf::os {

// errno on POSIX, GetLastError on Windows.
int32_t LastErrorCode();

// The system's own text for the code, without trailing line breaks; empty when it has none.
std::string ErrorText(int32_t code);

}  // namespace swf::os
