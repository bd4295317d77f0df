/*
 * Names the files CreateCursorFile tries, one per attempt.
 */
#include "app/CursorFile.h"

namespace app {

std::string CursorFileName(unsigned attempt) {
    return attempt == 0 ? std::string("temp.cur") : "temp~" + std::to_string(attempt) + ".cur";
}

}  // namespace app
