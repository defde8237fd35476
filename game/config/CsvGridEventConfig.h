#pragma once

#include <memory>
#include <string_view>

#include "game/config/CsvExWrapper.h"
#include "game/config/CsvList.h"
#include "game/config/CsvRecordMap.h"

namespace CsvHelper {

/// One action of a grid event row: a GridEventMgr::EventType and its parameter.
struct MapEventPair {
    int eventType = -1;
    int eventParam = -1;
};

struct CsvGridEventData {
    int Index = 0;
    bool UseLocalPos = false;  // area cells are offsets from the event's cell
    CsvList<int> Grids;        // map area ids
    CsvList<MapEventPair> EventData;
};

/// Cell actions of grid events 10000-19999.
class CsvGridEventConfig : public CsvExWrapper, private CsvEx::RowSink {
public:
    enum eCsvMapEvent { Index = 0, UseLocalPos = 1, Grids = 2, EventData = 3 };

    static std::unique_ptr<CsvGridEventConfig> CreateCsv() {
        return std::make_unique<CsvGridEventConfig>();
    }

    void _Load() override;
    const CsvGridEventData* GetData(int index) const { return m_dicData.Find(index); }

    CsvRecordMap<int, CsvGridEventData> m_dicData;

protected:
    CsvEx::RowSink* DirectRows() override { return this; }

private:
    CsvList<MapEventPair> ReadEventPairs(std::string_view cell,
                                         CsvListStore<MapEventPair>& store) const;
    void BeginRows(size_t rows) override;
    const char* PlainLine(const char* line, const char* end) override;
    size_t PlainCells() const override { return EventData + 1; }
    void Rows(const CsvEx::RowList& rows) override;
    void DiscardRows() override;
    void IndexRecords();

    // Behind the records' lists.
    CsvListStore<int> m_grids;
    CsvListStore<MapEventPair> m_pairs;
};

}  // namespace CsvHelper
