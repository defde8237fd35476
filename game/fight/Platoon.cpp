/*
 * Holds a list of units, listens for their deaths, and passes orders on with a destination for
 * each unit. The list and the subscriptions have to change together: AddUnit adds to both, while
 * RemoveUnit and Clear take from both, so a unit that has left no longer calls back. Units that
 * are in the list from data get their listeners in Start. An entry can outlast its unit, so the
 * loops test each reference before using it.
 */
#include "game/fight/Platoon.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "game/fight/Unit.h"

namespace game {

using engine::Vec3;

void Platoon::Start() {
    for (const auto& u : units)
        if (u) Subscribe(u.Get());
}

void Platoon::OnDestroy() {
    for (const Subscription& s : m_subscriptions)
        if (s.unit) s.unit->OnDie.RemoveListener(s.token);
    m_subscriptions.clear();
}

void Platoon::Subscribe(Unit* unit) {
    // The listener is stored with the unit, which may outlive this platoon, so it holds a
    // reference it can test and not a bare this.
    const engine::Ref<Platoon> self(this);
    const int token = unit->OnDie.AddListener([self](Unit* u) {
        if (self) self->UnitDeadHandler(u);
    });
    m_subscriptions.push_back({unit, token});
}

void Platoon::Unsubscribe(Unit* unit) {
    // Drops one subscription, as RemoveUnit drops one list entry.
    for (auto it = m_subscriptions.begin(); it != m_subscriptions.end(); ++it)
        if (it->unit.Get() == unit) {
            unit->OnDie.RemoveListener(it->token);
            m_subscriptions.erase(it);
            return;
        }
}

void Platoon::ExecuteCommand(AICommand command) {
    const std::vector<Vec3> positions = GetFormationPositions(command.destination);
    // The one command is rewritten before each unit reads it.
    const std::vector<engine::Ref<Unit>> list = units;  // a unit may die of its order
    for (size_t i = 0; i < list.size(); ++i) {
        // A lone unit keeps the exact destination; the circle would put it formationOffset to the
        // side along x.
        if (list.size() > 1) command.destination = positions[i];
        if (Unit* u = list[i].Get()) u->ExecuteCommand(command);
    }
}

std::vector<Vec3> Platoon::GetFormationPositions(Vec3 center) {
    const size_t n = units.size();
    tempPositions.assign(n, center);
    for (size_t j = 0; j < n; ++j) {
        // Equal steps around the circle, in radians: 4 units at radius 1 stand at x, z offsets (1,
        // 0), (0, 1), (-1, 0) and (0, -1). With no units the loop does not run, so n is never a
        // zero divisor.
        const double a = 360.0 / static_cast<double>(n) * static_cast<double>(j) * M_PI / 180.0;
        tempPositions[j] = center + Vec3{formationOffset * static_cast<float>(std::cos(a)), 0,
                                         formationOffset * static_cast<float>(std::sin(a))};
    }
    return tempPositions;
}

void Platoon::AddUnit(Unit* unit) {
    if (!unit) return;
    Subscribe(unit);
    units.emplace_back(unit);
}

int Platoon::AddUnits(const std::vector<Unit*>& add) {
    for (Unit* u : add)
        AddUnit(u);
    return static_cast<int>(units.size());
}

bool Platoon::RemoveUnit(Unit* unit) {
    const auto it = std::find_if(units.begin(), units.end(),
                                 [unit](const engine::Ref<Unit>& u) { return u.Get() == unit; });
    // The null test matters because a null unit would match an entry whose own unit is gone.
    if (it == units.end() || !unit) return false;
    units.erase(it);
    Unsubscribe(unit);
    return true;
}

void Platoon::Clear() {
    for (const Subscription& s : m_subscriptions)
        if (s.unit) s.unit->OnDie.RemoveListener(s.token);
    m_subscriptions.clear();
    units.clear();
}

std::vector<Vec3> Platoon::GetCurrentPositions() const {
    std::vector<Vec3> out;
    // A missing unit gives a zero vector, not a gap, so entry i still belongs to units[i].
    for (const auto& u : units)
        out.push_back(u ? u->sceneObject().position() : Vec3{});
    return out;
}

void Platoon::SetPositions(const std::vector<Vec3>& positions) {
    for (size_t i = 0; i < units.size() && i < positions.size(); ++i) {
        Unit* u = units[i].Get();
        if (!u) continue;
        if (u->agent)
            u->agent->Warp(positions[i]);
        else
            u->sceneObject().SetPosition(positions[i]);
    }
}

bool Platoon::CheckIfAllDead() const {
    // The dead leave the list through UnitDeadHandler, so an empty list has to count as all dead.
    for (const auto& u : units)
        if (u && u->state != Unit::UnitState::Dead) return false;
    return true;
}

}  // namespace game
