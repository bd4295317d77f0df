// The content manager under Wine: movies handed over in memory reach the reference runtime (mapped
// by the host's loader, its imports hooked) in 1 MiB chunks and play; relative resources go to the
// control that owns the movie, then to its base; everything else goes to the system.
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>
#include <urlmon.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "flashhost/ContentManager.h"
#include "flashhost/MemoryURL.h"
#include "flashhost/StreamAdapters.h"
#include "tests/flashhost/MovieFixtures.h"
#include "tests/win32/flashhost/FixtureModule.h"
#include "tests/win32/flashhost/HostedControl.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Used for the fallback a client without a base gets.
std::string CurrentDirectory() {
    char path[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, path);
    return path;
}

// Builds a path in the memory form the manager recognises: id 2 with "c.jpg" gives Z:\FromMemory\,
// then the marker, then \2\c.jpg.
std::string InMemory(int32_t id, const std::string& relativePart) {
    return "Z:\\FromMemory\\" + std::string(memoryurl::kMarker) + "\\" + std::to_string(id) + "\\" + relativePart;
}

// Each wchar_t is narrowed to one char before parsing; anything that does not parse, such as the
// reset URL, gives -1.
int32_t IdOf(const std::wstring& path) {
    const auto parsed = memoryurl::ParseMemoryURL(std::string(path.begin(), path.end()));
    return parsed ? parsed->Id : -1;
}

// A control as the content manager sees it, recording what it is asked.
class TRecordingClient : public TContentClient {
public:
    std::string ContentBase() override { return base; }
    // Every request is recorded, and true is returned even when no bytes are known, so a test can
    // count calls for resources it does not provide.
    bool LoadExternalResource(const std::string& url, Bytes& resource) override {
        requests.push_back(url);
        // An unknown URL leaves `resource` as the manager passed it.
        if (resources.count(url)) resource = resources[url];
        return true;
    }
    void SetMovieURL(const std::wstring& url) override { movies.push_back(url); }
    void LoadMovieURL(int layer, const std::wstring& url) override { layers.push_back({layer, url}); }

    std::string base;
    std::map<std::string, Bytes> resources;
    std::vector<std::string> requests;
    std::vector<std::wstring> movies;
    std::vector<std::pair<int, std::wstring>> layers;
};

