// The Flash runtime's COM surface as both sides of the hosting boundary see it:
// the runtime server in runtime/ implements it, the Flash control host calls it.
// Nothing here comes from system headers, which do not know these interfaces.
//
// The automation interface is called by vtable slot, and which slots a host may
// call depends on the runtime's major version (FlashVersion bits 16-23):
//   - slots 7-72 are the same for every version;
//   - versions 7 and 8 continue with TGetPropertyAsNumber (73), SWRemote (74/75),
//     FlashVars (76/77), AllowScriptAccess (78/79) and MovieData (80/81);
//   - versions 4 and 5 continue with SWRemote (73/74) and Stacking (75/76).
// The method tables below are the single source of both layouts; the static
// assertions at the end pin every slot number, so a reordered or inserted line
// fails to compile instead of silently shifting the calls of a host.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <oaidl.h>

#include <cstddef>

namespace flashrt {

// {D27CDB6E-AE6D-11CF-96B8-444553540000}: the runtime's class.
inline constexpr CLSID kClsidFlashRuntime = {0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// {D27CDB6C-AE6D-11CF-96B8-444553540000}: the automation interface.
inline constexpr IID kIidFlashRuntime = {0xD27CDB6C, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// {D27CDB6D-AE6D-11CF-96B8-444553540000}: the event dispinterface.
inline constexpr IID kIidFlashRuntimeEvents = {0xD27CDB6D, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// Dispatch identifiers of the runtime's own events (arguments in declared order;
// DISPPARAMS carries them last argument first).
enum : DISPID {
    kDispidReadyStateChange = -609,  // (long newState)
    kDispidProgress = 1958,          // (long percentDone)
    kDispidFSCommand = 150,          // (BSTR command, BSTR args)
};

// Window commands a host may send to the runtime's window (WM_COMMAND, lParam 0).
enum : WORD {
    kCommandShowAll = 20034,
    kCommandPrint = 20054,
};

// X(slot, name, parameter list, argument list): slots 7-72, common to all versions.
#define FLASH_RUNTIME_COMMON_SLOTS(X)                                                         \
    X(7, get_ReadyState, (long* state), (state))                                              \
    X(8, get_TotalFrames, (long* frames), (frames))                                           \
    X(9, get_Playing, (VARIANT_BOOL * playing), (playing))                                    \
    X(10, put_Playing, (VARIANT_BOOL playing), (playing))                                     \
    X(11, get_Quality, (long* quality), (quality))                                            \
    X(12, put_Quality, (long quality), (quality))                                             \
    X(13, get_ScaleMode, (long* mode), (mode))                                                \
    X(14, put_ScaleMode, (long mode), (mode))                                                 \
    X(15, get_AlignMode, (long* mode), (mode))                                                \
    X(16, put_AlignMode, (long mode), (mode))                                                 \
    X(17, get_BackgroundColor, (long* color), (color))                                        \
    X(18, put_BackgroundColor, (long color), (color))                                         \
    X(19, get_Loop, (VARIANT_BOOL * loop), (loop))                                            \
    X(20, put_Loop, (VARIANT_BOOL loop), (loop))                                              \
    X(21, get_Movie, (BSTR * path), (path))                                                   \
    X(22, put_Movie, (BSTR path), (path))                                                     \
    X(23, get_FrameNum, (long* frame), (frame))                                               \
    X(24, put_FrameNum, (long frame), (frame))                                                \
    X(25, SetZoomRect, (long left, long top, long right, long bottom), (left, top, right, bottom)) \
    X(26, Zoom, (int factor), (factor))                                                       \
    X(27, Pan, (long x, long y, int mode), (x, y, mode))                                      \
    X(28, Play, (), ())                                                                       \
    X(29, Stop, (), ())                                                                       \
    X(30, Back, (), ())                                                                       \
    X(31, Forward, (), ())                                                                    \
    X(32, Rewind, (), ())                                                                     \
    X(33, StopPlay, (), ())                                                                   \
    X(34, GotoFrame, (long frame), (frame))                                                   \
    X(35, CurrentFrame, (long* frame), (frame))                                               \
    X(36, IsPlaying, (VARIANT_BOOL * playing), (playing))                                     \
    X(37, PercentLoaded, (long* percent), (percent))                                          \
    X(38, FrameLoaded, (long frame, VARIANT_BOOL* loaded), (frame, loaded))                   \
    X(39, FlashVersion, (long* version), (version))                                           \
    X(40, get_WMode, (BSTR * value), (value))                                                 \
    X(41, put_WMode, (BSTR value), (value))                                                   \
    X(42, get_SAlign, (BSTR * value), (value))                                                \
    X(43, put_SAlign, (BSTR value), (value))                                                  \
    X(44, get_Menu, (VARIANT_BOOL * value), (value))                                          \
    X(45, put_Menu, (VARIANT_BOOL value), (value))                                            \
    X(46, get_Base, (BSTR * value), (value))                                                  \
    X(47, put_Base, (BSTR value), (value))                                                    \
    X(48, get_Scale, (BSTR * value), (value))                                                 \
    X(49, put_Scale, (BSTR value), (value))                                                   \
    X(50, get_DeviceFont, (VARIANT_BOOL * value), (value))                                    \
    X(51, put_DeviceFont, (VARIANT_BOOL value), (value))                                      \
    X(52, get_EmbedMovie, (VARIANT_BOOL * value), (value))                                    \
    X(53, put_EmbedMovie, (VARIANT_BOOL value), (value))                                      \
    X(54, get_BGColor, (BSTR * value), (value))                                               \
    X(55, put_BGColor, (BSTR value), (value))                                                 \
    X(56, get_Quality2, (BSTR * value), (value))                                              \
    X(57, put_Quality2, (BSTR value), (value))                                                \
    X(58, LoadMovie, (int layer, BSTR url), (layer, url))                                     \
    X(59, TGotoFrame, (BSTR target, long frame), (target, frame))                             \
    X(60, TGotoLabel, (BSTR target, BSTR label), (target, label))                             \
    X(61, TCurrentFrame, (BSTR target, long* frame), (target, frame))                         \
    X(62, TCurrentLabel, (BSTR target, BSTR* label), (target, label))                         \
    X(63, TPlay, (BSTR target), (target))                                                     \
    X(64, TStopPlay, (BSTR target), (target))                                                 \
    X(65, SetVariable, (BSTR name, BSTR value), (name, value))                                \
    X(66, GetVariable, (BSTR name, BSTR* value), (name, value))                               \
    X(67, TSetProperty, (BSTR target, int property, BSTR value), (target, property, value))   \
    X(68, TGetProperty, (BSTR target, int property, BSTR* value), (target, property, value))  \
    X(69, TCallFrame, (BSTR target, int frame), (target, frame))                              \
    X(70, TCallLabel, (BSTR target, BSTR label), (target, label))                             \
    X(71, TSetPropertyNum, (BSTR target, int property, double value), (target, property, value)) \
    X(72, TGetPropertyNum, (BSTR target, int property, double* value), (target, property, value))

// Slots 73-81 of a version 7 or 8 runtime.
#define FLASH_RUNTIME_V8_TAIL_SLOTS(X)                                                               \
    X(73, TGetPropertyAsNumber, (BSTR target, int property, double* value), (target, property, value)) \
    X(74, get_SWRemote, (BSTR * value), (value))                                                     \
    X(75, put_SWRemote, (BSTR value), (value))                                                       \
    X(76, get_FlashVars, (BSTR * value), (value))                                                    \
    X(77, put_FlashVars, (BSTR value), (value))                                                      \
    X(78, get_AllowScriptAccess, (BSTR * value), (value))                                            \
    X(79, put_AllowScriptAccess, (BSTR value), (value))                                              \
    X(80, get_MovieData, (BSTR * value), (value))                                                    \
    X(81, put_MovieData, (BSTR value), (value))

// Slots 73-76 of a version 4 or 5 runtime.
#define FLASH_RUNTIME_V5_TAIL_SLOTS(X)           \
    X(73, get_SWRemote, (BSTR * value), (value)) \
    X(74, put_SWRemote, (BSTR value), (value))   \
    X(75, get_Stacking, (BSTR * value), (value)) \
    X(76, put_Stacking, (BSTR value), (value))

#define FLASH_RUNTIME_DECLARE_METHOD(slot, name, params, args) virtual HRESULT STDMETHODCALLTYPE name params = 0;
#define FLASH_RUNTIME_WITH_SELF(...) (void* self __VA_OPT__(, ) __VA_ARGS__)
#define FLASH_RUNTIME_DECLARE_SLOT(slot, name, params, args) HRESULT(STDMETHODCALLTYPE* name) FLASH_RUNTIME_WITH_SELF params;

// The automation interface {D27CDB6C-...} of a version 7 or 8 runtime.
struct IFlashRuntime : public IDispatch {
    FLASH_RUNTIME_COMMON_SLOTS(FLASH_RUNTIME_DECLARE_METHOD)
    FLASH_RUNTIME_V8_TAIL_SLOTS(FLASH_RUNTIME_DECLARE_METHOD)
};

// The same interface {D27CDB6C-...} as a version 4 or 5 runtime lays it out.
struct IFlashRuntime5 : public IDispatch {
    FLASH_RUNTIME_COMMON_SLOTS(FLASH_RUNTIME_DECLARE_METHOD)
    FLASH_RUNTIME_V5_TAIL_SLOTS(FLASH_RUNTIME_DECLARE_METHOD)
};

namespace layout {

// Plain tables of the vtables above, in the same order, so that slot positions can
// be checked at compile time (member function pointers give no offsets) and a
// caller can reach a slot by number: *(tFlashRuntimeSlots**)object.
#define FLASH_RUNTIME_DISPATCH_SLOTS \
    void* QueryInterface;            \
    void* AddRef;                    \
    void* Release;                   \
    void* GetTypeInfoCount;          \
    void* GetTypeInfo;               \
    void* GetIDsOfNames;             \
    void* Invoke;
struct tFlashRuntimeSlots {
    FLASH_RUNTIME_DISPATCH_SLOTS
    FLASH_RUNTIME_COMMON_SLOTS(FLASH_RUNTIME_DECLARE_SLOT)
    FLASH_RUNTIME_V8_TAIL_SLOTS(FLASH_RUNTIME_DECLARE_SLOT)
};
struct tFlashRuntime5Slots {
    FLASH_RUNTIME_DISPATCH_SLOTS
    FLASH_RUNTIME_COMMON_SLOTS(FLASH_RUNTIME_DECLARE_SLOT)
    FLASH_RUNTIME_V5_TAIL_SLOTS(FLASH_RUNTIME_DECLARE_SLOT)
};

#define FLASH_RUNTIME_ASSERT_V8(slot, name, params, args) \
    static_assert(offsetof(tFlashRuntimeSlots, name) == (slot) * sizeof(void*), #name " must sit at slot " #slot);
#define FLASH_RUNTIME_ASSERT_V5(slot, name, params, args) \
    static_assert(offsetof(tFlashRuntime5Slots, name) == (slot) * sizeof(void*), #name " must sit at slot " #slot);

static_assert(offsetof(tFlashRuntimeSlots, Invoke) == 6 * sizeof(void*), "IDispatch ends at slot 6");
static_assert(offsetof(tFlashRuntime5Slots, Invoke) == 6 * sizeof(void*), "IDispatch ends at slot 6");
FLASH_RUNTIME_COMMON_SLOTS(FLASH_RUNTIME_ASSERT_V8)
FLASH_RUNTIME_V8_TAIL_SLOTS(FLASH_RUNTIME_ASSERT_V8)
FLASH_RUNTIME_COMMON_SLOTS(FLASH_RUNTIME_ASSERT_V5)
FLASH_RUNTIME_V5_TAIL_SLOTS(FLASH_RUNTIME_ASSERT_V5)
static_assert(sizeof(tFlashRuntimeSlots) == 82 * sizeof(void*), "a version 8 runtime has slots 0-81");
static_assert(sizeof(tFlashRuntime5Slots) == 77 * sizeof(void*), "a version 5 runtime has slots 0-76");

#undef FLASH_RUNTIME_ASSERT_V8
#undef FLASH_RUNTIME_ASSERT_V5
#undef FLASH_RUNTIME_DISPATCH_SLOTS

}  // namespace layout

}  // namespace flashrt
