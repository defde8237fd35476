// Cost of building remote log records and batches, and of the senders on a quiet frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/app/FrameLoop.h"
#include "engine/core/EngineContext.h"
#include "engine/platform/Paths.h"
#include "game/services/LogManager.h"
#include "game/services/LogQueueFile.h"
#include "game/services/LogRecordWriter.h"
#include "game/services/LogSendQueue.h"

namespace {

using TovoGame::LogRecordSources;
using TovoGame::LogRecordWriter;

LogRecordSources Sources(bool realCipher) {
    LogRecordSources s = LogRecordSources::Default();
    s.uid = [] { return std::string("5f0c6f8e-1b2a-4c3d-9e8f-0a1b2c3d4e5f"); };
    s.unixTime = [] { return std::int64_t{1700000000}; };
    s.did = [] { return std::string("3b9e1f04c2d5a6b7"); };
    s.os = [] { return std::string("Linux_6.1.0-18-amd64_Debian_GNU%2fLinux_12"); };
    s.device = [] { return std::string("Standard_PC_(Q35_%2b_ICH9"); };
    if (!realCipher) s.encryptUrl = nullptr;  // the record text goes in as it is
    return s;
}

// One statistics record and its envelope, as Stat.TrackFacebookEvent makes them.
void BM_RecordAndEnvelope(benchmark::State& state) {
    LogRecordWriter writer(Sources(state.range(0) != 0));
    for (auto _ : state) {
        std::string envelope =
            writer.GenCBLogString("zellikevent", "14-CLOUD_CLEAR_X_Y", "{\"pos\":[3, -2]}", false);
        benchmark::DoNotOptimize(envelope.data());
    }
    state.SetLabel(state.range(0) != 0 ? "crypt_compress cipher" : "no cipher");
}
BENCHMARK(BM_RecordAndEnvelope)->Arg(0)->Arg(1);

// One envelope copied to the queue file as it is queued: a write, and a flush to the disk
// every 64 lines (the file is in the system's temporary folder).
void BM_QueueFileLine(benchmark::State& state) {
    LogRecordWriter writer(Sources(true));
    const std::string envelope =
        writer.GenCBLogString("zellikevent", "14-CLOUD_CLEAR_X_Y", "{\"pos\":[3, -2]}", false);
    std::string folder = (std::filesystem::temp_directory_path() / "gh_queue_XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::string error;
    auto file = TovoGame::LogQueueFile::Create(folder, nullptr, error);
    std::uint64_t seq = 0;
    for (auto _ : state)
        file->Queued(seq++, envelope);
    file.reset();
    std::filesystem::remove_all(folder);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(envelope.size()));
}
BENCHMARK(BM_QueueFileLine)->Iterations(20000);

// The text of one full immediate batch of 50 envelopes.
void BM_Batch50(benchmark::State& state) {
    LogRecordWriter writer(Sources(true));
    TovoGame::LogSendQueue queue(TovoGame::LogUploadSettings{});
    for (int i = 0; i < 50; ++i)
        queue.Enqueue(
            writer.GenCBLogString("zellikevent", "14-CLOUD_CLEAR_X_Y", "{\"pos\":[3, -2]}", false));
    for (auto _ : state) {
        queue.FormBatch(50);
        benchmark::DoNotOptimize(queue.LastBatch().data());
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(queue.LastBatch().size()));
}
BENCHMARK(BM_Batch50);

// One step of the immediate sender with nothing queued and nothing in flight.
void BM_PumpEmptyQueue(benchmark::State& state) {
    TovoGame::LogUploadSettings settings;
    settings.endpoint = "https://127.0.0.1:9/collect";
    TovoGame::LogSendQueue queue(settings);
    for (auto _ : state)
        queue.Pump();
}
BENCHMARK(BM_PumpEmptyQueue);

// A whole frame of an otherwise empty scene, without and with the LogManager and its two
// routines (queue empty, folder uploader pausing): the difference is the senders' cost.
void BM_FrameWithSenders(benchmark::State& state) {
    engine::Paths::SetPersistentDataPath("/tmp/greenhex-bench-data");
    TovoGame::LogManager::SetRecordSources(Sources(false));
    if (state.range(0) != 0) (void)TovoGame::LogManager::Instance();
    for (int i = 0; i < 10; ++i)
        engine::FrameLoop::RunFrame(1.0f / 60);
    for (auto _ : state)
        engine::FrameLoop::RunFrame(1.0f / 60);
    state.SetLabel(state.range(0) != 0 ? "with LogManager" : "empty scene");
    engine::EngineContext::Reset();
    engine::Paths::Reset();
}
BENCHMARK(BM_FrameWithSenders)->Arg(0)->Arg(1);

}  // namespace
