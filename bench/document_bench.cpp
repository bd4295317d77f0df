// Reading and writing whole movies through the document, uncompressed and compressed,
// against zlib alone on the same bytes. Throughput counts the tag data (the movie
// after its header), so that the figures compare across movies of any shape.
//
// Inputs: one large synthetic movie with a tag mix like real animations (frames of
// placements and actions, shapes, bitmaps, sound blocks), and every movie of the
// shared corpus, skipped when it is absent.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "swf/core/F_Debugger.h"
#include "swf/core/SWF.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One movie in both forms, with what the throughput is counted on.
struct Movie {
    Bytes Plain;       // "FWS"
    Bytes Compressed;  // "CWS"
    uint64_t TagBytes = 0;
};

constexpr uint32_t kHeaderBytes = 8;
constexpr uint32_t kSyntheticTarget = 32u << 20;

// Compressible filler: short runs from a small alphabet, as in shapes, bitmaps and sound.
void AppendBody(Bytes& out, uint32_t size, std::mt19937& random) {
    while (size > 0) {
        const uint8_t value = static_cast<uint8_t>(random() % 24 * 11);
        const uint32_t run = std::min<uint32_t>(size, 1 + random() % 6);
        out.insert(out.end(), run, value);
        size -= run;
    }
}

void AppendTag(Bytes& out, uint16_t code, uint32_t size, std::mt19937& random) {
    const bool longForm = size > 62;
    const uint16_t head = static_cast<uint16_t>(code << 6 | (longForm ? 63 : size));
    out.push_back(static_cast<uint8_t>(head));
    out.push_back(static_cast<uint8_t>(head >> 8));
    if (longForm) {
        for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(size >> shift));
    }
    AppendBody(out, size, random);
}

uint32_t Between(std::mt19937& random, uint32_t low, uint32_t high) { return low + random() % (high - low + 1); }

// Header (rectangle 0..11000 x 0..8000, 24 fps) and the frame count placeholder.
Bytes SyntheticTags(uint16_t& frames) {
    std::mt19937 random(7);
    Bytes tags;
    frames = 0;
    while (tags.size() < kSyntheticTarget && frames < 0xFFFF) {
        if (random() % 8 == 0) AppendTag(tags, 32, Between(random, 60, 3000), random);        // DefineShape3
        if (random() % 40 == 0) AppendTag(tags, 36, Between(random, 4000, 60000), random);    // DefineBitsLossless2
        for (uint32_t i = Between(random, 1, 4); i > 0; --i) AppendTag(tags, 26, Between(random, 6, 30), random);  // PlaceObject2
        if (random() % 3 == 0) AppendTag(tags, 12, Between(random, 10, 400), random);          // DoAction
        AppendTag(tags, 19, Between(random, 300, 1500), random);                              // SoundStreamBlock
        AppendTag(tags, 1, 0, random);                                                        // ShowFrame
        ++frames;
    }
    tags.push_back(0);
    tags.push_back(0);
    return tags;
}

// Writes a document in the given form.
Bytes WriteForm(swf::tSWF& document, bool compressed) {
    document.Header()->SetCompressed(compressed);
    swf::tSWFStream out;
    document.Write(out);
    return Bytes(out.Memory(), out.Memory() + out.Size());
}

bool ReadInto(swf::tSWF& document, const Bytes& file) {
    swf::tSWFStream stream;
    stream.WriteBytes(file.data(), static_cast<uint32_t>(file.size()));
    stream.SetPosition(0);
    return document.Read(stream);
}

Movie MakeMovie(const Bytes& file) {
    swf::tSWF document;
    ReadInto(document, file);
    Movie movie;
    movie.Plain = WriteForm(document, false);
    movie.Compressed = WriteForm(document, true);
    movie.TagBytes = movie.Plain.size() - kHeaderBytes;
    swf::Debugger().Clear();
    return movie;
}

const std::vector<Movie>& Synthetic() {
    static const std::vector<Movie> movies = [] {
        uint16_t frames = 0;
        const Bytes tags = SyntheticTags(frames);
        Bytes file = {'F', 'W', 'S', 8, 0, 0, 0, 0, 0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00, 0x00, 24,
                      static_cast<uint8_t>(frames), static_cast<uint8_t>(frames >> 8)};
        file.insert(file.end(), tags.begin(), tags.end());
        const uint32_t length = static_cast<uint32_t>(file.size());
        for (int i = 0; i < 4; ++i) file[4 + i] = static_cast<uint8_t>(length >> (8 * i));
        return std::vector<Movie>{MakeMovie(file)};
    }();
    return movies;
}

const std::vector<Movie>& Corpus() {
    static const std::vector<Movie> movies = [] {
        std::vector<Movie> all;
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(SWF_CORPUS_DIR, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (it->path().extension() != ".swf") continue;
            std::ifstream in(it->path(), std::ios::binary);
            const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            all.push_back(MakeMovie(file));
        }
        return all;
    }();
    return movies;
}

