#pragma once

#include <memory>
#include <set>

#include "engine/scene/Object.h"
#include "game/frame/BaseSingleton.h"
#include "game/hexmap/GoalCounter.h"

namespace engine {
class SceneObject;
}
namespace CsvHelper {
class CsvGoalConfig;
struct GoalData;
}  // namespace CsvHelper

namespace game {

/// The goal line: what the guide asked for last, from the goal table, ticked off when the
/// player has done it. Shown under "UIRoot/PanelRoot" as a copy of "UIPrefab/GoalLine"
/// named "GoalLine" (its child "Text" shows the goal, its child "Tick" appears when done).
class GoalMgr : public game::BaseSingleton<GoalMgr> {
public:
    using Kind = GoalCounter::Kind;
    static constexpr const char* kLine = "UIPrefab/GoalLine";
    static constexpr float kNextDelay = 1.5f;  // seconds a ticked goal stays before the next

    /// Loads the goal table of the package (none: no goal line) and forgets every goal.
    void Init() override;
    /// A guide dialogue ended: its goal, if the table has one not shown yet, is shown.
    void OnTalkEnd(int talkId);
    /// Something the player did; counts towards the goal shown when it is of that kind.
    void Report(Kind kind);

    /// The goal shown now, or null.
    const CsvHelper::GoalData* Current() const;
    bool Done() const { return m_done; }
    int Progress() const { return m_progress; }
    static const char* KindName(Kind kind);

private:
    friend class game::BaseSingleton<GoalMgr>;
    GoalMgr();
    ~GoalMgr();

    void Show(int row);
    void Complete();
    void RefreshLine();

    std::unique_ptr<CsvHelper::CsvGoalConfig> m_table;
    std::set<int> m_shown;  // rows shown so far
    int m_current = -1;     // row shown now
    int m_progress = 0;
    bool m_done = false;
    int m_timer = -1;
    engine::Ref<engine::SceneObject> m_line;
};

}  // namespace game
