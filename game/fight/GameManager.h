#pragma once

#include <vector>

#include "engine/timeline/Director.h"
#include "game/fight/AICommand.h"
#include "game/fight/Platoon.h"
#include "game/frame/Singleton.h"

namespace game {

class Unit;

/// The fight's player selection (the Platoon on its own object), the orders given to it, and
/// the switch between free play and dialogue moments in which the cut-scene waits.
class GameManager : public Singleton<GameManager> {
public:
    enum class GameMode { Gameplay = 0, DialogueMoment = 1 };

    GameMode gameMode = GameMode::Gameplay;
    engine::Ref<Platoon> selectedPlatoon;
    engine::Ref<engine::Director> activeDirector;
    /// Set when the manager is made: the mouse is kept inside the game window.
    bool cursorConfined = false;

    void IssueCommand(const AICommand& command);
    int GetSelectionLength() const;
    std::vector<engine::SceneObject*> GetSelectionTransforms() const;
    void AddToSelection(const std::vector<Unit*>& units, bool clearPrevious);
    void AddToSelection(Unit* unit, bool clearPrevious);
    void RemoveFromSelection(Unit* unit);
    void ClearSelection();
    void SentSelectedUnitsTo(engine::Vec3 pos);
    void AttackTarget(Unit* unit);
    std::vector<Unit*> GetAllSelectableUnits() const;
    void PauseTimeline(engine::Director* player);
    void ResumeTimeline();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
