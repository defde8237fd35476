#include "game/config/CsvExWrapper.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/config/JGameStream.h"

namespace CsvHelper {
namespace {

// A sink given no plain line: every line is split and read by the cell readers. Kept out of
// the reader's own file, where the compiler would guess at it on every line.
class SplitLinesOnly final : public CsvEx::RowSink {
public:
    explicit SplitLinesOnly(RowSink& sink) : m_sink(sink) {}
    void BeginRows(size_t rows) override { m_sink.BeginRows(rows); }
    const char* PlainLine(const char*, const char*) override { return nullptr; }
    size_t PlainCells() const override { return m_sink.PlainCells(); }
    void Rows(const CsvEx::RowList& rows) override { m_sink.Rows(rows); }
    void DiscardRows() override { m_sink.DiscardRows(); }

private:
    RowSink& m_sink;
};

}  // namespace

// The table's own sink, or one that leaves its plain lines to the split.
template <class F>
bool CsvExWrapper::WithRows(F&& load) {
    CsvEx::RowSink* sink = DirectRows();
    if (sink == nullptr || m_csv.PlainLines()) return load(sink);
    SplitLinesOnly splitOnly(*sink);
    return load(&splitOnly);
}

// The stream load's steps, with the table keeping the bytes instead of a copy of them.
bool CsvExWrapper::Load(std::string uData, Encoding coding) {
    if (m_bLoaded) return true;
    Clear();
    return WithRows([&](CsvEx::RowSink* sink) {
        const bool loaded = m_csv.LoadBytes(std::move(uData), coding, sink);
        Built(loaded, sink);
        return loaded;
    });
}

bool CsvExWrapper::Load(JGameStream* lf, Encoding encoding) {
    if (m_bLoaded) return true;
    if (lf == nullptr) return false;
    Clear();
    return WithRows([&](CsvEx::RowSink* sink) {
        const bool loaded = m_csv.Load(*lf, encoding, sink);
        Built(loaded, sink);
        return loaded;
    });
}

// A failed load builds no records; a table with a row sink built some already.
void CsvExWrapper::Built(bool ok, CsvEx::RowSink* sink) {
    if (ok)
        _Load();
    else if (sink)
        sink->DiscardRows();
    // A failed load leaves this false, so the next call reads again instead of returning early.
    m_bLoaded = ok;
}

bool CsvExWrapper::Load(const std::filesystem::path& strPath, Encoding encoding) {
    m_strOpenPath = strPath;
    Clear();
    // Records built from the rows read, as after a failed check (the sink keeps them).
    const bool ok =
        WithRows([&](CsvEx::RowSink* sink) { return m_csv.Load(strPath, encoding, sink); });
    _Load();
    return ok;
}

bool CsvExWrapper::Save(std::filesystem::path strPath, Encoding encoding, bool bNewCreate) {
    // An empty path falls back on the one kept by the last load from a path; bytes and streams
    // leave none.
    if (strPath.empty()) strPath = m_strOpenPath;
    if (strPath.empty()) {
        engine::Log::Error("CSV_Save: 请传入保存路径，因为运行时load方式为 bytes");
        return false;
    }
    _Save();
    m_csv.Save(strPath, encoding, bNewCreate);
    return true;
}

bool CsvExWrapper::Save(JGameStream& lf, Encoding encoding) {
    _Save();
    m_csv.Save(lf, encoding);
    return true;
}

void CsvExWrapper::SetTitle(std::vector<std::string> strCName, std::vector<std::string> strEName,
                            std::vector<CsvEx::eTypes> eType) {
    m_csv.SetCNameENameType(std::move(strCName), std::move(strEName), std::move(eType));
}

std::string CsvExWrapper::LoadStringWithComma(std::string text) {
    std::replace(text.begin(), text.end(), ';', ',');
    return text;
}

std::string CsvExWrapper::SaveStringWithComma(std::string text) {
    std::replace(text.begin(), text.end(), ',', ';');
    return text;
}

}  // namespace CsvHelper
