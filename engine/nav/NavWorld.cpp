/*
 * Builds one navigation mesh from all registered surfaces and moves the registered agents over it
 * as a Detour crowd. Adding or removing a surface only marks the mesh as out of date; the next
 * call that goes through EnsureBuilt gathers the triangles, runs Build and puts the enabled agents
 * into a new crowd. StepFrame advances that crowd once per frame, while NearestPoint, FindPath and
 * PathLength answer from the same mesh. The state they share sits in one World object.
 */
#include "engine/nav/NavWorld.h"

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

constexpr int kMaxCrowd = 512;
// The crowd is sized for this radius, so it must not be smaller than the clamp in NavMeshAgent.
constexpr float kMaxAgentRadius = 3;
// Limits both the polygons of a path and the corners FindPath returns.
constexpr int kMaxPathPolys = 256;
// How far from the mesh a point may lie and still find it (half extents).
constexpr float kSearch[3] = {4, 8, 4};

// The crowd refers to the mesh inside data, so it has to go first. The destructor's body runs
// before the members are destroyed, which gives that order here; EnsureBuilt and RemoveSurface
// keep it by hand.
struct World {
    std::vector<Ref<NavMeshSurface>> surfaces;
    std::vector<Ref<NavMeshAgent>> agents;
    std::unique_ptr<NavMeshData> data;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    bool dirty = false;
    bool failedLogged = false;
    long long steppedFrame = -1;

    ~World() { dtFreeCrowd(crowd); }
};

// Made afresh after a process reset.
World& W() {
    return EngineContext::Part<World>(ResetStage::Frame, PartLife::UntilReset);
}

// Recast's steps for one tile covering all the geometry; each frees what it no longer needs.
struct Scratch {
    rcContext ctx{false};
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    // Covers every early return of Build: pointers not yet allocated are null, which Recast's free
    // functions accept.
    ~Scratch() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

}  // namespace

