// The action list of a clip action record. Until the library has its action
// classes, the record's actions are held as their raw bytes, which are written
// back unchanged; only this alias changes when the action list takes over.
#pragma once

#include "swf/tags/I_RestDump.h"

namespace swf {

using tClipActionList = tRestDumpItem;

}  // namespace swf