// The runtime's side of a bind: what a moniker delivers to the callback registered on the context.
class TRecordingCallback : public IBindStatusCallback {
public:
    // The callback lives on the test's stack, so AddRef and Release return fixed counts.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = iid == IID_IUnknown || iid == IID_IBindStatusCallback ? this : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE OnStartBinding(DWORD, IBinding*) override {
        calls.push_back("start");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPriority(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnLowResource(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnProgress(ULONG, ULONG, ULONG, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnStopBinding(HRESULT result, LPCWSTR) override {
        calls.push_back("stop " + std::to_string(result));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetBindInfo(DWORD*, BINDINFO*) override { return E_NOTIMPL; }
    // Records flags and size in the call log, checks the medium, then reads up to 16 bytes more
    // than announced, so a stream that holds more than `size` shows up as read != size.
    HRESULT STDMETHODCALLTYPE OnDataAvailable(DWORD flags, DWORD size, FORMATETC* format, STGMEDIUM* medium) override {
        calls.push_back("data " + std::to_string(flags) + " " + std::to_string(size));
        EXPECT_TRUE(format && format->cfFormat == 0 && format->ptd == nullptr && format->dwAspect == 1 &&
                    format->lindex == -1 && format->tymed == 4);
        EXPECT_TRUE(medium && medium->tymed == TYMED_ISTREAM && medium->pstm && !medium->pUnkForRelease);
        Bytes chunk(size + 16);
        ULONG read = 0;
        medium->pstm->Read(chunk.data(), ULONG(chunk.size()), &read);
        EXPECT_EQ(read, size);
        // Only the bytes actually read are appended, so data ends up as the chunks joined in
        // order.
        data.insert(data.end(), chunk.begin(), chunk.begin() + read);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnObjectAvailable(REFIID, IUnknown*) override { return S_OK; }

    std::vector<std::string> calls;
    Bytes data;
};

// A bind context with the callback registered on it, as the runtime prepares one.
ComPtr<IBindCtx> ContextFor(IBindStatusCallback* callback) {
    ComPtr<IBindCtx> context;
    EXPECT_EQ(CreateBindCtx(0, context.Receive()), S_OK);
    if (callback) {
        // previous receives any callback registered before; a fresh context has none.
        ComPtr<IBindStatusCallback> previous;
        EXPECT_EQ(RegisterBindStatusCallback(context.Get(), callback, previous.Receive(), 0), S_OK);
    }
    return context;
}

HRESULT BindToStorage(IMoniker& moniker, IBindCtx* context) {
    ComPtr<IStream> stream;
    // The caller compares the result; a stream handed back directly would bypass the callback the
    // runtime reads from.
    const HRESULT result = moniker.BindToStorage(context, nullptr, IID_IStream, stream.PutVoid());
    EXPECT_FALSE(stream);  // the data goes through the callback only
    return result;
}

// The url is streamed into the failure message so a looping test shows which case failed.
ComPtr<IMoniker> Resolve(TContentManager& manager, const std::string& url, HRESULT expected = S_OK) {
    ComPtr<IMoniker> moniker;
    const std::wstring wide(url.begin(), url.end());
    EXPECT_EQ(manager.ResolveURL(nullptr, wide.c_str(), moniker.Receive()), expected) << url;
    return moniker;
}

class ContentMonikers : public ::testing::Test {
protected:
    // COM is initialised per test, around each test's manager and monikers.
    void SetUp() override { CoInitialize(nullptr); }
    void TearDown() override { CoUninitialize(); }
};

TEST_F(ContentMonikers, ARegisteredMovieIsPushedInMebibyteChunksAndServedOnce) {
    TContentManager manager;
    TRecordingClient client;
    // 2 MiB plus 1234 bytes, so the push gives two full chunks and one short one.
    Bytes movie(2 * 1048576 + 1234);
    // The byte depends on the position and on the chunk index, so a chunk sent twice or out of
    // order would change data.
    for (size_t i = 0; i < movie.size(); ++i) movie[i] = uint8_t(i * 31 + i / 1048576);
    // Registering makes the client load the reset URL and then the memory path with id 1, which
    // the next assertions check.
    manager.RegisterMovieStream(client, movie);
    const std::string resetURL = memoryurl::ResetURL();
    const std::wstring reset(resetURL.begin(), resetURL.end());
    ASSERT_EQ(client.movies.size(), 2u);
    EXPECT_EQ(client.movies[0], reset);
    const std::string path(client.movies[1].begin(), client.movies[1].end());
    EXPECT_EQ(path, memoryurl::MemoryPath(1));

    // Two monikers for the same path, written with the other separators.
    std::string slashes = path;
    std::replace(slashes.begin(), slashes.end(), '\\', '/');
    const ComPtr<IMoniker> first = Resolve(manager, path), second = Resolve(manager, "file:///" + slashes);
    ASSERT_TRUE(first && second);

    TRecordingCallback runtime;
    const ComPtr<IBindCtx> context = ContextFor(&runtime);
    EXPECT_EQ(BindToStorage(*first.Get(), context.Get()), S_OK);
    // Three data calls of 1048576, 1048576 and 1234 bytes add up to the movie's 2 * 1048576 +
    // 1234, between one start and one stop.
    const std::vector<std::string> expected = {"start", "data 5 1048576", "data 5 1048576", "data 5 1234", "stop 1"};
    EXPECT_EQ(runtime.calls, expected);
    EXPECT_TRUE(runtime.data == movie);
    // The runtime's callback is still the one registered on its context.
    TRecordingCallback probe;
    ComPtr<IBindStatusCallback> registered;
    // Registering a probe hands back whatever was registered before, which shows the bind left the
    // runtime's callback in place.
    ASSERT_EQ(RegisterBindStatusCallback(context.Get(), &probe, registered.Receive(), 0), S_OK);
    EXPECT_EQ(registered.Get(), &runtime);

    // Served once: the second moniker finds nothing and calls nobody back.
    TRecordingCallback late;
    // The first bind took the stream, so the second fails without any callback, and TakeStream
    // finds nothing left.
    EXPECT_EQ(BindToStorage(*second.Get(), ContextFor(&late).Get()), E_FAIL);
    EXPECT_TRUE(late.calls.empty());
    EXPECT_FALSE(manager.TakeStream(path));
}

TEST_F(ContentMonikers, ABindWithoutTheRuntimesCallbackFailsAndKeepsTheStream) {
    TContentManager manager;
    TRecordingClient client;
    const Bytes movie = fixtures::Movie({});
    manager.RegisterMovieStream(client, movie);
    const std::string path(client.movies.back().begin(), client.movies.back().end());
    const ComPtr<IMoniker> moniker = Resolve(manager, path);
    ASSERT_TRUE(moniker);

    const ComPtr<IBindCtx> bare = ContextFor(nullptr);
    // A context without a callback and a null context both fail, but neither uses up the stream,
    // as the later bind shows.
    EXPECT_EQ(BindToStorage(*moniker.Get(), bare.Get()), E_FAIL);
    EXPECT_EQ(BindToStorage(*moniker.Get(), nullptr), E_FAIL);
    ComPtr<IUnknown> left;
    // The failed bind must not leave an object under that key on the bare context.
    EXPECT_NE(bare->GetObjectParam(const_cast<LPOLESTR>(L"_BSCB_Holder_"), left.Receive()), S_OK);

    TRecordingCallback runtime;
    EXPECT_EQ(BindToStorage(*moniker.Get(), ContextFor(&runtime).Get()), S_OK);
    EXPECT_TRUE(runtime.data == movie);

    // Every other moniker operation fails and clears its output.
    ComPtr<IMoniker> out;
    EXPECT_EQ(moniker->Inverse(out.Receive()), E_FAIL);
    EXPECT_FALSE(out);
    // The hash is preset to 7 so that a cleared output shows as 0.
    DWORD hash = 7;
    EXPECT_EQ(moniker->Hash(&hash), E_FAIL);
    EXPECT_EQ(hash, 0u);
}

TEST_F(ContentMonikers, ResourcesOfAnIdGoToItsControlThenToItsBase) {
    TContentManager manager;
    std::vector<std::string> debug;
    // The sink collects debug lines so the test can tell which route each resolve took.
    manager.SetDebugSink([&](const std::string& line) { debug.push_back(line); });
    TRecordingClient first, second;
    manager.RegisterMovieStream(first, fixtures::Movie({}));
    manager.RegisterMovieStream(second, fixtures::Movie({}));
    // Ids are handed out in registration order, starting at 1.
    EXPECT_EQ(IdOf(first.movies.back()), 1);
    EXPECT_EQ(IdOf(second.movies.back()), 2);

    // The handler's bytes are served under the requested URL; the leading "/" is dropped.
    second.resources["img/a.jpg"] = Bytes{1, 2, 3};
    // Resolving already asks the owning client, before any bind, and the request arrives without
    // the leading "/".
    const ComPtr<IMoniker> served = Resolve(manager, InMemory(2, "/img/a.jpg"));
    EXPECT_EQ(second.requests, std::vector<std::string>{"img/a.jpg"});
    EXPECT_TRUE(first.requests.empty());
    TRecordingCallback runtime;
    EXPECT_EQ(BindToStorage(*served.Get(), ContextFor(&runtime).Get()), S_OK);
    EXPECT_EQ(runtime.data, (Bytes{1, 2, 3}));

    // Nothing provided: the base, or the current directory without one.
    first.base = "C:\\movies";
    debug.clear();
    // first provides nothing, so its base is used with slashes: C:\movies and img\b.jpg give
    // C:/movies/img/b.jpg.
    EXPECT_TRUE(Resolve(manager, InMemory(1, "img\\b.jpg")));
    EXPECT_EQ(debug, (std::vector<std::string>{"TContentManager.CreateURLMoniker: " + InMemory(1, "img\\b.jpg"),
                                               "CreateURLMoniker, new url: C:/movies/img/b.jpg"}));
    debug.clear();
    // second has no base, so the current directory takes its place, with its backslashes also
    // turned into slashes.
    EXPECT_TRUE(Resolve(manager, InMemory(2, "c.jpg")));
    std::string current = CurrentDirectory() + "/c.jpg";
    std::replace(current.begin(), current.end(), '\\', '/');
    EXPECT_EQ(debug.back(), "CreateURLMoniker, new url: " + current);

    // The reset URL and forgotten ids go to the system as they are.
    manager.ForgetControl(second);
    // After ForgetControl, id 2 is as unknown as id 3, which was never registered; like the reset
    // URL, each logs only its first line.
    for (const std::string& url : {memoryurl::ResetURL(), InMemory(2, "img/a.jpg"), InMemory(3, "x.swf")}) {
        debug.clear();
        EXPECT_TRUE(Resolve(manager, url)) << url;
        EXPECT_EQ(debug, std::vector<std::string>{"TContentManager.CreateURLMoniker: " + url});
    }
    // The two requests come from the img/a.jpg and c.jpg resolves before the control was
    // forgotten.
    EXPECT_EQ(second.requests.size(), 2u);  // img/a.jpg and c.jpg, nothing after it was forgotten

    // A null output pointer is rejected with E_POINTER.
    EXPECT_EQ(manager.ResolveURL(nullptr, L"x", nullptr), E_POINTER);
}

TEST_F(ContentMonikers, LayersLoadTheirOwnPaths) {
    TContentManager manager;
    TRecordingClient client;
    manager.RegisterLayerStream(client, 3, fixtures::Movie({}));
    manager.RegisterLayerMemoryStream(client, 4, fixtures::Movie({.Frames = 2}));
    // Each layer registration gives two LoadMovieURL calls, the reset URL and then the memory
    // path, so two layers give four entries and SetMovieURL is never called.
    ASSERT_EQ(client.layers.size(), 4u);
    EXPECT_EQ(client.layers[1].first, 3);
    EXPECT_EQ(IdOf(client.layers[1].second), 1);
    EXPECT_EQ(client.layers[3].first, 4);
    EXPECT_EQ(IdOf(client.layers[3].second), 2);
    EXPECT_EQ(IdOf(client.layers[0].second), -1);  // the reset URL first
    EXPECT_TRUE(client.movies.empty());
}

TEST(ContentStreams, AdaptersReadOnceCopyWithinTheCountAndOfferNothingElse) {
    // 1.5 MiB, so the copy ends past the first 1 MiB boundary.
    Bytes bytes(3 * 1048576 / 2);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 13);
    const ComPtr<IStream> stream = ContentStream(bytes);
    EXPECT_EQ(stream->CopyTo(nullptr, ULARGE_INTEGER{{10, 0}}, nullptr, nullptr), STG_E_INVALIDPOINTER);

    ComPtr<IStream> target;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, target.Receive()), S_OK);
    ULARGE_INTEGER read{}, written{};
    // Both counts are preset to 99 so the test sees them overwritten.
    read.QuadPart = written.QuadPart = 99;
    EXPECT_EQ(stream->CopyTo(target.Get(), ULARGE_INTEGER{{1048576 + 5, 0}}, &read, &written), S_OK);
    EXPECT_EQ(read.QuadPart, 1048576u + 5);
    EXPECT_EQ(written.QuadPart, 1048576u + 5);
    Bytes rest(bytes.size());
    ULONG got = 0;
    // The rest comes in one read: 1572864 - 1048581 = 524283 bytes.
    EXPECT_EQ(stream->Read(rest.data(), ULONG(rest.size()), &got), S_OK);
    EXPECT_EQ(got, bytes.size() - 1048576 - 5);
    EXPECT_TRUE(std::equal(rest.begin(), rest.begin() + got, bytes.begin() + 1048576 + 5));
    // At the end a read still returns S_OK, with 0 bytes.
    EXPECT_EQ(stream->Read(rest.data(), 1, &got), S_OK);
    EXPECT_EQ(got, 0u);

    ULONG wrote = 7;
    // Writing is refused with S_FALSE and a count of 0.
    EXPECT_EQ(stream->Write(bytes.data(), 1, &wrote), S_FALSE);
    EXPECT_EQ(wrote, 0u);
    EXPECT_EQ(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr), E_NOTIMPL);
    STATSTG status;
    // The 0xAB fill shows that Stat zeroes its output when it fails.
    std::memset(&status, 0xAB, sizeof status);
    EXPECT_EQ(stream->Stat(&status, STATFLAG_NONAME), E_NOTIMPL);
    EXPECT_EQ(status.cbSize.QuadPart, 0u);
    ComPtr<IStream> clone;
    EXPECT_EQ(stream->Clone(clone.Receive()), E_NOTIMPL);

    // A stream over no data answers a read with S_FALSE.
    const ComPtr<ISequentialStream> empty = TISequentialStreamImplBasedOnTStream::Create(std::nullopt);
    EXPECT_EQ(empty->Read(rest.data(), 1, &got), S_FALSE);
}

// --- through the runtime ------------------------------------------------------------------------

class HostedMovies : public fixtures::TWithReferenceRuntime {};

TEST_F(HostedMovies, AMovieFromMemoryOverOneMebibyteReachesTheRuntimeAndPlays) {
    const fixtures::TDebugLines debug;
    fixtures::TPlaced<TFlashPlayerControl> placed;
    TFlashPlayerControl& control = placed.control;
    ASSERT_TRUE(control.HasRuntime());
    control.SetLoop(true);
    // The padding makes the movie larger than 1 MiB, so the runtime receives it in more than one
    // chunk.
    const Bytes movie = fixtures::Movie({.Version = 7, .FrameRate = 30 << 8, .Frames = 6, .Padding = 2500000});
    control.PutMovieFromStream(movie);

    const std::wstring path = control.Movie();
    ASSERT_GT(IdOf(path), 0);
    const std::string narrowPath(path.begin(), path.end());
    EXPECT_EQ(narrowPath, memoryurl::MemoryPath(IdOf(path)));
    EXPECT_TRUE(debug.Has("TContentManager.CreateURLMoniker: " + memoryurl::ResetURL()));
    EXPECT_TRUE(debug.Has("TContentManager.CreateURLMoniker: " + narrowPath));
    // The runtime's bind already took the stream, so nothing is left to take.
    EXPECT_FALSE(ContentManager().TakeStream(narrowPath));  // taken by the runtime's bind
    EXPECT_EQ(control.MovieSize(), movie.size());
    EXPECT_EQ(control.MovieWidth(), 550);
    EXPECT_EQ(control.MovieFlashVersion(), 7);
    EXPECT_EQ(control.TotalFrames(), 6);

    control.SetPlaying(true);
    const long start = control.CurrentFrame();
    // Frames advance only while messages are dispatched, so the test pumps for up to 3000 ms until
    // the frame changes.
    fixtures::PumpUntil([&] { return control.CurrentFrame() != start; }, 3000);
    EXPECT_NE(control.CurrentFrame(), start);
}

TEST_F(HostedMovies, RelativeResourcesReachTheControlThatOwnsTheMovie) {
    // Two controls, each with its own handler and movie; the second gets the higher id.
    fixtures::TPlaced<TFlashPlayerControl> first, second;
    std::vector<std::pair<TFlashPlayerControl*, std::string>> asked;
    for (TFlashPlayerControl* control : {&first.control, &second.control}) {
        control->SetOnLoadExternalResource([&](TFlashPlayerControl& sender, const std::string& url, Bytes& stream) {
            asked.push_back({&sender, url});
            // Only "img/three.swf" gets bytes, a movie of 3 frames.
            if (url == "img/three.swf") stream = fixtures::Movie({.Frames = 3});
        });
        control->PutMovieFromStream(fixtures::Movie({}));
    }
    const int32_t secondId = IdOf(second.control.Movie());
    ASSERT_GT(secondId, IdOf(first.control.Movie()));

    // The runtime opens the resource itself: its file and moniker requests are hooked.
    const std::string resource = InMemory(secondId, "img\\three.swf");
    // The runtime opens this path through its hooked calls, and the manager routes the request to
    // second's handler with the id prefix removed and the backslash turned into a slash.
    second.control.SetMovie(std::wstring(resource.begin(), resource.end()));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, &second.control);
    EXPECT_EQ(asked[0].second, "img/three.swf");
    EXPECT_EQ(second.control.TotalFrames(), 3);
    // first keeps its own movie, so the resource reached only the control that owns the id.
    EXPECT_EQ(first.control.TotalFrames(), 1);
}

