#pragma once

#include "engine/core/Math.h"

namespace game {

/// The block of unit cells a city building covers, and the grid rules shared by city
/// buildings and decorations: centre snapping, saving a dragged position, overlap.
struct CityFootprint {
    int x0 = 0;  // lowest cell column
    int y0 = 0;  // lowest cell row
    int xSize = 0;
    int ySize = 0;

    /// x0 = floor(cx - xSize div 2), y0 likewise.
    static CityFootprint Of(engine::Vec2 center, int xSize, int ySize);
    /// A centre on the grid: x floor + 0.5 for an odd size, the floor for an even one.
    static engine::Vec2 Snap(engine::Vec2 center, int xSize, int ySize);
    /// A local position's x and z rounded to the nearest integer, halves to even.
    static engine::Vec2 SavedPos(engine::Vec3 localPosition);
    /// |dx| < (xa + xb) div 2 and |dy| < (ya + yb) div 2.
    static bool Overlap(engine::Vec2 a, int xa, int ya, engine::Vec2 b, int xb, int yb);

    bool Contains(int x, int y) const {
        return x >= x0 && x < x0 + xSize && y >= y0 && y < y0 + ySize;
    }
};

}  // namespace game