// Works only on its arguments and leaves World alone. On failure it returns null with the reason
// in error.
std::unique_ptr<NavMeshData> NavWorld::Build(const NavBuildInput& in, std::string& error) {
    const int nverts = static_cast<int>(in.vertices.size() / 3);
    const int ntris = static_cast<int>(in.triangles.size() / 3);
    if (nverts == 0 || ntris == 0) {
        error = "no triangles";
        return nullptr;
    }
    // Recast indexes the vertex array without checking, so a bad index has to be refused here.
    for (int i : in.triangles)
        if (i < 0 || i >= nverts) {
            error = "a triangle names a vertex that does not exist";
            return nullptr;
        }
    rcConfig cfg{};
    cfg.cs = std::max(in.cellSize, 0.01f);
    cfg.ch = std::max(in.cellHeight, 0.01f);
    cfg.walkableSlopeAngle = in.agentMaxSlope;
    // Recast wants these sizes in whole cells. Height and radius round up and climb rounds down,
    // so the result errs towards the stricter agent: with cells 0.1 high, a climb of 0.55 becomes
    // 5 cells, while a radius of 0.5 on cells 0.2 wide becomes 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(in.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(in.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(in.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region sizes count cells, not units: 64 cells of 0.2 by 0.2 cover 2.56 square units.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(in.vertices.data(), nverts, cfg.bmin, cfg.bmax);
    // Room above the highest triangle for the agent's height.
    cfg.bmax[1] += in.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width < 1 || cfg.height < 1) {
        error = "the area is smaller than one cell";
        return nullptr;
    }
    // Multiplied as long long because the product of two large int sizes could overflow. The limit
    // is 16 million cells, such as 800 by 800 units at a cell size of 0.2.
    if (static_cast<long long>(cfg.width) * cfg.height > 4000LL * 4000LL) {
        error = "the area is too large for its cell size";
        return nullptr;
    }

    Scratch s;
    s.solid = rcAllocHeightfield();
    if (!s.solid || !rcCreateHeightfield(&s.ctx, *s.solid, cfg.width, cfg.height, cfg.bmin,
                                         cfg.bmax, cfg.cs, cfg.ch)) {
        error = "out of memory";
        return nullptr;
    }
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
    rcMarkWalkableTriangles(&s.ctx, cfg.walkableSlopeAngle, in.vertices.data(), nverts,
                            in.triangles.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&s.ctx, in.vertices.data(), nverts, in.triangles.data(), areas.data(),
                              ntris, *s.solid, cfg.walkableClimb)) {
        error = "rasterising failed";
        return nullptr;
    }
    // This filter comes first because it makes low obstacles within the climb height walkable; the
    // next two then take away ledges and spans with too little headroom.
    rcFilterLowHangingWalkableObstacles(&s.ctx, cfg.walkableClimb, *s.solid);
    rcFilterLedgeSpans(&s.ctx, cfg.walkableHeight, cfg.walkableClimb, *s.solid);
    rcFilterWalkableLowHeightSpans(&s.ctx, cfg.walkableHeight, *s.solid);

    s.chf = rcAllocCompactHeightfield();
    if (!s.chf || !rcBuildCompactHeightfield(&s.ctx, cfg.walkableHeight, cfg.walkableClimb,
                                             *s.solid, *s.chf)) {
        error = "out of memory";
        return nullptr;
    }
    // The compact heightfield replaces the solid one, which is released early to save memory. The
    // null keeps ~Scratch from freeing it twice.
    rcFreeHeightField(s.solid);
    s.solid = nullptr;
    // Erosion pulls the walkable area in by the agent's radius, so an agent's centre may go right
    // up to the mesh edge. It has to precede the distance field and the regions, which are derived
    // from what is left.
    if (!rcErodeWalkableArea(&s.ctx, cfg.walkableRadius, *s.chf) ||
        !rcBuildDistanceField(&s.ctx, *s.chf) ||
        !rcBuildRegions(&s.ctx, *s.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "building regions failed";
        return nullptr;
    }
    s.cset = rcAllocContourSet();
    if (!s.cset ||
        !rcBuildContours(&s.ctx, *s.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *s.cset)) {
        error = "building contours failed";
        return nullptr;
    }
    s.pmesh = rcAllocPolyMesh();
    if (!s.pmesh || !rcBuildPolyMesh(&s.ctx, *s.cset, cfg.maxVertsPerPoly, *s.pmesh)) {
        error = "building polygons failed";
        return nullptr;
    }
    s.dmesh = rcAllocPolyMeshDetail();
    if (!s.dmesh || !rcBuildPolyMeshDetail(&s.ctx, *s.pmesh, *s.chf, cfg.detailSampleDist,
                                           cfg.detailSampleMaxError, *s.dmesh)) {
        error = "building the detail mesh failed";
        return nullptr;
    }
    if (s.pmesh->npolys == 0) {
        error = "no walkable area";
        return nullptr;
    }
    // Detour's default filter passes a polygon only if it has a flag set, so walkable ones get
    // flag 1. The flag is read from the area, so it must be set before the area is renumbered to
    // 0.
    for (int i = 0; i < s.pmesh->npolys; ++i) {
        s.pmesh->flags[i] = s.pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;
        if (s.pmesh->areas[i] == RC_WALKABLE_AREA) s.pmesh->areas[i] = 0;
    }

    dtNavMeshCreateParams p{};
    p.verts = s.pmesh->verts;
    p.vertCount = s.pmesh->nverts;
    p.polys = s.pmesh->polys;
    p.polyAreas = s.pmesh->areas;
    p.polyFlags = s.pmesh->flags;
    p.polyCount = s.pmesh->npolys;
    p.nvp = s.pmesh->nvp;
    p.detailMeshes = s.dmesh->meshes;
    p.detailVerts = s.dmesh->verts;
    p.detailVertsCount = s.dmesh->nverts;
    p.detailTris = s.dmesh->tris;
    p.detailTriCount = s.dmesh->ntris;
    // Detour takes these three in world units, unlike the cell counts in cfg.
    p.walkableHeight = in.agentHeight;
    p.walkableRadius = in.agentRadius;
    p.walkableClimb = in.agentMaxClimb;
    rcVcopy(p.bmin, s.pmesh->bmin);
    rcVcopy(p.bmax, s.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* navData = nullptr;
    int navDataSize = 0;
    if (!dtCreateNavMeshData(&p, &navData, &navDataSize)) {
        error = "too many vertices for one navigation tile";
        return nullptr;
    }
    auto out = std::make_unique<NavMeshData>();
    out->mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh owns navData once init succeeds; until then it is still
    // ours, hence the dtFree on failure.
    if (!out->mesh || dtStatusFailed(out->mesh->init(navData, navDataSize, DT_TILE_FREE_DATA))) {
        dtFree(navData);
        error = "the navigation mesh did not initialise";
        return nullptr;
    }
    out->query = dtAllocNavMeshQuery();
    // The search may use up to 4096 nodes; a path that needs more comes back partial.
    if (!out->query || dtStatusFailed(out->query->init(out->mesh, 4096))) {
        error = "the navigation query did not initialise";
        return nullptr;
    }
    out->polygons = s.pmesh->npolys;
    return out;
}

// Does not build yet, so a scene that brings in many surfaces pays for one build.
void NavWorld::AddSurface(NavMeshSurface* surface) {
    W().surfaces.emplace_back(surface);
    W().dirty = true;
}

void NavWorld::RemoveSurface(NavMeshSurface* surface) {
    World& w = W();
    std::erase_if(w.surfaces,
                  [surface](const Ref<NavMeshSurface>& s) { return !s || s.Get() == surface; });
    w.dirty = true;
    if (w.surfaces.empty()) {
        // The scene went: nothing to build until another surface comes.
        for (const auto& a : w.agents)
            if (a) a->LeaveCrowd();
        dtFreeCrowd(w.crowd);
        w.crowd = nullptr;
        w.data.reset();
        w.dirty = false;
        w.failedLogged = false;
    }
}

void NavWorld::AddAgent(NavMeshAgent* agent) {
    W().agents.emplace_back(agent);
}

void NavWorld::RemoveAgent(NavMeshAgent* agent) {
    std::erase_if(W().agents,
                  [agent](const Ref<NavMeshAgent>& a) { return !a || a.Get() == agent; });
}

// Returns whether a mesh exists, rebuilding it first if surfaces changed. A rebuild frees the old
// mesh and crowd, so pointers from data() and crowd() must not be kept across this call.
bool NavWorld::EnsureBuilt() {
    World& w = W();
    if (!w.dirty) return w.data != nullptr;
    // Cleared before the work because JoinCrowd below comes back here through NearestPoint, and
    // that nested call must return at once. It also means a failed build is not tried again until
    // the surfaces change.
    w.dirty = false;
    for (const auto& a : w.agents)
        if (a) a->LeaveCrowd();
    dtFreeCrowd(w.crowd);
    w.crowd = nullptr;
    w.data.reset();

    NavBuildInput input;
    const NavMeshSurface* first = nullptr;
    for (const auto& s : w.surfaces) {
        if (!s) continue;
        if (!first) first = s.Get();
        s->AppendGeometry(input);
    }
    if (!first) return false;
    // Copies just the settings part of the first surface; the gathered vertices and triangles
    // stay.
    static_cast<NavBuildSettings&>(input) = *first;
    std::string error;
    w.data = Build(input, error);
    if (!w.data) {
        if (!w.failedLogged)
            Log::Error("navigation mesh of " + first->sceneObject().ToString() +
                       " has no walkable area: " + error);
        // Stays set until the last surface is removed, so repeated failures log one line.
        w.failedLogged = true;
        return false;
    }
    w.crowd = dtAllocCrowd();
    if (!w.crowd || !w.crowd->init(kMaxCrowd, kMaxAgentRadius, w.data->mesh)) {
        Log::Error("navigation crowd did not initialise");
        w.data.reset();
        return false;
    }
    // Avoidance quality: the adaptive sampling of DetourCrowd's medium setting.
    dtObstacleAvoidanceParams params = *w.crowd->getObstacleAvoidanceParams(0);
    params.velBias = 0.5f;
    params.adaptiveDivs = 5;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 2;
    // Slot 0 is the one agents select with obstacleAvoidanceType in ApplyParams.
    w.crowd->setObstacleAvoidanceParams(0, &params);
    // Agents that had a destination request it again as they join.
    for (const auto& a : w.agents)
        if (a && a->isActiveAndEnabled()) a->JoinCrowd();
    return true;
}

const NavMeshData* NavWorld::data() {
    return W().data.get();
}

dtCrowd* NavWorld::crowd() {
    return W().crowd;
}

bool NavWorld::NearestPoint(Vec3 p, Vec3& out) {
    if (!EnsureBuilt()) return false;
    const float pos[3] = {p.x, p.y, p.z};
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success with a zero ref when the search box holds no polygon, so both are
    // tested. On failure out is left as it was.
    if (dtStatusFailed(
            W().data->query->findNearestPoly(pos, kSearch, &W().filter, &ref, nearest)) ||
        !ref)
        return false;
    out = {nearest[0], nearest[1], nearest[2]};
    return true;
}

bool NavWorld::FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) {
    corners.clear();
    if (!EnsureBuilt()) return false;
    dtNavMeshQuery* q = W().data->query;
    const dtQueryFilter& f = W().filter;
    const float a[3] = {from.x, from.y, from.z};
    const float b[3] = {to.x, to.y, to.z};
    dtPolyRef startRef = 0, endRef = 0;
    float sa[3], sb[3];
    q->findNearestPoly(a, kSearch, &f, &startRef, sa);
    q->findNearestPoly(b, kSearch, &f, &endRef, sb);
    // The refs start at 0 and stay so if a search fails, which is why the statuses above need no
    // test.
    if (!startRef || !endRef) return false;
    dtPolyRef path[kMaxPathPolys];
    int npath = 0;
    if (dtStatusFailed(q->findPath(startRef, endRef, sa, sb, &f, path, &npath, kMaxPathPolys)) ||
        npath == 0)
        return false;
    // A partial path ends where the mesh stops short of the goal.
    float end[3] = {sb[0], sb[1], sb[2]};
    if (path[npath - 1] != endRef) q->closestPointOnPoly(path[npath - 1], sb, end, nullptr);
    float straight[kMaxPathPolys * 3];
    int nstraight = 0;
    q->findStraightPath(sa, end, path, npath, straight, nullptr, nullptr, &nstraight,
                        kMaxPathPolys);
    for (int i = 0; i < nstraight; ++i)
        corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    return !corners.empty();
}