TEST_F(HostedMovies, UnprovidedResourcesAreOpenedFromTheBase) {
    // The folder name gets the process id appended, so it is unique per test process.
    fixtures::TTemporaryFolder folder("content-base");
    folder.Write("img\\five.swf", fixtures::Movie({.Frames = 5}));
    const fixtures::TDebugLines debug;
    fixtures::TPlaced<TFlashPlayerControl> placed;
    // The empty handler provides nothing, so the manager has to fall back to the base.
    placed.control.SetOnLoadExternalResource([](TFlashPlayerControl&, const std::string&, Bytes&) {});  // provides nothing
    placed.control.PutMovieFromStream(fixtures::Movie({}));
    // The base is set after the movie, yet the request below uses it, so the base is read when the
    // resource is asked for.
    placed.control.SetBase(std::wstring(folder.Path().begin(), folder.Path().end()));
    const int32_t id = IdOf(placed.control.Movie());

    const std::string resource = InMemory(id, "img/five.swf");
    placed.control.SetMovie(std::wstring(resource.begin(), resource.end()));
    // The file hook logs the requested path and then the rewritten path under the base, in
    // backslash form.
    EXPECT_TRUE(debug.Has("TContentManager.CreateFile: " + resource));
    EXPECT_TRUE(debug.Has("TContentManager.CreateFile, new path: " + folder.Path() + "\\img\\five.swf"));
    EXPECT_EQ(placed.control.TotalFrames(), 5);
}

