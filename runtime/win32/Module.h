// Process-wide state of the runtime module: its handle as DllMain received it (a
// host that maps the module itself passes the image address, which is all the
// runtime ever uses to reach its resources) and the counts DllCanUnloadNow needs.
#pragma once

#include <windows.h>

namespace flashrt {

HINSTANCE ModuleHandle();
void SetModuleHandle(HINSTANCE module);

void ObjectCreated();
void ObjectDestroyed();
void LockModule(bool lock);
bool ModuleInUse();

}  // namespace flashrt
