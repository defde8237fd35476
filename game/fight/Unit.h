#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIEvent.h"
#include "game/fight/AICommand.h"
#include "game/fight/UnitTemplate.h"

namespace game {

/// One soldier of the fight: guards (looks for the nearest hostile within reach every
/// second), walks to a spot, chases and attacks a target, and dies when its health is gone.
/// Moves with its object's NavMeshAgent and animates through its Animator.
class Unit : public engine::Component {
public:
    enum class UnitState {
        Idle = 0,
        Guarding = 1,
        Attacking = 2,
        MovingToTarget = 3,
        MovingToSpotIdle = 4,
        MovingToSpotGuard = 5,
        Dead = 6,
    };

    UnitState state = UnitState::Idle;
    /// The template's resource path, set by the content author.
    std::string templatePath;
    /// The unit's private copy of its template's numbers, made when it starts.
    UnitTemplate template_;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::SceneObject> selectionCircle;
    engine::Ref<Unit> targetOfAttack;
    std::vector<engine::Ref<Unit>> hostiles;
    float lastGuardCheckTime = 0;
    float guardCheckInterval = 1;
    bool isReady = false;
    /// Raised once, when the unit dies.
    engine::UIEvent<Unit*> OnDie;
    engine::RoutineId atkCoro = 0;

    void ExecuteCommand(const AICommand& c);
    void GoToAndIdle(engine::Vec3 p);
    void GoToAndGuard(engine::Vec3 p);
    void MoveToAttack(Unit* t);
    void StartAttacking();
    void Guard();
    void Stop();
    void Die();
    /// Called by the attack animations at the moment of the hit.
    void Damage();
    void SufferAttack(int damage);
    void SetSelected(bool selected);
    static bool IsDeadOrNull(const Unit* u);
    Unit* GetNearestHostileUnit();

    /// The units of the active objects tagged `tag`, in scene tree order.
    static std::vector<Unit*> UnitsTagged(const std::string& tag);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine AttackRoutine();
    void StopAgent();
    void RunAgentTo(engine::Vec3 p);
    void Trigger(const char* name);
};

}  // namespace game
