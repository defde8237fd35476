/*
 * Sorts enabled renderers into ground cells, and cells into blocks, so that a camera query can
 * drop whole regions before single spheres are tested. Add and Changed only queue an entry's id;
 * Query drains the queue through Bin, which works out the sphere and moves the entry to its cell,
 * and then walks blocks, cells and entries. Entries, cells and blocks refer to each other by index
 * within one shared State, so their vectors may grow freely. The pointers Query hands out do point
 * into the entry vector, so a later Add may invalidate them.
 */
#include "engine/render/RenderIndex.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/EngineContext.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// Clip space keeps -w <= x <= w, and likewise y and z, so each plane is row 3 plus or minus an
// axis row. With an identity matrix p = 1 gives (-1, 0, 0, 1), which keeps x <= 1.
Frustum::Frustum(const Mat4& vp) {
    const auto row = [&](int r, int c) { return vp.m[c * 4 + r]; };
    for (int p = 0; p < 6; ++p) {
        const int axis = p / 2;
        const float sign = p % 2 ? -1.0f : 1.0f;
        float len = 0;
        for (int c = 0; c < 4; ++c) {
            planes[p][c] = row(3, c) + sign * row(axis, c);
            if (c < 3) len += planes[p][c] * planes[p][c];
        }
        // Unit normals make the plane distances world lengths, which Sees compares with a radius.
        len = std::sqrt(len);
        if (len > 0)
            for (float& v : planes[p])
                v /= len;
    }
}

// Conservative: a sphere outside near a corner of the volume can still pass, as no single plane
// rejects it.
bool Frustum::Sees(Vec3 c, float r) const {
    for (const auto& p : planes)
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
    return true;
}

bool Frustum::SeesBox(Vec3 lo, Vec3 hi) const {
    for (const auto& p : planes) {
        // The corner furthest along the plane's normal.
        const float x = p[0] >= 0 ? hi.x : lo.x;
        const float y = p[1] >= 0 ? hi.y : lo.y;
        const float z = p[2] >= 0 ? hi.z : lo.z;
        if (p[0] * x + p[1] * y + p[2] * z + p[3] < 0) return false;
    }
    return true;
}

