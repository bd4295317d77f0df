// TFlashPlayerControl: the window control that hosts one Flash runtime object in place. It makes
// the object through the current runtime code provider, activates it inside its parent window,
// adopts the runtime's window as its own handle, forwards properties and methods to the runtime's
// automation interface (only to runtimes of major version 3 to 8, with the slots that version
// has) and turns the runtime's events into its own. Without a runtime it still exists: it paints
// the window colour, its properties answer their cached values and its methods do nothing.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <ocidl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/win32/ui/Window.h"
#include "flashhost/ComPtr.h"
#include "flashhost/ContentManager.h"
#include "flashhost/MovieInformation.h"

class TFlashPlayerControl;
class TFlashPlayerControlSite;
class TFlashPlayerControlFrame;
class TFlashPlayerControlEventDispatch;
struct TPropertySlots;

// A runtime method that answered a failure; carries the runtime's HRESULT.
class EAutomationError : public std::runtime_error {
public:
    explicit EAutomationError(HRESULT result);
    HRESULT Result() const { return result_; }

private:
    HRESULT result_;
};

// The container could not activate the runtime in place ("OLE control activation failed", "Could
// not obtain OLE control window handle").
class EOleControlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using TFlashPlayerControlOnReadyStateChange = std::function<void(TFlashPlayerControl& sender, long newState)>;
using TFlashPlayerControlOnProgress = std::function<void(TFlashPlayerControl& sender, long percentDone)>;
using TFlashPlayerControlFSCommand =
    std::function<void(TFlashPlayerControl& sender, const std::wstring& command, const std::wstring& args)>;
// The handler writes the resource's bytes into `stream`; leaving it empty means "not provided".
using TFlashPlayerControlOnLoadExternalResource =
    std::function<void(TFlashPlayerControl& sender, const std::string& url, std::vector<uint8_t>& stream)>;

// Counts of a movie's objects, filled by movie loading when EnableSWFInfo is set.
struct TMovieStatistics {
    int32_t Counts[10] = {};
};

class TFlashPlayerControl : public ui::TWindow, private TContentClient {
public:
    TFlashPlayerControl();
    ~TFlashPlayerControl() override;

    // --- the runtime ---------------------------------------------------------------------
    bool HasRuntime() const { return static_cast<bool>(runtimeObject_); }
    // -1 without a runtime; otherwise bits 16-23 of FlashVersion, at most 8.
    int RuntimeMajorVersion();
    IOleObject* RuntimeObject() const { return runtimeObject_.Get(); }
    // The sink advised on the runtime's event interface.
    IDispatch* EventSink() const;

    void CreateHandle() override;
    void DestroyHandle() override;
    void SetParentHandle(HWND parent) override;
    void SetBounds(int left, int top, int width, int height) override;

    // --- runtime properties: each answers its cached value when not forwarded or when the
    // runtime fails the read; setters store into the cache first. -----------------------------
    long ReadyState();
    long TotalFrames();
    std::wstring Movie();
    // Loading by path belongs to movie loading; here the path reaches the runtime as it is.
    virtual void SetMovie(const std::wstring& value);
    long FrameNum();
    void SetFrameNum(long value);
    bool Playing();
    void SetPlaying(bool value);
    long Quality();
    void SetQuality(long value);
    long ScaleMode();
    void SetScaleMode(long value);
    long AlignMode();
    void SetAlignMode(long value);
    long BackgroundColor();
    void SetBackgroundColor(long value);
    bool Loop();
    void SetLoop(bool value);
    std::wstring WMode();
    void SetWMode(const std::wstring& value);
    std::wstring SAlign();
    void SetSAlign(const std::wstring& value);
    bool Menu();
    void SetMenu(bool value);
    std::wstring Base();
    void SetBase(const std::wstring& value);
    std::wstring Scale();
    void SetScale(const std::wstring& value);
    bool DeviceFont();
    void SetDeviceFont(bool value);
    bool EmbedMovie();
    void SetEmbedMovie(bool value);
    std::wstring BGColor();
    void SetBGColor(const std::wstring& value);
    std::wstring Quality2();
    void SetQuality2(const std::wstring& value);
    std::wstring SWRemote();
    void SetSWRemote(const std::wstring& value);
    std::wstring Stacking();
    void SetStacking(const std::wstring& value);
    std::wstring FlashVars();
    void SetFlashVars(const std::wstring& value);
    std::wstring AllowScriptAccess();
    void SetAllowScriptAccess(const std::wstring& value);
    std::wstring MovieData();
    void SetMovieData(const std::wstring& value);

