#pragma once

namespace game {

/// Counts what the player did towards the goal line (GoalMgr, in ui): the map reports
/// clouds cleared, ground washed and what its statistics see of buildings.
class GoalCounter {
public:
    static constexpr const char* kLinkName = "GoalCounter";
    enum class Kind { Cloud, Wash, Build, Merge, Fix, Collect };

    virtual ~GoalCounter() = default;
    virtual void Report(Kind) {}
};

}  // namespace game
