#pragma once

#include <vector>

namespace engine {

/// What Recast builds a navigation mesh from: world-space triangles and the agent's size.
struct NavBuildInput {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;   // three vertex indices each
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    float agentRadius = 0.4f;
    float agentHeight = 2;
    float agentMaxClimb = 0.5f;
    float agentMaxSlope = 45;  // degrees
};

}  // namespace engine
