// Loading all 21 tables of a generated package with a 100,000-row map table and 100,000
// grid events, beside the cost of only reading the same bytes and splitting their cells.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LargeTables.h"
#include "engine/assets/Package.h"
#include "engine/core/Log.h"
#include "game/config/CsvManager.h"
#include "game/config/CsvMapInfoConfig.h"

namespace {

namespace fs = std::filesystem;

struct GeneratedPackage {
    fs::path root;
    std::vector<fs::path> files;
    size_t bytes = 0;

    explicit GeneratedPackage(int rows = bench_support::kLargeRows) {
        std::string pattern = (fs::temp_directory_path() / "greenhex-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        root = pattern;
        bench_support::WriteLargeTables(root, rows);
        for (const auto& entry : fs::recursive_directory_iterator(root / "CsvConfig")) {
            if (entry.path().extension() != ".csv") continue;
            files.push_back(entry.path());
            bytes += fs::file_size(entry.path());
        }
        Use();
    }
    void Use() const { engine::Package::SetCurrent(engine::Package::Open(root)); }
    ~GeneratedPackage() {
        engine::Package::SetCurrent(nullptr);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

GeneratedPackage& Package() {
    static GeneratedPackage package;
    package.Use();
    return package;
}

// A package whose map and grid events have `rows` rows each (0: the default package).
GeneratedPackage& SizedPackage(int rows) {
    static std::map<int, std::unique_ptr<GeneratedPackage>> packages;
    auto& package = packages[rows];
    if (!package) package = std::make_unique<GeneratedPackage>(rows);
    package->Use();
    return *package;
}

// Floor and load run with the same heap state: glibc would otherwise hand freed memory back
// to the kernel after every iteration (a trimmed heap top, large blocks as their own
// mappings), and whichever side allocates less would then pay page faults the other does not.
[[maybe_unused]] const bool kWarmHeap = [] {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_TOP_PAD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    return true;
}();

// The floor: read every table's bytes (as the load reads them: a new string per file) and
// split them into lines and cells, keeping each cell's end in one reused array. No records.
void BM_ReadAndSplitCells(benchmark::State& state) {
    auto& p = Package();
    std::vector<uint32_t> cellEnds;
    for (auto _ : state) {
        size_t cells = 0;
        for (const auto& file : p.files) {
            const std::string bytes = engine::ReadFileBytes(file).value();
            cellEnds.clear();
            const char* const begin = bytes.data();
            const char* const end = begin + bytes.size();
            for (const char* c = begin; c < end; ++c)
                if (*c == ',' || *c == '\n' || *c == '\r')
                    cellEnds.push_back(static_cast<uint32_t>(c - begin));
            cells += cellEnds.size();
            benchmark::DoNotOptimize(cellEnds.data());
        }
        benchmark::DoNotOptimize(cells);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(p.bytes));
}
BENCHMARK(BM_ReadAndSplitCells)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// CsvManager.Init: resolve, read, split cells and build the records of all 21 tables, on
// as many threads as the argument (the default count of the game, and one). The time is
// wall time; the CPU time is the whole process's, every loading thread's included.
void BM_CsvManagerInit(benchmark::State& state) {
    auto& p = Package();
    auto& manager = CsvHelper::CsvManager::GetInstance();
    CsvHelper::CsvManager::SetLoadThreads(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A first start's load: a later Init keeps tables whose text did not change.
        manager.CreateTables();
        manager.LoadTables();
        benchmark::DoNotOptimize(manager.allCsvMaps.data());
    }
    CsvHelper::CsvManager::SetLoadThreads(0);
    const auto* map =
        manager.GetCsv<CsvHelper::CsvMapInfoConfig>(CsvHelper::eCsvType::MapInfoConfig);
    if (map == nullptr ||
        map->GetAllData().Count() != static_cast<size_t>(bench_support::kLargeRows))
        state.SkipWithError("the map table did not load");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(p.bytes));
}
[[maybe_unused]] const auto* kInit = [] {
    auto* b = benchmark::RegisterBenchmark("BM_CsvManagerInit", BM_CsvManagerInit)
                  ->ArgName("threads")
                  ->Unit(benchmark::kMillisecond)
                  ->UseRealTime()
                  ->MeasureProcessCPUTime();
    const int threads = CsvHelper::CsvManager::LoadThreads();
    if (threads > 1) b->Arg(threads);
    return b->Arg(1);
}();

// All 21 tables of a package whose two large tables have the first argument's rows (0: the
// default package as it ships), on the second argument's threads: where threads start to pay.
void BM_LoadBySize(benchmark::State& state) {
    auto& p = SizedPackage(static_cast<int>(state.range(0)));
    auto& manager = CsvHelper::CsvManager::GetInstance();
    CsvHelper::CsvManager::SetLoadThreads(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        manager.CreateTables();
        manager.LoadTables();
        benchmark::DoNotOptimize(manager.allCsvMaps.data());
    }
    CsvHelper::CsvManager::SetLoadThreads(0);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(p.bytes));
}
BENCHMARK(BM_LoadBySize)
    ->ArgNames({"rows", "threads"})
    ->ArgsProduct({{0, 1000, 4000, 10000, 30000, 100000}, {1, 4}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The two large tables on their own: their rows only (reading, checking and splitting the
// text, the row-count check), then the rows with the records built.
template <bool kRecords>
void BM_LargeTable(benchmark::State& state) {
    auto& p = Package();
    const int type = static_cast<int>(state.range(0));
    const auto path =
        p.root /
        (CsvHelper::CsvManager::GetInstance().CsvPaths[static_cast<size_t>(type)] + ".csv");
    const std::string bytes = engine::ReadFileBytes(path).value();
    for (auto _ : state) {
        auto table = CsvHelper::CsvManager::CreateCsv(static_cast<CsvHelper::eCsvType>(type));
        if constexpr (kRecords)
            table->Load(bytes, CsvHelper::kDefaultEncoding);
        else
            table->m_csv.LoadBytes(bytes, CsvHelper::kDefaultEncoding);
        benchmark::DoNotOptimize(table.get());
    }
    state.SetLabel(
        std::string(CsvHelper::CsvManager::TypeName(static_cast<CsvHelper::eCsvType>(type))));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bytes.size()));
}
void LargeTableArgs(benchmark::internal::Benchmark* b) {
    b->ArgName("table");
    for (auto type : {CsvHelper::eCsvType::MapInfoConfig, CsvHelper::eCsvType::GridEventConfig})
        b->Arg(static_cast<int>(type));
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
}
BENCHMARK(BM_LargeTable<false>)->Name("BM_LargeTableRows")->Apply(LargeTableArgs);
BENCHMARK(BM_LargeTable<true>)->Name("BM_LargeTableRecords")->Apply(LargeTableArgs);

}  // namespace
