#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/config/CsvExWrapper.h"
#include "game/config/CsvRecordMap.h"

namespace CsvHelper {

/// One goal of the goal line: shown when the guide dialogue `TalkId` ends (0: as soon as
/// the goal of the row above is done), done after `Count` happenings of `Kind`; then
/// `Reward` (resource type, amount) is paid and `DoneEvents` run at cell (0, 0).
struct GoalData {
    int Index = 0;
    int TalkId = 0;
    std::string Kind;
    int Count = 1;
    std::string Text;
    std::vector<std::pair<int, int>> Reward;
    std::vector<int> DoneEvents;
};

/// The goal table "CsvConfig/GuideConfig/引导目标表_GoalCfg", in row order. Optional: a
/// package without it has no goal line.
class CsvGoalConfig : public CsvExWrapper {
public:
    enum eCsvGoal {
        Index = 0,
        TalkId = 1,
        Kind = 2,
        Count = 3,
        Text = 4,
        Reward = 5,
        DoneEvents = 6,
    };

    static constexpr const char* kPath = "CsvConfig/GuideConfig/引导目标表_GoalCfg";
    /// The kinds a goal may wait for.
    static constexpr const char* kKinds[] = {"cloud", "wash", "build", "merge", "fix", "collect"};
    static bool KnownKind(std::string_view kind);

    void _Load() override;

    /// Rows in table order (a duplicate index is left out with an error).
    std::vector<GoalData> m_rows;
};

}  // namespace CsvHelper
