#pragma once

#include <memory>
#include <vector>

#include "game/config/CsvExWrapper.h"
#include "game/config/CsvRecordMap.h"

namespace CsvHelper {

struct TalkEventData {
    int EventId = 0;
    int TalkId = 0;              // the guide dialogue to play
    std::vector<int> EndEvents;  // grid event ids run when it ends
};

/// Guide dialogue events 110000-119999.
class CsvTalkEventConfig : public CsvExWrapper {
public:
    enum eCsvTalkEvent { EventId = 0, TalkId = 1, EndEvents = 2 };

    static std::unique_ptr<CsvTalkEventConfig> CreateCsv() {
        return std::make_unique<CsvTalkEventConfig>();
    }

    void _Load() override;
    const TalkEventData* GetData(int eventId) const { return m_dicData.Find(eventId); }

    CsvRecordMap<int, TalkEventData> m_dicData;
};

}  // namespace CsvHelper
