// Reading, writing and freeing whole movies through the document, uncompressed and
// compressed, against zlib alone on the same bytes, and the heap a read document holds.
// Throughput counts the movie after signature, version and length, so that the
// figures compare across movies of any shape.
//
// Inputs (argument 0, 1, 2): the real movie made of the corpus's version 6-8 tags
// (about 12.7 MB), every movie of the corpus, and a synthetic movie of well-formed
// tags; BM_ReadScaled reads the real tags repeated to 1, 10 and 100 MB.
// Timings on a shared machine are noisy: compare the printed ratios, or count
// instructions with callgrind.
//
// `document_bench --save-movie=FILE` writes the real movie (uncompressed) and exits,
// for measuring the tools on it.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchMovies.h"
#include "RatioReporter.h"
#include "swf/core/F_Debugger.h"
#include "swf/core/SWF.h"

namespace {

using swf::bench::Bytes;
using swf::bench::Movie;

constexpr const char* kInputNames[] = {"real", "corpus", "synthetic"};
constexpr uint64_t kSyntheticSize = 16u << 20;

const std::vector<Movie>& Real() {
    static const std::vector<Movie> movies = {swf::bench::RealMovie()};
    return movies;
}

const std::vector<Movie>& Corpus() {
    static const std::vector<Movie> movies = swf::bench::CorpusMovies();
    return movies;
}

const std::vector<Movie>& Synthetic() {
    static const std::vector<Movie> movies = {swf::bench::SyntheticMovie(kSyntheticSize)};
    return movies;
}

const std::vector<Movie>& Inputs(int64_t which) { return which == 0 ? Real() : which == 1 ? Corpus() : Synthetic(); }

uint64_t BodyBytes(const std::vector<Movie>& movies) {
    uint64_t total = 0;
    for (const Movie& movie : movies) total += movie.BodyBytes();
    return total;
}

void Label(benchmark::State& state, const std::vector<Movie>& movies) {
    state.SetLabel(std::string(kInputNames[state.range(0)]) + " (" + std::to_string(movies.size()) + " movies, " +
                   std::to_string(BodyBytes(movies) >> 10) + " KiB)");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BodyBytes(movies)));
}

void Fill(swf::tSWFStream& stream, const Bytes& file) {
    stream.WriteBytes(file.data(), static_cast<uint32_t>(file.size()));
    stream.SetPosition(0);
}

bool ReadInto(swf::tSWF& document, const Bytes& file) {
    swf::tSWFStream stream;
    Fill(stream, file);
    return document.Read(stream);
}

// Each read starts from a fresh copy of the file, as a user loading it makes (a
// compressed movie is inflated in place, so its stream cannot be reused).
void ReadMovies(benchmark::State& state, bool compressed) {
    const auto& movies = Inputs(state.range(0));
    if (movies.empty()) state.SkipWithError("no movies");
    for (auto _ : state) {
        for (const Movie& movie : movies) {
            swf::tSWF document;
            benchmark::DoNotOptimize(ReadInto(document, compressed ? movie.Compressed : movie.Plain));
        }
        state.PauseTiming();
        swf::Debugger().Clear();
        state.ResumeTiming();
    }
    Label(state, movies);
}

void BM_ReadUncompressed(benchmark::State& state) { ReadMovies(state, false); }
void BM_ReadCompressed(benchmark::State& state) { ReadMovies(state, true); }

// zlib alone inflates into a fresh buffer per movie, as any reader of a movie must.
void BM_ZlibInflateAlone(benchmark::State& state) {
    const auto& movies = Inputs(state.range(0));
    for (auto _ : state) {
        for (const Movie& movie : movies) {
            uLongf size = movie.BodyBytes();
            std::unique_ptr<uint8_t[]> output(new uint8_t[size]);
            uncompress(output.get(), &size, movie.Compressed.data() + swf::bench::kBodyOffset,
                       movie.Compressed.size() - swf::bench::kBodyOffset);
            benchmark::DoNotOptimize(output.get());
        }
    }
    Label(state, movies);
}

// Documents read (untimed) for every pass, so that each write is a first write.
std::vector<std::unique_ptr<swf::tSWF>> ReadDocuments(const std::vector<Movie>& movies) {
    std::vector<std::unique_ptr<swf::tSWF>> documents;
    for (const Movie& movie : movies) {
        documents.push_back(std::make_unique<swf::tSWF>());
        ReadInto(*documents.back(), movie.Plain);
    }
    swf::Debugger().Clear();
    return documents;
}

void WriteMovies(benchmark::State& state, bool compressed) {
    const auto& movies = Inputs(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto documents = ReadDocuments(movies);
        for (auto& document : documents) document->Header()->SetCompressed(compressed);
        state.ResumeTiming();
        for (auto& document : documents) {
            swf::tSWFStream out;
            benchmark::DoNotOptimize(document->Write(out));
        }
        state.PauseTiming();
        documents.clear();
        state.ResumeTiming();
    }
    Label(state, movies);
}

