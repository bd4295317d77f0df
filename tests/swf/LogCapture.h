// Collects the message-log lines written while a test runs.
#pragma once

#include <string>
#include <vector>

#include "swf/core/F_Debugger.h"

namespace swf::test {

class LogCapture {
public:
    LogCapture() : start_(Debugger().Lines().size()) {}

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        const auto& all = Debugger().Lines();
        for (size_t i = start_; i < all.size(); ++i) lines.push_back(all[i].Text);
        return lines;
    }

    // True when some new line carries the code's text.
    bool Has(int32_t code) const {
        const std::string text = CodeText(code);
        for (const auto& line : Lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

private:
    size_t start_;
};

}  // namespace swf::test
