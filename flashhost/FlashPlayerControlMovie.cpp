// Movie loading of the Flash control: the Movie setter by the path's extension, movies handed
// over in memory, and the movie information read from whatever was loaded.
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "flashhost/FlashOCXCodeProvider.h"
#include "flashhost/FlashPlayerControl.h"

namespace {

// Converts with the system ANSI code page, first measuring the length and then filling the buffer;
// a failed measurement yields an empty string.
std::string Narrow(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(size_t(std::max(size, 0)), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), narrow.data(), size, nullptr, nullptr);
    return narrow;
}

// The extension of the path's last component, dot included, in lower case.
std::string LowerExtension(const std::string& path) {
    // The last dot, slash, backslash or colon decides. "C:\movies\intro.SWF" gives ".swf", while
    // "C:\dir.v2\movie" stops at the backslash and gives no extension.
    const size_t dot = path.find_last_of(".\\/:");
    if (dot == std::string::npos || path[dot] != '.') return {};
    std::string extension = path.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

// A directory counts as missing, so a path naming one is only passed to the runtime.
bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A movie file opened read-only, shared with any other user of it.
class TMovieFile final : public movieinfo::TMovieSource {
public:
    // The constructor throws on failure, so the destructor only ever closes a handle that was
    // opened.
    explicit TMovieFile(const std::string& path)
        : file_(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {
        if (file_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open the movie file " + path);
    }
    ~TMovieFile() override { CloseHandle(file_); }
    TMovieFile(const TMovieFile&) = delete;
    TMovieFile& operator=(const TMovieFile&) = delete;

    // Answers 0 when the size cannot be read.
    uint64_t Size() override {
        LARGE_INTEGER size{};
        return GetFileSizeEx(file_, &size) && size.QuadPart >= 0 ? uint64_t(size.QuadPart) : 0;
    }
    // Reads in chunks of at most 1 MiB. An end of file before the span is full returns false, so a
    // partial read never counts as success.
    bool ReadAt(uint64_t offset, std::span<uint8_t> into) override {
        LARGE_INTEGER position{};
        position.QuadPart = LONGLONG(offset);
        if (!SetFilePointerEx(file_, position, nullptr, FILE_BEGIN)) return false;
        for (size_t done = 0; done < into.size();) {
            DWORD read = 0;
            const DWORD wanted = DWORD(std::min<size_t>(into.size() - done, 1u << 20));
            if (!ReadFile(file_, into.data() + done, wanted, &read, nullptr) || read == 0) return false;
            done += read;
        }
        return true;
    }

private:
    HANDLE file_;
};

}  // namespace

void TFlashPlayerControl::SetMovie(const std::wstring& value) {
    const std::string path = Narrow(value);
    const std::string extension = LowerExtension(path);
    // The runtime gets the value before any parsing, so it keeps the path even when ParseMovie or
    // a projector read throws afterwards.
    PutMovie(value);  // the runtime gets every path or URL first
    // URLs, other extensions and missing files reach only the runtime and leave the movie
    // information unchanged.
    if ((extension == ".swf" || extension == ".tmp") && FileExists(path)) {
        TMovieFile file(path);
        ParseMovie(file);
    } else if (extension == ".exe" && FileExists(path)) {
        PutMovieFromExecutable(path);
    }
}

// A projector: the movie before its trailer is loaded from memory. Without a trailer the runtime
// keeps the path it was given.
void TFlashPlayerControl::PutMovieFromExecutable(const std::string& path) {
    TMovieFile file(path);
    const std::optional<movieinfo::TMovieRegion> region = movieinfo::LocateMovie(file);
    if (!region) throw std::runtime_error("cannot read the projector file " + path);
    // Without a trailer, the runtime keeps the path that SetMovie already gave it.
    if (!region->FromTrailer) return;
    // The buffer is sized from the located region and handed to PutMovieFromStream, which replaces
    // the path with the in-memory movie.
    std::vector<uint8_t> movie(region->Length);
    if (!file.ReadAt(region->Offset, movie)) throw std::runtime_error("cannot read the projector file " + path);
    PutMovieFromStream(movie);
}

void TFlashPlayerControl::PutMovieFromStream(std::span<const uint8_t> stream) {
    movieinfo::TMemorySource source(stream);
    ParseMovie(source);
    // The movie is parsed first, so an unreadable stream throws before the content manager
    // registers it.
    ContentManager().RegisterMovieStream(*this, stream);
}

// Layer streams are not parsed, so the movie information still describes the main movie.
void TFlashPlayerControl::LoadMovieLayerFromStream(int layer, std::span<const uint8_t> stream) {
    ContentManager().RegisterLayerStream(*this, layer, stream);
}

void TFlashPlayerControl::LoadMovieLayerFromMemoryStream(int layer, std::vector<uint8_t>&& stream) {
    // The vector is moved, so the content manager owns the bytes afterwards.
    ContentManager().RegisterLayerMemoryStream(*this, layer, std::move(stream));
}

void TFlashPlayerControl::ParseMovie(movieinfo::TMovieSource& source) {
    movieinfo::TMovieInformation information;
    movieinfo::TMovieStatistics statistics{};
    // Statistics are asked for only while EnableSWFInfo is set; otherwise movieStatistics_ keeps
    // the counts of an earlier movie.
    if (!movieinfo::ReadMovieInformation(source, information, enableSWFInfo_ ? &statistics : nullptr))
        throw std::runtime_error("cannot read the movie");
    compressed_ = information.Compressed;
    movieFlashVersion_ = information.FlashVersion;
    movieFPS_ = information.FPS;
    movieXMin_ = information.XMin;
    movieYMin_ = information.YMin;
    movieXMax_ = information.XMax;
    movieYMax_ = information.YMax;
    movieSize_ = information.Size;
    if (enableSWFInfo_) std::copy(statistics.begin(), statistics.end(), std::begin(movieStatistics_.Counts));
}

// --- what the content manager asks of the control --------------------------------------------

std::string TFlashPlayerControl::ContentBase() { return Narrow(Base()); }

// Returns false only when no handler is set. With a handler it returns true even if the stream
// comes back empty, which the caller reads as "not provided".
bool TFlashPlayerControl::LoadExternalResource(const std::string& url, std::vector<uint8_t>& resource) {
    if (!onLoadExternalResource_) return false;
    try {
        onLoadExternalResource_(*this, url, resource);
    } catch (...) {
        ui::HandleException();
        resource.clear();  // a handler that failed provided nothing
    }
    return true;
}

// Routes the content manager's request through SetMovie, so the same extension rules and parsing
// apply.
void TFlashPlayerControl::SetMovieURL(const std::wstring& url) { SetMovie(url); }

void TFlashPlayerControl::LoadMovieURL(int layer, const std::wstring& url) { LoadMovie(layer, url); }