const std::vector<Movie>& Inputs(int64_t which) { return which == 0 ? Synthetic() : Corpus(); }

uint64_t TagBytes(const std::vector<Movie>& movies) {
    uint64_t total = 0;
    for (const Movie& movie : movies) total += movie.TagBytes;
    return total;
}

void Label(benchmark::State& state, const std::vector<Movie>& movies) {
    state.SetLabel(state.range(0) == 0 ? "synthetic" : "corpus (" + std::to_string(movies.size()) + " movies)");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TagBytes(movies)));
}

// Reading an uncompressed movie leaves its stream as it was, so the streams are
// filled once; a compressed one is inflated in place, so each read starts from a
// fresh copy of the file (a copy of the compressed bytes, as a user loading it makes).
void BM_ReadUncompressed(benchmark::State& state) {
    const auto& movies = Inputs(state.range(0));
    if (movies.empty()) state.SkipWithError("no movies");
    std::vector<std::unique_ptr<swf::tSWFStream>> streams;
    for (const Movie& movie : movies) {
        streams.push_back(std::make_unique<swf::tSWFStream>());
        streams.back()->WriteBytes(movie.Plain.data(), static_cast<uint32_t>(movie.Plain.size()));
    }
    for (auto _ : state) {
        for (auto& stream : streams) {
            stream->SetPosition(0);
            swf::tSWF document;
            benchmark::DoNotOptimize(document.Read(*stream));
        }
        state.PauseTiming();
        swf::Debugger().Clear();
        state.ResumeTiming();
    }
    Label(state, movies);
}

void BM_ReadCompressed(benchmark::State& state) {
    const auto& movies = Inputs(state.range(0));
    if (movies.empty()) state.SkipWithError("no movies");
    for (auto _ : state) {
        for (const Movie& movie : movies) {
            swf::tSWF document;
            benchmark::DoNotOptimize(ReadInto(document, movie.Compressed));
        }
        state.PauseTiming();
        swf::Debugger().Clear();
        state.ResumeTiming();
    }
    Label(state, movies);
}

// zlib alone inflates into a fresh buffer per movie, as any reader of a movie must.
void BM_ZlibInflateAlone(benchmark::State& state) {
    const auto& movies = Inputs(state.range(0));
    for (auto _ : state) {
        for (const Movie& movie : movies) {
            uLongf size = movie.Plain.size();
            std::unique_ptr<uint8_t[]> output(new uint8_t[size]);
            uncompress(output.get(), &size, movie.Compressed.data() + kHeaderBytes, movie.Compressed.size() - kHeaderBytes);
            benchmark::DoNotOptimize(output.get());
        }
    }
    Label(state, movies);
}

// Writing from documents read once beforehand.
void WriteMovies(benchmark::State& state, bool compressed) {
    const auto& movies = Inputs(state.range(0));
    std::vector<std::unique_ptr<swf::tSWF>> documents;
    for (const Movie& movie : movies) {
        documents.push_back(std::make_unique<swf::tSWF>());
        ReadInto(*documents.back(), movie.Plain);
        documents.back()->Header()->SetCompressed(compressed);
    }
    swf::Debugger().Clear();
    for (auto _ : state) {
        for (auto& document : documents) {
            swf::tSWFStream out;
            benchmark::DoNotOptimize(document->Write(out));
        }
    }
    Label(state, movies);
}

void BM_WriteUncompressed(benchmark::State& state) { WriteMovies(state, false); }
void BM_WriteCompressed(benchmark::State& state) { WriteMovies(state, true); }

void BM_ZlibDeflateAlone(benchmark::State& state) {
    const auto& movies = Inputs(state.range(0));
    for (auto _ : state) {
        for (const Movie& movie : movies) {
            uLongf size = compressBound(movie.Plain.size());
            std::unique_ptr<uint8_t[]> output(new uint8_t[size]);
            compress2(output.get(), &size, movie.Plain.data() + kHeaderBytes, movie.Plain.size() - kHeaderBytes, 9);
            benchmark::DoNotOptimize(output.get());
        }
    }
    Label(state, movies);
}

// Argument 0: the synthetic movie; 1: the corpus.
BENCHMARK(BM_ReadUncompressed)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCompressed)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibInflateAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteUncompressed)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteCompressed)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibDeflateAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    swf::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* input : {"/0", "/1"}) {
        const std::string suffix = input;
        reporter.PrintRatio(("BM_ReadCompressed" + suffix).c_str(), ("BM_ZlibInflateAlone" + suffix).c_str());
        reporter.PrintRatio(("BM_WriteCompressed" + suffix).c_str(), ("BM_ZlibDeflateAlone" + suffix).c_str());
    }
    benchmark::Shutdown();
    return 0;
}