void BM_WriteUncompressed(benchmark::State& state) { WriteMovies(state, false); }
void BM_WriteCompressed(benchmark::State& state) { WriteMovies(state, true); }

void BM_ZlibDeflateAlone(benchmark::State& state) {
    const auto& movies = Inputs(state.range(0));
    for (auto _ : state) {
        for (const Movie& movie : movies) {
            benchmark::DoNotOptimize(
                swf::bench::Deflate(movie.Plain.data() + swf::bench::kBodyOffset, movie.BodyBytes()));
        }
    }
    Label(state, movies);
}

// Freeing read documents, timed alone.
void BM_FreeDocument(benchmark::State& state) {
    const auto& movies = Inputs(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto documents = ReadDocuments(movies);
        state.ResumeTiming();
        documents.clear();
    }
    Label(state, movies);
}

// Heap held by read documents and the streams they were read from, per byte of
// movie (uncompressed), as counters: after an uncompressed and after a compressed
// read. Every movie of the input is held at once, so that the figure does not
// depend on how the allocators round one small movie.
double HeldPerByte(const std::vector<Movie>& movies, bool compressed) {
    struct tHeld {
        swf::tSWFStream Stream;
        swf::tSWF Document;
    };
    std::vector<std::unique_ptr<tHeld>> held;
    uint64_t bytes = 0;
    const uint64_t before = swf::bench::HeapInUse();
    for (const Movie& movie : movies) {
        held.push_back(std::make_unique<tHeld>());
        Fill(held.back()->Stream, compressed ? movie.Compressed : movie.Plain);
        held.back()->Document.Read(held.back()->Stream);
        bytes += movie.Plain.size();
    }
    swf::Debugger().Clear();
    const uint64_t after = swf::bench::HeapInUse();
    return bytes == 0 ? 0 : static_cast<double>(after - before) / static_cast<double>(bytes);
}

void BM_HeapPerByte(benchmark::State& state) {
    const auto& movies = Inputs(state.range(0));
    for (auto _ : state) {
        state.counters["plain"] = HeldPerByte(movies, false);
        state.counters["compressed"] = HeldPerByte(movies, true);
    }
    Label(state, movies);
}

// Read time and held heap of the real tags repeated to 1, 10 and 100 MB: both
// should grow linearly, so the per-byte figures stay put.
void BM_ReadScaled(benchmark::State& state) {
    const std::vector<Movie> movies = {swf::bench::RealMovie(static_cast<uint64_t>(state.range(0)) << 20)};
    for (auto _ : state) {
        swf::tSWF document;
        benchmark::DoNotOptimize(ReadInto(document, movies.front().Plain));
        state.PauseTiming();
        swf::Debugger().Clear();
        state.ResumeTiming();
    }
    state.counters["heap_per_byte"] = HeldPerByte(movies, false);
    state.SetLabel(std::to_string(state.range(0)) + " MB");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BodyBytes(movies)));
}

// Argument: 0 the real movie, 1 the corpus, 2 the synthetic movie.
#define SWF_INPUTS ->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_ReadUncompressed) SWF_INPUTS;
BENCHMARK(BM_ReadCompressed) SWF_INPUTS;
BENCHMARK(BM_ZlibInflateAlone) SWF_INPUTS;
BENCHMARK(BM_WriteUncompressed) SWF_INPUTS;
BENCHMARK(BM_WriteCompressed) SWF_INPUTS;
BENCHMARK(BM_ZlibDeflateAlone) SWF_INPUTS;
BENCHMARK(BM_FreeDocument) SWF_INPUTS;
BENCHMARK(BM_HeapPerByte) SWF_INPUTS->Iterations(1);
BENCHMARK(BM_ReadScaled)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

bool SaveMovie(const char* path) {
    const Movie movie = swf::bench::RealMovie();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(movie.Plain.data()), static_cast<std::streamsize>(movie.Plain.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    constexpr const char* kSaveOption = "--save-movie=";
    if (argc == 2 && std::strncmp(argv[1], kSaveOption, std::strlen(kSaveOption)) == 0) {
        return SaveMovie(argv[1] + std::strlen(kSaveOption)) ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    swf::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* input : {"/0", "/1", "/2"}) {
        const std::string suffix = input;
        reporter.PrintRatio(("BM_ReadUncompressed" + suffix).c_str(), ("BM_ZlibInflateAlone" + suffix).c_str());
        reporter.PrintRatio(("BM_ReadCompressed" + suffix).c_str(), ("BM_ZlibInflateAlone" + suffix).c_str());
        reporter.PrintRatio(("BM_WriteCompressed" + suffix).c_str(), ("BM_ZlibDeflateAlone" + suffix).c_str());
        reporter.PrintRatio(("BM_FreeDocument" + suffix).c_str(), ("BM_ReadUncompressed" + suffix).c_str());
    }
    benchmark::Shutdown();
    return 0;
}
