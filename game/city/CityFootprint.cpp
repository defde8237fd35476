#include "game/city/CityFootprint.h"

#include <cmath>

namespace game {

CityFootprint CityFootprint::Of(engine::Vec2 center, int xSize, int ySize) {
    // Rounded down, not toward zero: a building standing left of or below the grid covers
    // cells there (outside), not cell 0. For centres of 0 and up both agree.
    const auto x0 = static_cast<int>(std::floor(center.x - static_cast<float>(xSize / 2)));
    const auto y0 = static_cast<int>(std::floor(center.y - static_cast<float>(ySize / 2)));
    return {x0, y0, xSize, ySize};
}

engine::Vec2 CityFootprint::Snap(engine::Vec2 center, int xSize, int ySize) {
    const auto snap = [](float v, int size) {
        return std::floor(v) + (size % 2 != 0 ? 0.5f : 0.0f);
    };
    return {snap(center.x, xSize), snap(center.y, ySize)};
}

engine::Vec2 CityFootprint::SavedPos(engine::Vec3 localPosition) {
    // nearbyint rounds halves to even under the default rounding mode.
    return {std::nearbyint(localPosition.x), std::nearbyint(localPosition.z)};
}

bool CityFootprint::Overlap(engine::Vec2 a, int xa, int ya, engine::Vec2 b, int xb, int yb) {
    return std::fabs(a.x - b.x) < static_cast<float>((xa + xb) / 2) &&
           std::fabs(a.y - b.y) < static_cast<float>((ya + yb) / 2);
}

}  // namespace game
