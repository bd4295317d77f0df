// Frames per second of the reference runtime's renderer: corpus movies drawn at
// 550 x 400 pixels, the timeline stepped before every frame (items per second
// are frames per second).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/PlayerCore.h"
#include "runtime/Renderer.h"

namespace {

constexpr int32_t kWidth = 550, kHeight = 400;

void BM_RenderMovie(benchmark::State& state, const std::string& relativePath) {
    // A missing file reads as no bytes, which leaves Stage() null and skips the run.
    std::ifstream file(std::filesystem::path(SWF_CORPUS_DIR) / relativePath, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    flashrt::TPlayerCore core;
    core.FinishLoad(bytes);
    if (core.Stage() == nullptr) {
        state.SkipWithError("movie missing or unreadable");
        return;
    }
    flashrt::TMovieRenderer renderer;
    // The scene is built once: a 550 x 400 area at the origin, cleared to the movie's background
    // colour.
    const flashrt::TPictureScene scene =
        flashrt::MakeScene(core.Geometry(), 0, 0, kWidth, kHeight, core.EffectiveBackgroundColor());
    for (auto _ : state) {
        core.Timeline().Step();
        // The pixel data is passed on so the render is not optimized away.
        benchmark::DoNotOptimize(renderer.RenderPixels(scene, core.Stage()).data());
    }
    state.SetItemsProcessed(state.iterations());
}

// Paths are relative to SWF_CORPUS_DIR; the first argument names the run in the output.
BENCHMARK_CAPTURE(BM_RenderMovie, tessel_loader_vector_text, std::string("swftools/swfs/tessel_loader.swf"));
BENCHMARK_CAPTURE(BM_RenderMovie, swft_loader_text_sprites, std::string("swftools/swfs/swft_loader.swf"));
BENCHMARK_CAPTURE(BM_RenderMovie, morph_rotating_square, std::string("open-flash-db-movies/morph-rotating-square/main.swf"));
BENCHMARK_CAPTURE(BM_RenderMovie, lynch_jpeg_bitmap, std::string("swfdec/test/gnash/media/lynch.swf"));
BENCHMARK_CAPTURE(BM_RenderMovie, squares_shapes, std::string("open-flash-db-movies/squares/main.swf"));

}  // namespace
