// Force-included into googletest and into every target that links it, in the
// win32 build only. googletest 1.12 implements testing::internal::Notification
// with std::mutex / std::condition_variable, which mingw's win32 thread model
// does not provide; this supplies it on a Win32 manual-reset event.
//
// <windows.h> is deliberately not included: it would be force-included into
// every test source and its macros (min, max, GetObject, DrawText, ERROR,
// TRANSPARENT, ...) would silently rename identifiers in project headers. The
// four functions are declared with exactly the signatures <windows.h> uses, so
// a test that includes <windows.h> itself still compiles.
#pragma once
#if defined(_WIN32) && defined(__cplusplus)
extern "C" {
struct _SECURITY_ATTRIBUTES;
__declspec(dllimport) void* __stdcall CreateEventA(struct _SECURITY_ATTRIBUTES*, int, int, const char*);
__declspec(dllimport) int __stdcall SetEvent(void*);
__declspec(dllimport) int __stdcall CloseHandle(void*);
__declspec(dllimport) unsigned long __stdcall WaitForSingleObject(void*, unsigned long);
}
#define GTEST_HAS_NOTIFICATION_ 1
namespace testing {
namespace internal {
class Notification {
 public:
  Notification() : ev_(::CreateEventA(nullptr, 1, 0, nullptr)) {}
  ~Notification() { ::CloseHandle(ev_); }
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;
  void Notify() { ::SetEvent(ev_); }
  void WaitForNotification() { ::WaitForSingleObject(ev_, 0xFFFFFFFFul /* INFINITE */); }

 private:
  void* ev_;
};
}  // namespace internal
}  // namespace testing
#endif
