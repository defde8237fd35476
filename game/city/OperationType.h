#pragma once

namespace game {

/// The one operation the current city guide step offers on a building.
enum class OperationType : int {
    无 = 0,    // none
    购买 = 1,  // purchase
    合成 = 2,  // merge: the building can be dragged
    升级 = 3,  // upgrade: a tap opens the upgrade widget
    修复 = 4,  // repair
    战斗 = 5,  // battle: a tap opens the battle widget
    拆除 = 6,  // demolish: a tap opens the demolish widget
    建造 = 7,  // build: being placed, can be dragged
};

}  // namespace game
