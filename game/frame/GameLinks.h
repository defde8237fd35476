#pragma once

#include "game/hexmap/GoalCounter.h"
#include "game/hexmap/GridEventRunner.h"
#include "game/hexmap/GroundStatusListener.h"
#include "game/ui/WidgetPlacer.h"

namespace game {

/// The composition root's answers to the calls lower folders make upwards (see Link): each
/// goes to the manager above that does it, found when called, so managers are still made on
/// first use and a process reset drops them as before.
class GameLinks : public GridEventRunner,
                  public GroundStatusListener,
                  public GoalCounter,
                  public WidgetPlacer {
public:
    /// Installs every link; the game's component registration calls it.
    static void Install();

    void DoEvent(engine::Int2 gridPos, int eventId) override;
    void OnGridGroundStatusChanged(HexGrid* grid, CsvHelper::eGroundStatus oldStatus,
                                   CsvHelper::eGroundStatus newStatus) override;
    void Report(GoalCounter::Kind kind) override;
    void Follow(engine::SceneObject& element, const engine::SceneObject& target) override;
};

}  // namespace game
