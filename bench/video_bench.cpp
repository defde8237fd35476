// What a video clip costs on the CPU: opening it (headers, and its whole Vorbis track
// decoded up front) and each picture decoded and turned into RGBA.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/audio/Audio.h"
#include "engine/render/Texture.h"
#include "engine/video/TheoraDecoder.h"

namespace {

using namespace engine;

const std::string kOpening =
    (std::filesystem::path(GREENHEX_SOURCE_DIR) / "content/Video/Opening.ogv").string();

// Open, with the 2 s stereo track decoded into memory.
void BM_OpenClipWithSound(benchmark::State& state) {
    for (auto _ : state) {
        TheoraDecoder decoder;
        std::string error;
        if (!decoder.Open(kOpening, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(decoder.sound());
    }
}
BENCHMARK(BM_OpenClipWithSound)->Unit(benchmark::kMillisecond);

// One 320 x 180 picture: Theora decoding plus the BT.601 conversion into the texture.
void BM_DecodeFrame(benchmark::State& state) {
    TheoraDecoder decoder;
    std::string error;
    if (!decoder.Open(kOpening, error)) state.SkipWithError(error.c_str());
    Texture frame;
    for (auto _ : state) {
        if (!decoder.NextFrame(frame)) {
            state.PauseTiming();
            decoder.Rewind();
            state.ResumeTiming();
            decoder.NextFrame(frame);
        }
        benchmark::DoNotOptimize(frame.pixels.data());
    }
    state.counters["pixels"] = frame.width * frame.height;
}
BENCHMARK(BM_DecodeFrame)->Unit(benchmark::kMillisecond);

}  // namespace
