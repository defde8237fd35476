#pragma once

#include <vector>

namespace engine {

/// The cell size and the agent's size a navigation mesh is built for.
struct NavBuildSettings {
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    float agentRadius = 0.4f;
    float agentHeight = 2;
    float agentMaxClimb = 0.5f;
    float agentMaxSlope = 45;  // degrees
};

/// What Recast builds a navigation mesh from: world-space triangles and the settings.
struct NavBuildInput : NavBuildSettings {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;   // three vertex indices each
};

}  // namespace engine