// Adds up the straight pieces between corners: (0,0,0), (3,0,0), (3,0,4) give 3 + 4 = 7. No path
// gives -1. For a partial path this is the length to where it ends, not to the goal.
float NavWorld::PathLength(Vec3 from, Vec3 to) {
    std::vector<Vec3> corners;
    if (!FindPath(from, to, corners)) return -1;
    float length = 0;
    for (size_t i = 1; i < corners.size(); ++i)
        length += Vec3::Distance(corners[i - 1], corners[i]);
    return length;
}

void NavWorld::StepFrame(float seconds, long long frame) {
    World& w = W();
    if (w.steppedFrame == frame) return;
    w.steppedFrame = frame;
    if (!EnsureBuilt()) return;
    // Takes in agents that woke or were enabled since the last step, so they move in this update.
    for (const auto& a : w.agents)
        if (a && a->isActiveAndEnabled() && a->crowdIndex() < 0) a->JoinCrowd();
    // With no time passed the crowd stands still, but positions are still read back.
    if (seconds > 0) w.crowd->update(seconds, nullptr);
    // Copied: a follower of the read-back may add or remove agents.
    const auto agents = w.agents;
    for (const auto& a : agents)
        if (a) a->ReadBack(seconds);
}

// The lists of surfaces and agents go too, so components have to be added again.
void NavWorld::Reset() {
    EngineContext::Drop<World>();
}

}  // namespace engine
