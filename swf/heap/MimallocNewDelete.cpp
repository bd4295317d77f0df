// Compiled into every Windows program that uses the SWF library (see
// swf/CMakeLists.txt): C++ allocations of the module come from mimalloc. A read
// movie is millions of small objects; mimalloc makes and frees them about twice as
// fast as the C runtime's heap and with less memory per object.
#include <mimalloc-new-delete.h>
