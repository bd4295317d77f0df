/*
 * Tests ReadMovieOfFile on files written to the test temp directory. The cases are a stub with a
 * settings block and a movie, a damaged trailer size, a three-byte file and a missing path.
 */
#include "app/MovieFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/BlockChain.h"

namespace app {
namespace {

using Bytes = std::vector<uint8_t>;

std::string WriteTemp(const std::string& name, const Bytes& bytes) {
    const std::string path = ::testing::TempDir() + name;
    // The stream is a temporary, so it is closed and flushed before the path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
}

TEST(MovieFile, ReadsTheRegionBeforeTheTrailerAndNothingWithoutOne) {
    Bytes file = {'M', 'Z', 1, 2, 3};
    ASSERT_TRUE(AppendBlock(file, btSettings, Bytes(10, 7)));
    const Bytes movie = {'F', 'W', 'S', 6, 9, 9, 9};
    ASSERT_TRUE(AppendMovieAndTrailer(file, movie));

    Bytes read;
    EXPECT_TRUE(ReadMovieOfFile(WriteTemp("with_movie.exe", file), read));
    EXPECT_EQ(read, movie);

    // The last byte is the high byte of the little-endian size word, so writing 0x40 there makes
    // the size 0x40000007.
    file.back() = 0x40;  // the size now reaches before the start of the file
    EXPECT_FALSE(ReadMovieOfFile(WriteTemp("bad_size.exe", file), read));
    EXPECT_TRUE(read.empty());
    EXPECT_FALSE(ReadMovieOfFile(WriteTemp("short.exe", Bytes{1, 2, 3}), read));
    EXPECT_FALSE(ReadMovieOfFile(::testing::TempDir() + "does_not_exist.exe", read));
}

}  // namespace
}  // namespace app
