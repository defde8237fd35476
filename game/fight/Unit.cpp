/*
 * Runs one soldier as a state machine. Orders set the state, the target and the agent's
 * destination; Update then watches distances and targets and moves the unit on, from guarding to
 * chasing to attacking and back to guarding. The blows themselves are timed by a coroutine that
 * runs beside Update and shares the state and target with it. Damage reaches the target through
 * SufferAttack, which ends in Die when no health is left. The agent, animator and selection circle
 * are optional, so their uses are guarded by null checks.
 */
#include "game/fight/Unit.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "game/fight/GameManager.h"

namespace game {

using engine::Vec3;

void Unit::Awake() {
    agent = GetComponent<engine::NavMeshAgent>();
    animator = GetComponent<engine::Animator>();
    selectionCircle = sceneObject().Find("SelectionCircle");
    // Each soldier walks at a pace of its own.
    if (agent) agent->speed *= 1 + engine::Random::Range(-0.15f, 0.15f);
}

void Unit::Start() {
    // The template is shared through a cache, so its numbers are copied here; otherwise one unit's
    // lost health would show in all units of that template.
    if (const auto t = UnitTemplate::Load(templatePath)) {
        template_ = *t;
    } else {
        engine::Log::Error("Unit " + sceneObject().ToString() + " has no unit template \"" +
                           templatePath + "\"; it keeps the default numbers");
        template_ = UnitTemplate{};
    }
    SetSelected(false);
    Guard();
}

void Unit::Trigger(const char* name) {
    if (animator) animator->SetTrigger(name);
}

// Clearing the velocity as well halts the unit at once, and the Speed value sent to the animator
// in Update follows it down to 0.
void Unit::StopAgent() {
    if (!agent) return;
    agent->SetStopped(true);
    agent->SetVelocity({});
}

void Unit::RunAgentTo(Vec3 p) {
    if (!agent) return;
    agent->SetStopped(false);
    agent->SetDestination(p);
}

void Unit::ExecuteCommand(const AICommand& c) {
    // A dead unit refuses every command, a second Die included, which would otherwise raise OnDie
    // again.
    if (state == UnitState::Dead) return;
    switch (c.commandType) {
        case AICommand::CommandType::GoToAndIdle:
            GoToAndIdle(c.destination);
            break;
        case AICommand::CommandType::GoToAndGuard:
            GoToAndGuard(c.destination);
            break;
        case AICommand::CommandType::AttackTarget:
            MoveToAttack(c.target.Get());
            break;
        case AICommand::CommandType::Stop:
            Stop();
            break;
        case AICommand::CommandType::Die:
            Die();
            break;
    }
}

void Unit::Guard() {
    targetOfAttack.Reset();
    state = UnitState::Guarding;
    StopAgent();
    isReady = false;
}

// Differs from Guard only in the state: an idle unit does not look for hostiles in Update, so it
// stays passive until the next order.
void Unit::Stop() {
    targetOfAttack.Reset();
    state = UnitState::Idle;
    StopAgent();
    isReady = false;
}

void Unit::GoToAndIdle(Vec3 p) {
    targetOfAttack.Reset();
    state = UnitState::MovingToSpotIdle;
    RunAgentTo(p);
    isReady = false;
}

void Unit::GoToAndGuard(Vec3 p) {
    targetOfAttack.Reset();
    state = UnitState::MovingToSpotGuard;
    RunAgentTo(p);
    isReady = false;
}

// A target that is missing, dead or being destroyed turns the order into Guard, so the chase
// starts with a living target.
void Unit::MoveToAttack(Unit* t) {
    if (IsDeadOrNull(t)) {
        Guard();
        return;
    }
    targetOfAttack = t;
    state = UnitState::MovingToTarget;
    RunAgentTo(t->sceneObject().position());
    isReady = false;
}

void Unit::StartAttacking() {
    if (IsDeadOrNull(targetOfAttack.Get())) {
        Guard();
        return;
    }
    state = UnitState::Attacking;
    StopAgent();
    // Ends the loop of an earlier attack first; two loops running together would double the rate
    // of blows.
    if (atkCoro) StopRoutine(atkCoro);
    atkCoro = StartRoutine(AttackRoutine());
    isReady = false;
}

void Unit::Die() {
    // Set before anything is notified: a listener of OnDie that damages or commands this unit
    // again is turned away by the Dead checks in SufferAttack and ExecuteCommand.
    state = UnitState::Dead;
    isReady = false;
    Trigger("DoDeath");
    if (GameManager* gm = GameManager::Instance()) gm->RemoveFromSelection(this);
    SetSelected(false);
    OnDie.Invoke(this);
    engine::SceneObject& o = sceneObject();
    // UnitsTagged finds units by tag, so without its faction tag the body no longer turns up in
    // hostile searches.
    o.tag = "Untagged";
    o.SetLayer(0);
    if (engine::SceneObject* circle = selectionCircle.Get()) engine::DestroyImmediate(circle);
    if (agent) engine::DestroyImmediate(agent.Get());
    if (auto* collider = o.GetComponent<engine::Collider>()) engine::DestroyImmediate(collider);
    // The body lies for the death animation, then its controller goes too.
    if (engine::Animator* a = animator.Get()) {
        // The wait is placed on the animator because this component is destroyed just below. The
        // Ref, tested after 4 seconds, covers an animator that has gone in the meantime.
        const engine::Ref<engine::Animator> keep(a);
        a->Invoke(4, [keep] {
            if (keep) engine::Destroy(keep.Get());
        });
    }
    // Removes the unit component alone; the scene object stays as the body.
    engine::Destroy(this);
}

void Unit::Damage() {
    // The cast drops the fraction: an attackPower of 2.9 takes 2 health. Without a target the hit
    // is ignored.
    if (Unit* t = targetOfAttack.Get()) t->SufferAttack(static_cast<int>(template_.attackPower));
}

void Unit::SufferAttack(int damage) {
    if (state == UnitState::Dead) return;
    template_.health -= damage;
    // Health never stays below zero: with 3 left, a blow of 5 gives -2, which is set to 0 before
    // Die.
    if (template_.health <= 0) {
        template_.health = 0;
        Die();
    }
}

// The circle is dimmed rather than hidden when unselected. It may be drawn by an Image or by a
// MeshRenderer, so both are tried.
void Unit::SetSelected(bool selected) {
    engine::SceneObject* circle = selectionCircle.Get();
    if (!circle) return;
    const float alpha = selected ? 1.0f : 0.3f;
    if (auto* image = circle->GetComponent<engine::Image>()) image->color.a = alpha;
    if (auto* r = circle->GetComponent<engine::MeshRenderer>()) r->tint.a = alpha;
}

bool Unit::IsDeadOrNull(const Unit* u) {
    // IsDestroying catches a unit already on its way out whose pointer can still be read.
    return !u || u->IsDestroying() || u->state == UnitState::Dead;
}

std::vector<Unit*> Unit::UnitsTagged(const std::string& tag) {
    std::vector<Unit*> out;
    for (engine::Scene* scene : engine::SceneManager::LoadedScenes())
        for (size_t i = 0; i < scene->roots().size(); ++i)
            scene->roots()[i]->Walk(
                [&](engine::SceneObject& o) {
                    if (o.tag != tag || !o.activeInHierarchy()) return;
                    if (auto* u = o.GetComponent<Unit>()) out.push_back(u);
                },
                false);
    return out;
}

// Picks the closest living hostile within guardDistance. With a guardDistance of 5 and hostiles at
// 6, 4 and 3, the one at 3 is returned; on equal distances the first in tree order wins. Returns
// null when none is in reach.
Unit* Unit::GetNearestHostileUnit() {
    hostiles.clear();
    for (Unit* u : UnitsTagged(UnitTemplate::FactionName(template_.GetOtherFaction())))
        hostiles.emplace_back(u);
    if (hostiles.empty()) return nullptr;
    Unit* nearest = nullptr;
    // Also an upper limit: hostiles at 1000 or more are not picked, however large guardDistance
    // is.
    float best = 1000;
    const Vec3 here = sceneObject().position();
    for (const auto& ref : hostiles) {
        Unit* h = ref.Get();
        // A unit tagged with the other side's name is never its own enemy.
        if (IsDeadOrNull(h) || h == this) continue;
        const float d = Vec3::Distance(here, h->sceneObject().position());
        if (d <= template_.guardDistance && d < best) {
            best = d;
            nearest = h;
        }
    }
    return nearest;
}

void Unit::Update() {
    // Orders clear isReady, so the first Update after one only sets it again. This gives the agent
    // time to take up a new destination before its remaining distance is tested below.
    if (!isReady) {
        isReady = true;
        return;
    }
    const float now = static_cast<float>(engine::Time::time());
    switch (state) {
        case UnitState::Guarding:
            if (now > lastGuardCheckTime + guardCheckInterval) {
                lastGuardCheckTime = now;
                if (Unit* h = GetNearestHostileUnit()) MoveToAttack(h);
            }
            break;
        case UnitState::Attacking:
            if (IsDeadOrNull(targetOfAttack.Get())) {
                if (animator) {
                    // Clears attack triggers the animator has not used yet, so no swing starts
                    // after the target is gone.
                    animator->ResetTrigger("DoAttack");
                    animator->ResetTrigger("DoAttack1");
                }
                Guard();
            } else {
                engine::SceneObject& o = sceneObject();
                const Vec3 to =
                    (targetOfAttack->sceneObject().position() - o.position()).Normalized();
                // Turns part of the way each frame: at 0.02 seconds per frame the blend is 0.2.
                // The length check skips a blend that cancels out, which has no direction to look
                // along.
                const Vec3 forward = Vec3::Lerp(o.forward(), to, engine::Time::deltaTime() * 10);
                if (forward.Length() > 1e-5f)
                    o.SetRotation(engine::Quat::LookRotation(forward.Normalized()));
            }
            break;
        case UnitState::MovingToTarget:
            if (IsDeadOrNull(targetOfAttack.Get())) {
                Guard();
            } else if (agent && agent->remainingDistance() < template_.engageDistance) {
                agent->SetVelocity({});
                StartAttacking();
            } else if (agent) {
                // Aimed anew on each such update, because the target may be walking too.
                agent->SetDestination(targetOfAttack->sceneObject().position());
            }
            break;
        case UnitState::MovingToSpotIdle:
        case UnitState::MovingToSpotGuard:
            // The extra 0.1 lets the unit count as arrived although the agent halts slightly short
            // of the spot.
            if (agent && agent->remainingDistance() < agent->stoppingDistance + 0.1f) {
                if (state == UnitState::MovingToSpotIdle)
                    Stop();
                else
                    Guard();
            }
            break;
        default:
            break;
    }
    if (animator && agent) animator->SetFloat("Speed", agent->velocity().Length() * 0.05f);
}

engine::Routine Unit::AttackRoutine() {
    for (;;) {
        if (!targetOfAttack) {
            if (state == UnitState::Attacking) Guard();
            co_return;
        }
        const int r = engine::Random::Range(0, 3);
        if (r == 0) Trigger("DoAttack");
        Trigger(r == 1 ? "DoAttack1" : "Hit");
        // An attackSpeed of 2 waits 0.5 seconds between blows, so the speed must not be zero.
        co_await engine::WaitSeconds{1 / template_.attackSpeed};
        if (IsDeadOrNull(targetOfAttack.Get())) {
            Trigger("InterruptAttack");
            // A move order given during the wait also clears the target. Guarding only while still
            // Attacking keeps this loop from overriding that order.
            if (state == UnitState::Attacking) Guard();
            co_return;
        }
        // Die leaves targetOfAttack set, so the unit's own death has to be read from its state.
        if (state == UnitState::Dead) co_return;
        if (Vec3::Distance(sceneObject().position(), targetOfAttack->sceneObject().position()) >
            template_.engageDistance)
            MoveToAttack(targetOfAttack.Get());
    }
}

}  // namespace game