    // --- runtime methods: without a runtime they do nothing and answer 0, false or empty; a
    // failure the runtime reports throws EAutomationError. ------------------------------------
    void SetZoomRect(long left, long top, long right, long bottom);
    void Zoom(int factor);
    void Pan(long x, long y, int mode);
    void Play();
    void Stop();
    void Back();
    void Forward();
    void Rewind();
    void StopPlay();
    void GotoFrame(long frame);
    long CurrentFrame();
    bool IsPlaying();
    long PercentLoaded();
    bool FrameLoaded(long frame);
    long FlashVersion();
    void LoadMovie(int layer, const std::wstring& url);
    void TGotoFrame(const std::wstring& target, long frame);
    void TGotoLabel(const std::wstring& target, const std::wstring& label);
    long TCurrentFrame(const std::wstring& target);
    std::wstring TCurrentLabel(const std::wstring& target);
    void TPlay(const std::wstring& target);
    void TStopPlay(const std::wstring& target);
    void SetVariable(const std::wstring& name, const std::wstring& value);
    std::wstring GetVariable(const std::wstring& name);
    void TSetProperty(const std::wstring& target, int property, const std::wstring& value);
    std::wstring TGetProperty(const std::wstring& target, int property);
    void TCallFrame(const std::wstring& target, int frame);
    void TCallLabel(const std::wstring& target, const std::wstring& label);
    void TSetPropertyNum(const std::wstring& target, int property, double value);
    double TGetPropertyNum(const std::wstring& target, int property);
    // Only a version 7 runtime has it; 0.0 for every other.
    double TGetPropertyAsNumber(const std::wstring& target, int property);

    // --- movie loading from memory and movie information (filled by movie loading) ------------
    void PutMovieFromStream(std::span<const uint8_t> stream);
    void LoadMovieLayerFromStream(int layer, std::span<const uint8_t> stream);
    void LoadMovieLayerFromMemoryStream(int layer, std::vector<uint8_t>&& stream);
    bool Compressed() const { return compressed_; }
    uint32_t MovieSize() const { return movieSize_; }
    int MovieWidth() const { return (movieXMax_ - movieXMin_) / 20; }
    int MovieHeight() const { return (movieYMax_ - movieYMin_) / 20; }
    uint8_t MovieFlashVersion() const { return movieFlashVersion_; }
    float MovieFPS() const { return movieFPS_; }
    void SetMovieFPS(float value) { movieFPS_ = value; }
    bool EnableSWFInfo() const { return enableSWFInfo_; }
    void SetEnableSWFInfo(bool value) { enableSWFInfo_ = value; }
    const TMovieStatistics& MovieStatistics() const { return movieStatistics_; }

    // --- mouse and menus -------------------------------------------------------------------
    // The runtime never sees a left press while set.
    bool IgnoreMouse() const { return ignoreMouse_; }
    void SetIgnoreMouse(bool value) { ignoreMouse_ = value; }
    // Right presses reach the runtime (and so its own context menu) only while set.
    bool StandartMenu() const { return standartMenu_; }
    void SetStandartMenu(bool value) { standartMenu_ = value; }
    // Take the parent's font and colour for the ambient properties.
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool value) { parentFont_ = value; }
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool value) { parentColor_ = value; }

    // --- events ------------------------------------------------------------------------------
    void SetOnReadyStateChange(TFlashPlayerControlOnReadyStateChange handler) { onReadyStateChange_ = std::move(handler); }
    void SetOnProgress(TFlashPlayerControlOnProgress handler) { onProgress_ = std::move(handler); }
    void SetOnFSCommand(TFlashPlayerControlFSCommand handler) { onFSCommand_ = std::move(handler); }
    void SetOnLoadExternalResource(TFlashPlayerControlOnLoadExternalResource handler) {
        onLoadExternalResource_ = std::move(handler);
    }
    const TFlashPlayerControlOnLoadExternalResource& OnLoadExternalResource() const { return onLoadExternalResource_; }
    // Stored only: the control itself never raises it.
    void SetOnLastFrame(ui::TNotifyEvent handler) { onLastFrame_ = std::move(handler); }

