/*
 * Holds the one process-wide TProjectorState, created on first call.
 */
#include "app/ProjectorState.h"

namespace app {

TProjectorState& ProjectorState() {
    static TProjectorState state;
    return state;
}

}  // namespace app