TEST_F(HostedMovies, AFreedControlsIdsGoToTheSystem) {
    fixtures::TDebugLines debug;
    int32_t id = 0;
    {
        fixtures::TPlaced<TFlashPlayerControl> placed;
        placed.control.PutMovieFromStream(fixtures::Movie({}));
        id = IdOf(placed.control.Movie());
    }
    // The control was destroyed at the end of the block; clearing the log keeps only the lines
    // from the lookups below.
    debug.Clear();
    ComPtr<IMoniker> moniker;
    const std::wstring url = L"Z:\\FromMemory\\" + std::wstring(memoryurl::kMarker.begin(), memoryurl::kMarker.end()) +
                             L"\\" + std::to_wstring(id) + L"\\a.swf";
    // The freed id resolves through the system with S_OK, and no "new url" line is logged.
    EXPECT_EQ(ContentManager().ResolveURL(nullptr, url.c_str(), moniker.Receive()), S_OK);
    for (const std::string& line : debug.Lines()) EXPECT_EQ(line.find("new url"), std::string::npos) << line;
    // The file request also goes to the system unchanged, which finds no such file.
    const HANDLE file = ContentManager().ResolveFile(std::string(url.begin(), url.end()).c_str(), GENERIC_READ, 0,
                                                     nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(file, INVALID_HANDLE_VALUE);
    for (const std::string& line : debug.Lines()) EXPECT_EQ(line.find("new path"), std::string::npos) << line;
}

// --- the hooks ----------------------------------------------------------------------------------

TEST(ContentHooks, FailuresInsideTheManagerGiveTheSystemsAnswer) {
    const Bytes bytes = fixtures::LoaderFixtureBytes();
    ASSERT_FALSE(bytes.empty()) << "loader fixture module not built";
    const fixtures::TMappedFixture fixture(bytes);
    const std::string existing = fixtures::LoaderFixtureWindowsPath();

    // An id that is no number is simply not in memory.
    const std::string odd = "Z:\\FromMemory\\" + std::string(memoryurl::kMarker) + "\\abc\\m.swf";
    // "abc" is no id, so the path goes to the system, which has no such file, while the moniker
    // hook still returns the system's S_OK.
    EXPECT_EQ(fixture.OpenFile(odd.c_str()), INVALID_HANDLE_VALUE);
    ComPtr<IMoniker> moniker;
    EXPECT_EQ(fixture.MakeMoniker(std::wstring(odd.begin(), odd.end()).c_str(), moniker.Receive()), S_OK);

    // A manager that throws: the moniker hook answers E_FAIL with nil, the file hook opens the file.
    ContentManager().SetDebugSink([](const std::string&) { throw std::runtime_error("debug output failed"); });
    // The output is preset to a non-null value so the test sees the hook clear it.
    IMoniker* failed = reinterpret_cast<IMoniker*>(1);
    // The sink throws on the manager's first debug line; the moniker hook catches it and answers
    // E_FAIL.
    EXPECT_EQ(fixture.MakeMoniker(L"http://127.0.0.1/movie.swf", &failed), E_FAIL);
    EXPECT_EQ(failed, nullptr);
    // A null output pointer is still rejected with E_POINTER.
    EXPECT_EQ(fixture.MakeMoniker(L"http://127.0.0.1/movie.swf", nullptr), E_POINTER);
    // With the manager throwing, the file hook opens the existing fixture file itself.
    const HANDLE file = fixture.OpenFile(existing.c_str());
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    // The content manager is process-wide, so the default sink is put back for the tests that
    // follow.
    ContentManager().SetDebugSink([](const std::string& line) { OutputDebugStringA(line.c_str()); });
}

}  // namespace
