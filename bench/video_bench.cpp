// What a video clip costs on the CPU: opening it (headers, and its whole Vorbis track
// decoded up front), each picture decoded and turned into RGBA, and a block of a long
// track decoded as it plays (what the audio thread pays per callback).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/assets/Package.h"
#include "engine/audio/Audio.h"
#include "engine/audio/VorbisStream.h"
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

// 1024 stereo frames of the track through the stream a long track plays from: one mixer
// callback's worth (23 ms of sound at 44.1 kHz).
void BM_StreamBlock(benchmark::State& state) {
    const auto bytes = std::make_shared<const std::string>(ReadFileBytes(kOpening).value_or(""));
    auto stream = std::make_unique<VorbisStream>();
    std::string error;
    if (!stream->Open(bytes, error)) state.SkipWithError("no sound track");
    std::vector<float> block(2 * 1024);
    for (auto _ : state) {
        if (stream->Read(block.data(), 1024) < 1024) {
            state.PauseTiming();
            stream = std::make_unique<VorbisStream>();
            stream->Open(bytes, error);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(block.data());
    }
}
BENCHMARK(BM_StreamBlock)->Unit(benchmark::kMicrosecond);

}  // namespace