protected:
    // The runtime's events, as the event sink hands them over (arguments in declared order).
    virtual void DispatchStandardEvent(DISPID id, DISPPARAMS& parameters);
    virtual void DispatchRuntimeEvent(DISPID id, DISPPARAMS& parameters);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    LRESULT DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProcFailed(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC dc, const RECT& area) override;

    // The runtime's property without loading anything first: cache, then the runtime.
    void PutMovie(const std::wstring& value);

    // Movie information, written by movie loading.
    int32_t movieXMin_ = 0, movieYMin_ = 0, movieXMax_ = 0, movieYMax_ = 0;
    bool compressed_ = false;
    uint32_t movieSize_ = 0;
    uint8_t movieFlashVersion_ = 0;
    float movieFPS_ = 0.0f;
    bool enableSWFInfo_ = false;
    TMovieStatistics movieStatistics_;

private:
    friend class TFlashPlayerControlSite;
    friend class TFlashPlayerControlFrame;
    friend class TFlashPlayerControlEventDispatch;

    // Movie loading (FlashPlayerControlMovie.cpp).
    void ParseMovie(movieinfo::TMovieSource& source);
    void PutMovieFromExecutable(const std::string& path);
    std::string ContentBase() override;
    bool LoadExternalResource(const std::string& url, std::vector<uint8_t>& resource) override;
    void SetMovieURL(const std::wstring& url) override;
    void LoadMovieURL(int layer, const std::wstring& url) override;

    // Container side (FlashPlayerControlSite.cpp).
    void ConnectRuntime();
    void DisconnectRuntime();
    void ActivateInPlace(LONG verb);
    void AdoptRuntimeWindow();
    void ApplyRuntimeExtent();
    void RefreshAmbientProperty(DISPID id);
    HWND TopLevelParent() const;
    bool HandleMouse(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void MakeActiveOleControl();
    void ClearActiveOleControl();
    bool IsActiveOleControl() const;

    // The automation interface, as the runtime answers for it now.
    ComPtr<IDispatch> RuntimeAutomation() const;

    template <class TValue>
    TValue ReadProperty(const TPropertySlots& slots, const TValue& cached);
    template <class TValue>
    void WriteProperty(const TPropertySlots& slots, TValue& cache, const TValue& value);
    template <class... TArgs>
    bool CallMethod(int slot, TArgs... args);

    LONG refCount_ = 0;  // what the site interfaces report; the control is never freed through it
    std::unique_ptr<TFlashPlayerControlSite> site_;
    std::unique_ptr<TFlashPlayerControlFrame> frame_;
    std::unique_ptr<TFlashPlayerControlEventDispatch> eventSink_;
    ComPtr<IOleObject> runtimeObject_;
    ComPtr<IPersistStreamInit> runtimePersist_;
    ComPtr<IOleControl> runtimeControl_;
    ComPtr<IDispatch> runtimeDispatch_;
    ComPtr<IPerPropertyBrowsing> runtimeBrowsing_;
    ComPtr<IOleInPlaceObject> inPlaceObject_;
    ComPtr<IOleInPlaceActiveObject> inPlaceActiveObject_;
    DWORD propertySinkCookie_ = 0;
    DWORD eventSinkCookie_ = 0;
    DWORD miscStatus_ = 0;

    TFlashPlayerControlOnReadyStateChange onReadyStateChange_;
    TFlashPlayerControlOnProgress onProgress_;
    TFlashPlayerControlFSCommand onFSCommand_;
    TFlashPlayerControlOnLoadExternalResource onLoadExternalResource_;
    ui::TNotifyEvent onLastFrame_;

    // Cached property values.
    long readyState_ = 0;
    long totalFrames_ = 0;
    std::wstring movie_;
    long frameNum_ = 0;
    bool playing_ = false;
    long quality_ = 0;
    long scaleMode_ = 0;
    long alignMode_ = 0;
    long backgroundColor_ = 0;
    bool loop_ = false;
    std::wstring wMode_;
    std::wstring sAlign_;
    bool menu_ = false;
    std::wstring base_;
    std::wstring scale_;
    bool deviceFont_ = false;
    bool embedMovie_ = false;
    std::wstring bgColor_;
    std::wstring quality2_;
    std::wstring swRemote_;
    std::wstring stacking_;
    std::wstring flashVars_;
    std::wstring allowScriptAccess_;
    std::wstring movieData_;

    bool standartMenu_ = false;
    bool ignoreMouse_ = false;
    bool parentFont_ = true;
    bool parentColor_ = false;
};
