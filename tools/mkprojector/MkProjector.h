// mkprojector: turns a movie into a projector (build) and describes one (show).
#pragma once

#include <ostream>

namespace mkprojector {

// The whole command line; returns the exit code. Problems are reported as one line
// on `err` naming the file and the problem, and nothing is written.
int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace mkprojector
