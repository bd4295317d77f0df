/*
 * Gives ReadMovieOfFile an IByteSource over a file on disk, so the trailer lookup and region read
 * from BlockChain run without loading the whole file.
 */
#include "app/MovieFile.h"

#include <fstream>

#include "app/BlockChain.h"

namespace app {

namespace {

class TStreamSource : public IByteSource {
public:
    explicit TStreamSource(const std::string& path) : file_(path, std::ios::binary) {
        file_.seekg(0, std::ios::end);
        const std::streamoff end = file_.tellg();
        // A file that failed to open or seek reports size 0, so every ReadAt fails in RegionFits
        // and FindMovieRegion finds no region.
        size_ = file_ && end > 0 ? static_cast<uint64_t>(end) : 0;
    }
    uint64_t Size() const override { return size_; }
    bool ReadAt(uint64_t offset, void* destination, size_t count) override {
        if (!RegionFits(offset, count, size_)) return false;
        // Clears eof or fail left by an earlier read; otherwise seekg and read would do nothing.
        file_.clear();
        file_.seekg(static_cast<std::streamoff>(offset));
        file_.read(static_cast<char*>(destination), static_cast<std::streamsize>(count));
        return static_cast<size_t>(file_.gcount()) == count;
    }

private:
    std::ifstream file_;
    uint64_t size_ = 0;
};

}  // namespace

bool ReadMovieOfFile(const std::string& path, std::vector<uint8_t>& movie) {
    movie.clear();
    TStreamSource source(path);
    const std::optional<TRegion> region = FindMovieRegion(source);
    if (region && ReadRegion(source, *region, movie)) return true;
    // A failed read may have resized `movie`, so it is emptied again.
    movie.clear();
    return false;
}

}  // namespace app
