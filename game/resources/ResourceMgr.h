#pragma once

#include <map>
#include <string>

#include "game/frame/BaseSingleton.h"

namespace game {

/// The one change record, refilled for every accepted change and posted with ResChanged.
struct ResChangedData {
    int resType = 0;
    int variation = 0;  // the signed change applied
    int finalValue = 0;
};

/// The player's resource amounts: never negative, announced on the bus at every change.
class ResourceMgr : public game::BaseSingleton<ResourceMgr> {
public:
    /// Every type of the game resource table at its starting amount.
    void Init() override;
    /// The one operation that changes an amount; a negative count spends. A change that
    /// would go below zero, or of a type not in the table, is refused with an error line.
    void AddRes(int type, int changedCount);
    int GetResCount(int type) const;
    std::string GetResName(int type) const;
    /// Spends the cost entries of (buildId, level) one by one; amounts owned are not checked.
    void CostBuildRes(int buildId, int level);

    /// Type to amount, ordered by type (what the dump prints).
    const std::map<int, int>& AllRes() const { return allResDic; }

private:
    friend class game::BaseSingleton<ResourceMgr>;
    ResourceMgr() = default;

    std::map<int, int> allResDic;
    ResChangedData changedData;
};

}  // namespace game
