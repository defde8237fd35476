/*
 * Loads timeline events and gathers the rows of one timeline into a single TimelineEventData.
 */
#include "game/config/CsvTimelineEventCfg.h"

namespace CsvHelper {

void CsvTimelineEventCfg::_Load() {
    // The first callback makes an empty group for a key and the second appends one row to it: rows
    // with ids 5, 5 and 6 give group 5 two events and group 6 one.
    LoadGroups(
        m_dicData, "TimelineEvent表有重复的配置字段:",
        [](int key) {
            TimelineEventData group;
            group.Index = key;
            return group;
        },
        [this](TimelineEventData& group, int row) {
            TLEventData e;
            e.timelineId = m_csv.GetIntData(row, Index);
            e.eventId = m_csv.GetIntData(row, EventId);
            e.StartFrame = m_csv.GetIntData(row, StartFrame);
            e.EventParams = m_csv.GetData(row, EventParams);
            e.PosIndex = m_csv.GetIntData(row, PosIndex);
            group.EventList.push_back(std::move(e));
        });
}

}  // namespace CsvHelper
