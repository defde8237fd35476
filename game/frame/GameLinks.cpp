/*
 * Joins lower-level code to the managers above it: one object, kept by the engine context until a
 * reset, is installed behind four interfaces, and its overrides pass their arguments on unchanged.
 */
#include "game/frame/GameLinks.h"

#include "game/buildings/BuildMgr.h"
#include "game/city/CityUI.h"
#include "game/events/GridEventMgr.h"
#include "game/frame/HexGameStartup.h"
#include "game/frame/Link.h"
#include "game/ui/GoalMgr.h"

namespace game {

void GameLinks::Install() {
    auto& links = engine::EngineContext::Part<GameLinks>(engine::ResetStage::Game,
                                                         engine::PartLife::UntilReset);
    Link<GridEventRunner>::Install(links);
    Link<GroundStatusListener>::Install(links);
    Link<GoalCounter>::Install(links);
    Link<WidgetPlacer>::Install(links);
    // HexGameStartup is a separate part, not a base of GameLinks. Without this line
    // Link<HexGameSteps>::Get() would return its do-nothing fallback and log an error, so the
    // starter would run without initialising any manager.
    Link<HexGameSteps>::Install(engine::EngineContext::Part<HexGameStartup>(
        engine::ResetStage::Game, engine::PartLife::UntilReset));
}

void GameLinks::DoEvent(engine::Int2 gridPos, int eventId) {
    GridEventMgr::GetInstance().DoEvent(gridPos, eventId);
}

void GameLinks::OnGridGroundStatusChanged(HexGrid* grid, CsvHelper::eGroundStatus oldStatus,
                                          CsvHelper::eGroundStatus newStatus) {
    BuildMgr::GetInstance().OnGridGroundStatusChanged(grid, oldStatus, newStatus);
}

void GameLinks::Report(GoalCounter::Kind kind) {
    GoalMgr::GetInstance().Report(kind);
}

void GameLinks::Follow(engine::SceneObject& element, const engine::SceneObject& target) {
    CityUI::Follow(element, target);
}

}  // namespace game
