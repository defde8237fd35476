/*
 * Keeps the player's selection in one Platoon, turns requests into commands for it, and switches
 * between free play and a waiting cut-scene. A selected unit is recorded twice, as a member of the
 * platoon and by its own selected mark, so the selection methods change both. PauseTimeline stops
 * a director by setting its speed to 0 and remembers it, so that ResumeTimeline can set the speed
 * to 1.
 */
#include "game/fight/GameManager.h"

#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "game/fight/CameraManager.h"
#include "game/fight/UIManager.h"
#include "game/fight/Unit.h"

namespace game {

void GameManager::Awake() {
    selectedPlatoon = GetComponent<Platoon>();
    // Every selection method works through this platoon, so one is added if the object has none.
    if (!selectedPlatoon) selectedPlatoon = sceneObject().AddComponent<Platoon>();
    cursorConfined = true;
    engine::Input::SetCursorConfined(true);
}

void GameManager::OnDestroy() {
    // This override hides the base's version, so that one has to be called by hand.
    Singleton<GameManager>::OnDestroy();
    engine::Input::SetCursorConfined(false);  // the fight is over: the mouse is free again
}

void GameManager::IssueCommand(const AICommand& command) {
    if (selectedPlatoon) selectedPlatoon->ExecuteCommand(command);
}

int GameManager::GetSelectionLength() const {
    return selectedPlatoon ? static_cast<int>(selectedPlatoon->units.size()) : 0;
}

std::vector<engine::SceneObject*> GameManager::GetSelectionTransforms() const {
    std::vector<engine::SceneObject*> out;
    // Entries whose unit is gone are skipped, so the result can be shorter than
    // GetSelectionLength: 3 entries with one gone give 2 objects.
    if (selectedPlatoon)
        for (const auto& u : selectedPlatoon->units)
            if (u) out.push_back(&u->sceneObject());
    return out;
}

void GameManager::AddToSelection(const std::vector<Unit*>& units, bool clearPrevious) {
    if (clearPrevious) ClearSelection();
    for (Unit* u : units) {
        if (!u || !selectedPlatoon) continue;
        selectedPlatoon->AddUnit(u);
        u->SetSelected(true);
    }
}

void GameManager::AddToSelection(Unit* unit, bool clearPrevious) {
    AddToSelection(std::vector<Unit*>{unit}, clearPrevious);
}

void GameManager::RemoveFromSelection(Unit* unit) {
    if (selectedPlatoon) selectedPlatoon->RemoveUnit(unit);
    if (unit) unit->SetSelected(false);
}

void GameManager::ClearSelection() {
    if (selectedPlatoon) {
        // The marks go first, while the list still says which units carry them.
        for (const auto& u : selectedPlatoon->units)
            if (u) u->SetSelected(false);
        selectedPlatoon->Clear();
    }
    if (CameraManager* cm = CameraManager::Instance()) cm->SetPlatoonFramingMode(false);
}

void GameManager::SentSelectedUnitsTo(engine::Vec3 pos) {
    IssueCommand(AICommand(AICommand::CommandType::GoToAndGuard, pos));
}

void GameManager::AttackTarget(Unit* unit) {
    IssueCommand(AICommand(AICommand::CommandType::AttackTarget, unit));
}

std::vector<Unit*> GameManager::GetAllSelectableUnits() const {
    return Unit::UnitsTagged("Locals");
}

void GameManager::PauseTimeline(engine::Director* player) {
    activeDirector = player;
    if (player) player->speed = 0;
    gameMode = GameMode::DialogueMoment;
    if (UIManager* ui = UIManager::Instance()) ui->TogglePressSpacebarMessage(true);
}

void GameManager::ResumeTimeline() {
    if (UIManager* ui = UIManager::Instance()) {
        ui->TogglePressSpacebarMessage(false);
        ui->ToggleDialoguePanel(false);
    }
    if (activeDirector) activeDirector->speed = 1;
    gameMode = GameMode::Gameplay;
}

}  // namespace game
