#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/config/CsvExWrapper.h"
#include "game/config/CsvRecordMap.h"

namespace CsvHelper {

/// One event of a timeline, fired at its frame.
struct TLEventData {
    int timelineId = 0;
    int eventId = 0;
    int StartFrame = 0;       // 1/60-second frames from the timeline's start
    std::string EventParams;  // actions "type:param|..."
    int PosIndex = 0;         // position marker inside the timeline object; -1 for none
};

/// The events of one timeline, in row order.
struct TimelineEventData {
    int Index = 0;
    std::vector<TLEventData> EventList;

    /// Entry `id` (from 0), or null past the end.
    const TLEventData* GetTLEventData(int id) const {
        return id >= 0 && static_cast<size_t>(id) < EventList.size()
                   ? &EventList[static_cast<size_t>(id)]
                   : nullptr;
    }
};

/// Timeline events, grouped by timeline id (consecutive rows).
class CsvTimelineEventCfg : public CsvExWrapper {
public:
    enum eTLEventCsv { Index = 0, EventId = 1, StartFrame = 2, EventParams = 3, PosIndex = 4 };

    static std::unique_ptr<CsvTimelineEventCfg> CreateCsv() {
        return std::make_unique<CsvTimelineEventCfg>();
    }

    void _Load() override;
    const TimelineEventData* GetData(int csvId) const { return m_dicData.Find(csvId); }

    CsvRecordMap<int, TimelineEventData> m_dicData;
};

}  // namespace CsvHelper
