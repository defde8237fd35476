#pragma once

#include <string>

namespace game {

/// The scene a scene-switch node loads.
struct FightGameData {
    std::string ScenePath;
};

}  // namespace game
