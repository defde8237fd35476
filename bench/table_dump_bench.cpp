// `greenhex table` on a 100,000-row map table and 100,000 grid events: records read
// through the field registry and streamed, beside the same records put into a JSON tree
// and printed (how the dump was written before).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LargeTables.h"
#include "app/JsonOut.h"
#include "app/TableDump.h"
#include "engine/assets/Package.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/json/Printer.h"
#include "game/config/CsvManager.h"
#include "game/config/CsvRecordTypes.h"

namespace {

namespace fs = std::filesystem;

// Owns a temporary package with the large tables in it. The package is made current before the CSV
// manager is initialised, and the folder lives as long as this object.
struct LoadedTables {
    fs::path root;

    LoadedTables() {
        // mkdtemp replaces the six X's in place, so the pattern has to be a writable string;
        // afterwards it holds the real path.
        std::string pattern = (fs::temp_directory_path() / "greenhex-dump-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        root = pattern;
        bench_support::WriteLargeTables(root);
        engine::Package::SetCurrent(engine::Package::Open(root));
        CsvHelper::CsvManager::GetInstance().Init();
        CsvHelper::RegisterRecordTypes();
    }
    ~LoadedTables() {
        engine::Package::SetCurrent(nullptr);
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

const CsvHelper::CsvManager& Tables() {
    // Built on the first call and kept until the program ends, so both benchmarks and all their
    // arguments share one set of tables.
    static LoadedTables tables;
    return CsvHelper::CsvManager::GetInstance();
}

// The former writer: every value a node of a tree, printed at the end.
class TreeOut final : public engine::FieldWriter {
public:
    TreeOut& BeginObject() override { return Open(engine::json::Node::NewTable()); }
    TreeOut& EndObject() override { return Close(); }
    TreeOut& BeginArray() override { return Open(engine::json::Node::NewArray()); }
    TreeOut& EndArray() override { return Close(); }
    // Only remembered here; the next value or container put into an object uses it.
    TreeOut& Key(std::string_view key) override {
        m_key = key;
        return *this;
    }
    TreeOut& String(std::string_view v) override { return Put(engine::json::NodePtr(v)); }
    TreeOut& Int(long long v) override { return Put(engine::json::NodePtr(v)); }
    TreeOut& Float(double v) override { return Put(app::DumpNumber(v)); }
    TreeOut& Bool(bool v) override { return Put(engine::json::NodePtr(v)); }
    TreeOut& Null() override { return Put(engine::json::Node::NewNull()); }
    std::string Text() const { return engine::json::Printer().String(*m_root).value_or(""); }

private:
    // With nothing open the value becomes the root; inside an object it goes under the last key,
    // inside an array at the end.
    TreeOut& Put(engine::json::NodePtr value) {
        if (m_open.empty())
            m_root = value;
        else if (m_open.back()->IsTable())
            m_open.back()->Set(m_key, value);
        else
            m_open.back()->Add(value);
        return *this;
    }
    // The container joins its parent before it is filled, which relies on NodePtr copies referring
    // to the same node. For {"a":[1]} the object becomes the root, the array is set under "a"
    // while still empty, and 1 is then added to the array.
    TreeOut& Open(engine::json::NodePtr container) {
        Put(container);
        m_open.push_back(container);
        return *this;
    }
    // Needs a matching Begin call, since popping an empty vector is undefined.
    TreeOut& Close() {
        m_open.pop_back();
        return *this;
    }
    // Text dereferences this, so at least one value must have been written before.
    engine::json::NodePtr m_root;
    std::vector<engine::json::NodePtr> m_open;
    std::string m_key;
};

void BM_DumpStreamed(benchmark::State& state) {
    const auto type = static_cast<CsvHelper::eCsvType>(state.range(0));
    // Fetched before the loop, so loading the tables on first use is not timed.
    const auto& tables = Tables();
    size_t bytes = 0;
    for (auto _ : state) {
        app::JsonOut o;
        app::TableDump::Write(o, type, tables);
        bytes = o.Text().size();
        benchmark::DoNotOptimize(o.Text().data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_DumpThroughTree(benchmark::State& state) {
    const auto type = static_cast<CsvHelper::eCsvType>(state.range(0));
    const auto& tables = Tables();
    const auto* table = tables.GetCsvBase(type);
    // typeid of the dereferenced pointer names the table's concrete class, and the dynamic_cast to
    // void below yields the address of that complete object, so the field's writer gets the type
    // it was registered for.
    const auto* records = engine::TypeRegistry::Find(typeid(*table))->FindField("records");
    for (auto _ : state) {
        TreeOut o;
        records->write(dynamic_cast<const void*>(table), o);
        // Printing the tree is part of the timed work, as the streamed variant also ends with
        // finished text.
        benchmark::DoNotOptimize(o.Text());
    }
}

constexpr int kMap = static_cast<int>(CsvHelper::eCsvType::MapInfoConfig);
constexpr int kEvents = static_cast<int>(CsvHelper::eCsvType::GridEventConfig);
BENCHMARK(BM_DumpStreamed)->Arg(kMap)->Arg(kEvents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DumpThroughTree)->Arg(kMap)->Arg(kEvents)->Unit(benchmark::kMillisecond);

}  // namespace