namespace {

using Entry = RenderIndex::Entry;

struct Cell {
    int x = 0, z = 0;
    std::vector<uint32_t> entries;
    // Grown as entries come, reset when the cell empties: a loose bound is still a bound.
    float minY = 0, maxY = 0, maxRadius = 0;
    // Index into State::blocks, set just after the cell is made.
    uint32_t block = 0;
};

// kBlock x kBlock cells, tested as one box before their cells are.
struct Block {
    int x = 0, z = 0;
    std::vector<uint32_t> cells;
    float minY = 0, maxY = 0, maxRadius = 0;  // grown with its cells'
    bool any = false;
};

struct State {
    std::vector<Entry> entries;
    // Ids of entries without a renderer, which Add reuses first.
    std::vector<uint32_t> free;
    std::vector<uint32_t> queue;  // entries to bin again at the next query
    std::vector<Cell> cells;
    std::unordered_map<uint64_t, uint32_t> cellAt;
    std::vector<Block> blocks;
    std::unordered_map<uint64_t, uint32_t> blockAt;
    std::vector<uint32_t> large;
    size_t live = 0;
    // The Mesh::BoundsEpoch value the entries were last queued for.
    uint64_t boundsEpoch = 0;
};

constexpr int kBlock = 8;

State& S() {
    return EngineContext::Part<State>(ResetStage::Lifecycle, PartLife::UntilReset);
}

// The inner casts stop a negative z from spreading its sign bits over x: Key(1, -1) is
// 0x00000001FFFFFFFF.
uint64_t Key(int x, int z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
}

int CellCoord(float v) {
    // Floor, not truncation: x = -1 belongs to cell -1, while 0 to just under 32 belong to cell 0.
    const float c = std::floor(v / RenderIndex::kCellSize);
    // Far-off or broken placements share the outermost cells rather than overflow.
    return static_cast<int>(std::clamp(c, -1.0e6f, 1.0e6f));
}

void Unbin(State& s, Entry& e) {
    if (e.cell == -1) return;
    std::vector<uint32_t>& list =
        e.cell == RenderIndex::kLarge ? s.large : s.cells[static_cast<size_t>(e.cell)].entries;
    // The last id fills the gap, so removal takes constant time, but the moved entry's slot must
    // follow or its own removal would hit the wrong id.
    const uint32_t last = list.back();
    list[e.slot] = last;
    s.entries[last].slot = e.slot;
    list.pop_back();
    e.cell = -1;
}

void Queue(State& s, uint32_t id) {
    Entry& e = s.entries[id];
    if (e.queued) return;
    e.queued = true;
    s.queue.push_back(id);
}

// The longest axis column, so with scale (1, 2, 3) the radius grows by 3 and the sphere still
// covers the mesh.
float MaxScale(const Mat4& m) {
    const auto len = [&](int c) { return m.Column3(c).Length(); };
    return std::max(len(0), std::max(len(1), len(2)));
}

void Bin(State& s, uint32_t id) {
    Entry& e = s.entries[id];
    const MeshRenderer* r = e.renderer;
    const Mesh* mesh = r->mesh.get();
    // The entry stays registered but unbinned, so queries miss it until a mesh is assigned.
    if (!mesh) {
        Unbin(s, e);
        return;
    }
    const SceneObject& o = r->sceneObject();
    const Mat4& world = o.localToWorldMatrix();
    e.center = world.MultiplyPoint3x4((mesh->boundsMin + mesh->boundsMax) * 0.5f);
    // Half the diagonal of the bounds: a unit cube scaled by 2 gets about 1.73.
    e.radius = (mesh->boundsMax - mesh->boundsMin).Length() * 0.5f * MaxScale(world);
    e.layer = static_cast<uint32_t>(o.layer()) & 31u;
    if (!std::isfinite(e.center.x) || !std::isfinite(e.center.y) || !std::isfinite(e.center.z) ||
        !std::isfinite(e.radius)) {
        Unbin(s, e);  // nothing a camera can see
        return;
    }
    int cell = RenderIndex::kLarge;
    if (e.radius <= RenderIndex::kCellSize) {
        const int cx = CellCoord(e.center.x), cz = CellCoord(e.center.z);
        const auto [it, made] = s.cellAt.try_emplace(Key(cx, cz), 0);
        if (made) {
            it->second = static_cast<uint32_t>(s.cells.size());
            s.cells.push_back({cx, cz, {}, 0, 0, 0});
            // Floor division, so negative cells group like positive ones.
            const int bx = cx >= 0 ? cx / kBlock : -((-cx - 1) / kBlock) - 1;
            // For example, cells -8 to -1 fall in block -1 and cell -9 in block -2.
            const int bz = cz >= 0 ? cz / kBlock : -((-cz - 1) / kBlock) - 1;
            const auto [bit, newBlock] = s.blockAt.try_emplace(Key(bx, bz), 0);
            if (newBlock) {
                bit->second = static_cast<uint32_t>(s.blocks.size());
                s.blocks.push_back({bx, bz, {}, 0, 0, 0, false});
            }
            s.blocks[bit->second].cells.push_back(it->second);
            s.cells.back().block = bit->second;
        }
        cell = static_cast<int>(it->second);
        // Taken only after the push_back above, which may move the cells.
        Cell& c = s.cells[it->second];
        const float lo = e.center.y - e.radius, hi = e.center.y + e.radius;
        if (c.entries.empty() && e.cell != cell) {
            c.minY = lo;
            c.maxY = hi;
            c.maxRadius = e.radius;
        } else {
            c.minY = std::min(c.minY, lo);
            c.maxY = std::max(c.maxY, hi);
            c.maxRadius = std::max(c.maxRadius, e.radius);
        }
        Block& b = s.blocks[c.block];
        // Block bounds only widen; they start again when the last renderer leaves the index.
        b.minY = b.any ? std::min(b.minY, lo) : lo;
        b.maxY = b.any ? std::max(b.maxY, hi) : hi;
        b.maxRadius = b.any ? std::max(b.maxRadius, e.radius) : e.radius;
        b.any = true;
    }
    // Checked after the bounds are widened, since an entry can move or grow without leaving its
    // cell.
    if (cell == e.cell) return;
    Unbin(s, e);
    std::vector<uint32_t>& list =
        cell == RenderIndex::kLarge ? s.large : s.cells[static_cast<size_t>(cell)].entries;
    e.cell = cell;
    e.slot = static_cast<uint32_t>(list.size());
    list.push_back(id);
}

// An object that holds renderers moved, was re-parented or changed layer.
void ObjectChanged(SceneObject& o) {
    for (const auto& c : o.components())
        if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) RenderIndex::Changed(*r);
}

