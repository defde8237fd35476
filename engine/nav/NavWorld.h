#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavBuildInput.h"
#include "engine/nav/NavMeshData.h"

class dtCrowd;

namespace engine {

class NavMeshAgent;
class NavMeshSurface;

/// The navigation of the loaded scenes: one mesh built with Recast from every
/// `NavMeshSurface`, and one DetourCrowd that moves every `NavMeshAgent` with avoidance.
/// Built when first needed after a surface joined or left (so every surface of a scene that
/// loads takes part), stepped once per frame after the updates.
class NavWorld {
public:
    /// Builds a navigation mesh; null with `error` set when nothing is walkable.
    static std::unique_ptr<NavMeshData> Build(const NavBuildInput& input, std::string& error);

    static void AddSurface(NavMeshSurface* surface);
    static void RemoveSurface(NavMeshSurface* surface);
    static void AddAgent(NavMeshAgent* agent);
    static void RemoveAgent(NavMeshAgent* agent);

    /// Builds the mesh (and places the agents on it) when surfaces changed; false when the
    /// loaded scenes have no walkable area.
    static bool EnsureBuilt();
    static const NavMeshData* data();
    static dtCrowd* crowd();

    /// The nearest point of the mesh within a few metres; false when there is none.
    static bool NearestPoint(Vec3 p, Vec3& out);
    /// The corners of the path from `from` to `to` (both ends included); false without one.
    static bool FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners);
    /// Length of the path from `from` to `to`; negative without one.
    static float PathLength(Vec3 from, Vec3 to);

    /// Moves the crowd by `seconds` once per frame (the first agent's LateUpdate asks).
    static void StepFrame(float seconds, long long frame);
    static void Reset();
};

}  // namespace engine
