#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/fight/AICommand.h"

namespace game {

class Unit;

/// A group of units that takes orders and spreads them over a circle formation. A unit
/// that dies leaves its platoon.
class Platoon : public engine::Component {
public:
    std::vector<engine::Ref<Unit>> units;
    std::vector<engine::Vec3> tempPositions;
    float formationOffset = 1;  // the formation circle's radius

    void ExecuteCommand(AICommand command);
    std::vector<engine::Vec3> GetFormationPositions(engine::Vec3 center);
    void AddUnit(Unit* unit);
    int AddUnits(const std::vector<Unit*>& add);
    bool RemoveUnit(Unit* unit);
    void Clear();
    void UnitDeadHandler(Unit* unit) { RemoveUnit(unit); }
    std::vector<engine::Vec3> GetCurrentPositions() const;
    /// Teleports unit i to entry i (its agent warps).
    void SetPositions(const std::vector<engine::Vec3>& positions);
    bool CheckIfAllDead() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    struct Subscription {
        engine::Ref<Unit> unit;
        int token;
    };
    void Subscribe(Unit* unit);
    void Unsubscribe(Unit* unit);
    std::vector<Subscription> m_subscriptions;
};

}  // namespace game