void ApplyQueue(State& s) {
    if (s.boundsEpoch != Mesh::BoundsEpoch()) {
        // A mesh's bounds changed: every entry may hold it.
        s.boundsEpoch = Mesh::BoundsEpoch();
        for (uint32_t id = 0; id < s.entries.size(); ++id)
            if (s.entries[id].renderer) Queue(s, id);
    }
    // An entry removed while waiting only loses its flag here; a reused one is binned for its new
    // renderer.
    for (size_t i = 0; i < s.queue.size(); ++i) {
        Entry& e = s.entries[s.queue[i]];
        e.queued = false;
        if (e.renderer) Bin(s, s.queue[i]);
    }
    s.queue.clear();
}

}  // namespace

void RenderIndex::Add(MeshRenderer& r) {
    State& s = S();
    if (r.m_indexEntry >= 0) return;
    SceneObject::SetChangeHook(&ObjectChanged);
    uint32_t id;
    if (!s.free.empty()) {
        id = s.free.back();
        s.free.pop_back();
    } else {
        id = static_cast<uint32_t>(s.entries.size());
        s.entries.emplace_back();
    }
    Entry& e = s.entries[id];
    const bool queued = e.queued;  // a freed slot may still wait in the queue
    e = Entry{};
    e.renderer = &r;
    // Dropping the flag would let Queue push the same id twice.
    e.queued = queued;
    r.m_indexEntry = static_cast<int>(id);
    r.sceneObject().AddWatcher();
    ++s.live;
    Queue(s, id);
}

void RenderIndex::Remove(MeshRenderer& r) {
    if (r.m_indexEntry < 0) return;
    State& s = S();
    const auto id = static_cast<uint32_t>(r.m_indexEntry);
    Entry& e = s.entries[id];
    Unbin(s, e);
    e.renderer = nullptr;
    s.free.push_back(id);
    r.m_indexEntry = -1;
    r.sceneObject().RemoveWatcher();
    // By now every entry is unbinned, so no cell index is left behind and `large` is already
    // empty. The entries and free ids stay for reuse.
    if (--s.live == 0) {
        // Empty: start the bounds afresh.
        s.cells.clear();
        s.cellAt.clear();
        s.blocks.clear();
        s.blockAt.clear();
    }
}

void RenderIndex::Changed(MeshRenderer& r) {
    if (r.m_indexEntry >= 0) Queue(S(), static_cast<uint32_t>(r.m_indexEntry));
}

// Appends to `out` without clearing it.
void RenderIndex::Query(const Frustum& frustum, std::vector<const Entry*>& out) {
    State& s = S();
    ApplyQueue(s);
    // These have no cell box to test, so they go straight to the caller's sphere test.
    for (const uint32_t id : s.large)
        out.push_back(&s.entries[id]);
    // Every sphere lies in its cell's box and every cell's box in its block's, so a box the
    // planes cut away holds nothing the sphere test would keep.
    const auto sees = [&](int x, int z, float size, float minY, float maxY, float r) {
        const float x0 = static_cast<float>(x) * size, z0 = static_cast<float>(z) * size;
        // Widened by the largest radius because entries are binned by centre: cell 0 with radius 2
        // spans -2 to 34.
        return frustum.SeesBox({x0 - r, minY, z0 - r}, {x0 + size + r, maxY, z0 + size + r});
    };
    for (const Block& b : s.blocks) {
        if (!b.any || !sees(b.x, b.z, kCellSize * kBlock, b.minY, b.maxY, b.maxRadius)) continue;
        for (const uint32_t ci : b.cells) {
            const Cell& c = s.cells[ci];
            if (c.entries.empty() || !sees(c.x, c.z, kCellSize, c.minY, c.maxY, c.maxRadius))
                continue;
            // A cell's entries go out in one unbroken run, which Visible in the renderer uses to
            // record its cell runs.
            for (const uint32_t id : c.entries)
                out.push_back(&s.entries[id]);
        }
    }
}

int RenderIndex::Order(const Entry& e) {
    // Read at the time of the call; the entry must have a renderer, as those from Query do.
    return e.renderer->m_enabledIndex;
}

size_t RenderIndex::size() {
    // Counts entries without a mesh too, though no query returns them.
    return S().live;
}

void RenderIndex::Clear() {
    S() = State{};
}

}  // namespace engine
