// Bit-level stream throughput, and the in-place zlib steps against plain zlib on the same bytes.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

#include "RatioReporter.h"
#include "swf/core/D_Storages.h"
#include "swf/core/D_ZLib2SWF.h"

namespace {

// 13 bits is not a whole number of bytes, so most fields straddle a byte boundary: field 1 takes
// bits 13 to 25, across bytes 1 to 3.
constexpr uint32_t kFieldBits = 13;
// 1,048,576 fields of 13 bits come to 13,631,488 bits, exactly 1,703,936 bytes.
constexpr uint32_t kFields = 1 << 20;

std::vector<uint32_t> FieldValues() {
    // The fixed seed gives the same values every run. The mask keeps the low 13 bits, so each
    // value is in 0..8191 and fits its field.
    std::mt19937 random(42);
    std::vector<uint32_t> values(kFields);
    for (auto& v : values) v = random() & ((1u << kFieldBits) - 1);
    return values;
}

void BM_WriteBitFields(benchmark::State& state) {
    const auto values = FieldValues();
    for (auto _ : state) {
        // A fresh stream each pass puts its creation and sizing inside the timed work.
        swf::tSWFStream stream;
        // The extra byte covers a partly filled last byte when the bit total is not a multiple of
        // 8. Here it is a multiple, so one byte is spare.
        stream.SetSize(kFields * kFieldBits / 8 + 1);
        stream.SetPosition(0);
        for (uint32_t v : values) stream.WriteUB(v, kFieldBits);
        benchmark::DoNotOptimize(stream.Memory());
    }
    // Counts the packed size, 1,703,936 bytes a pass, not 4 bytes per value.
    state.SetBytesProcessed(state.iterations() * int64_t{kFields} * kFieldBits / 8);
}
BENCHMARK(BM_WriteBitFields);

void BM_ReadBitFields(benchmark::State& state) {
    swf::tSWFStream stream;
    // The stream is filled once, outside timing, and every pass reads it back.
    for (uint32_t v : FieldValues()) stream.WriteUB(v, kFieldBits);
    for (auto _ : state) {
        stream.SetPosition(0);
        // The bit counter is reset along with the byte position, so that no bit state from the
        // previous pass carries over.
        stream.SetBitsLeft(8);
        uint32_t sum = 0;
        for (uint32_t i = 0; i < kFields; ++i) sum += stream.UB(kFieldBits);
        // Summing and passing the sum on keeps the reads from being optimized away.
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kFields} * kFieldBits / 8);
}
BENCHMARK(BM_ReadBitFields);

void BM_ReadAlignedWords(benchmark::State& state) {
    swf::tSWFStream stream;
    // 4 << 20 bytes is exactly the 1 << 20 four-byte reads each pass makes. The content is never
    // checked, only summed.
    stream.SetSize(4 << 20);
    for (auto _ : state) {
        stream.SetPosition(0);
        uint32_t sum = 0;
        for (uint32_t i = 0; i < (1u << 20); ++i) sum += stream.U32();
        benchmark::DoNotOptimize(sum);
    }
    // 4,194,304 bytes a pass.
    state.SetBytesProcessed(state.iterations() * (int64_t{4} << 20));
}
BENCHMARK(BM_ReadAlignedWords);

// Movie-like bytes: repetitive records with some noise, so zlib has real work.
std::vector<uint8_t> Payload() {
    std::mt19937 random(7);
    // 8 MiB, that is 8,388,608 bytes.
    std::vector<uint8_t> bytes(8 << 20);
    // In each 64-byte block, bytes 0-39 repeat the pattern i % 29 and bytes 40-63 are random.
    // Example: i = 30 gives 1, while i = 45 falls in the random part.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>((i % 64 < 40) ? i % 29 : random());
    return bytes;
}

const std::vector<uint8_t>& SharedPayload() {
    // Built once on first use and shared, so every benchmark works on identical bytes.
    static const std::vector<uint8_t> payload = Payload();
    return payload;
}

std::vector<uint8_t> Deflated() {
    const auto& payload = SharedPayload();
    // compressBound gives the worst-case output size. compress2 at level 9 then replaces length
    // with the actual size, which resize keeps.
    uLongf length = compressBound(static_cast<uLong>(payload.size()));
    std::vector<uint8_t> out(length);
    compress2(out.data(), &length, payload.data(), static_cast<uLong>(payload.size()), 9);
    out.resize(length);
    return out;
}

void BM_ZlibCompress(benchmark::State& state) {
    const auto& payload = SharedPayload();
    std::vector<uint8_t> out(compressBound(static_cast<uLong>(payload.size())));
    for (auto _ : state) {
        // compress2 overwrites length with the result size, so it is set back to the full buffer
        // before each pass.
        uLongf length = static_cast<uLongf>(out.size());
        compress2(out.data(), &length, payload.data(), static_cast<uLong>(payload.size()), 9);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(payload.size()));
}
BENCHMARK(BM_ZlibCompress)->Unit(benchmark::kMillisecond);

void BM_CompressTail(benchmark::State& state) {
    const auto& payload = SharedPayload();
    for (auto _ : state) {
        // Copying the payload into a fresh stream is left out of the timing. A fresh stream is
        // needed because the step works in place.
        state.PauseTiming();
        swf::tSWFStream stream;
        stream.WriteBytes(payload.data(), static_cast<uint32_t>(payload.size()));
        stream.SetPosition(0);
        state.ResumeTiming();
        swf::CompressTail(stream, stream.Size());
        benchmark::DoNotOptimize(stream.Memory());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(payload.size()));
}
BENCHMARK(BM_CompressTail)->Unit(benchmark::kMillisecond);

void BM_ZlibInflate(benchmark::State& state) {
    const auto deflated = Deflated();
    // The output buffer is sized to the original payload, 8,388,608 bytes.
    std::vector<uint8_t> out(SharedPayload().size());
    for (auto _ : state) {
        uLongf length = static_cast<uLongf>(out.size());
        uncompress(out.data(), &length, deflated.data(), static_cast<uLong>(deflated.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(out.size()));
}
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMillisecond);

void BM_DecompressTail(benchmark::State& state) {
    const auto deflated = Deflated();
    // Throughput counts the inflated size, the same figure BM_ZlibInflate reports.
    const int64_t expected = static_cast<int64_t>(SharedPayload().size());
    for (auto _ : state) {
        state.PauseTiming();
        swf::tSWFStream stream;
        stream.WriteBytes(deflated.data(), static_cast<uint32_t>(deflated.size()));
        stream.SetPosition(0);
        state.ResumeTiming();
        swf::DecompressTail(stream, stream.Size(), expected);
        benchmark::DoNotOptimize(stream.Memory());
    }
    state.SetBytesProcessed(state.iterations() * expected);
}
BENCHMARK(BM_DecompressTail)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    swf::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The reporter saw every result during the run, so each in-place step can now be paired with
    // its plain zlib baseline.
    reporter.PrintRatio("BM_CompressTail", "BM_ZlibCompress");
    reporter.PrintRatio("BM_DecompressTail", "BM_ZlibInflate");
    benchmark::Shutdown();
    return 0;
}
