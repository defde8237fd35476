#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/FrameRecord.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderIndex.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// What decides whether two renderers may share a call: everything a backend reads from
// the material but its colour, which goes into each instance's tint.
struct Key {
    ShaderKind shader = ShaderKind::UnlitColor;
    const Texture* texture = nullptr;
    const Material* own = nullptr;  // a material whose colour cannot move (ClearColor)
    float cutoff = 0, buildSwitch = 0;
    int queue = 0;
    int order = 0;  // the renderer's sortingOrder
    bool blend = false;
    bool operator==(const Key&) const = default;
};

struct Item {
    const MeshRenderer* renderer;
    const Material* material;
    const Mat4* world;  // the object's cached matrix, valid for the frame
    Key key;
    int order;    // among the enabled renderers: ties keep it
    Vec3 center;  // of the bounding sphere, world space
    float radius;
    Color tint;   // the renderer's tint times the material's colour
    int cell;     // the index cell it is binned in, which is its chunk
    bool inView;  // else only a neighbour of what is in view, for its chunk
    bool loose;   // changes every frame: drawn on its own, out of its chunk
};

// The opaque renderers of one key and mesh, drawn instanced.
struct Bucket {
    Key key;
    const Material* material;
    const Mesh* mesh;
    bool loose;
    std::vector<InstanceData> instances;
    std::vector<const Item*> items;  // one for each instance
};

// Renderers of one key but different meshes are drawn as one mesh built in world space. The
// world is cut into fixed chunks (the cells of the renderer index): the renderers of one key
// in a chunk are built once into that key's arena and rebuilt only when one of them changes,
// so a pan builds only chunks newly in view and a still view builds nothing. One call draws
// the index runs of the renderers in view out of the arena.
struct ChunkPart {
    const MeshRenderer* renderer;
    uint64_t meshId;  // the pointer may be a new mesh's
    uint64_t revision;
    Mat4 model;
    Color tint;
    IndexRange indices;  // in the arena
    Vec3 center;         // of its bounding sphere, world space
    float radius;
};

// A renderer's run in an arena, with its bounding sphere.
struct Piece {
    IndexRange range;
    Vec3 center;
    float radius;
};

struct Chunk {
    std::vector<ChunkPart> parts;                                      // in the index's order
    std::vector<std::pair<const MeshRenderer*, uint32_t>> byRenderer;  // sorted: part of each
    uint32_t vertexFirst = 0, vertexCapacity = 0;
    uint32_t indexFirst = 0, indexCapacity = 0;
    uint64_t used = 0;  // the frame it was last drawn from
};

struct Arena {
    Key key;
    uint32_t mask = 0;  // the culling mask of the cameras it draws for
    Mesh mesh;
    std::unordered_map<int, Chunk> chunks;  // by index cell
    uint32_t vertexEnd = 0, indexEnd = 0;   // past the last region handed out
    size_t liveVertices = 0;                // in the chunks' regions
    uint64_t used = 0;
    uint64_t checked = 0;  // the camera pass whose renderers its chunks were last checked against
};

// Chunks not drawn from for this many frames give their room back, and so do arenas.
constexpr uint64_t kKeepFrames = 120;
// A merged renderer that changed in this many frames in a row (a turning sail) is drawn on
// its own, so that its chunk is not built and sent again every frame; back in the chunk once
// it has been still for kStillFrames.
constexpr int kLooseAfter = 3;
constexpr uint64_t kStillFrames = 30;

struct Motion {
    uint64_t changed = 0;  // the last frame it changed in
    int streak = 0;        // frames in a row it changed in
    bool loose = false;
    bool shown = false;  // drawn loose: what it was drawn as
    Mat4 model;
    Color tint;
    Vec3 center;
    float radius = 0;
};
// Kept chunks beyond those in view may hold this many vertices.
constexpr size_t kKeptVertices = 1 << 18;

struct Blended {
    float depth;
    const Item* item;
};

struct Overlay {
    int token;
    std::function<void(DrawList2D&)> pass;
};

struct State {
    std::unique_ptr<RenderBackend> backend;
    RenderStats stats;
    std::vector<Overlay> overlays;
    int nextToken = 1;
    DrawList2D drawList;
    std::set<std::string, std::less<>> unknownShaders;  // each reported once
    // Reused from frame to frame so a frame allocates nothing once warm.
    std::vector<const RenderIndex::Entry*> candidates;
    std::vector<Item> items;
    struct CellRun {
        int cell;
        size_t begin, end;  // in `candidates`
    };
    std::vector<CellRun> cellRuns;
    std::vector<Item> built;  // every renderer of a chunk being built
    std::vector<const Item*> builtOf;
    std::vector<std::pair<uint64_t, int>> kept;  // chunks out of view: last used, cell
    // The runs of the frame's merged draws, with what they draw, so that a frame drawn only
    // in part draws only those that reach into it.
    std::vector<Piece> pieces;
    struct MergedDraw {
        size_t op;          // in `record`
        size_t first, end;  // in `pieces`
        Mat4 viewProjection;
        Rect view;
    };
    std::vector<MergedDraw> merged;
    std::vector<ChunkPart> oldParts;  // of a chunk being built again
    std::vector<std::pair<const MeshRenderer*, uint32_t>> oldByRenderer;
    std::vector<bool> oldMatched;
    // Merged renderers that changed lately; the key is only compared, never followed.
    std::unordered_map<const MeshRenderer*, Motion> motion;
    // The camera being drawn, for the damage of chunks built in place.
    Mat4 viewProjection;
    Rect view;  // its viewport, pixels
    bool toScreen = false;
    // What a frame changes beyond what its commands sum up (chunk parts rebuilt in place):
    // a rectangle of the screen (pixels), or all of it.
    bool damaged = false, damageAll = false;
    Vec2 damageMin, damageMax;
    std::deque<Bucket> buckets;  // stable addresses; instance vectors keep their capacity
    size_t bucketsUsed = 0;
    std::vector<Bucket*> opaque;
    std::vector<Blended> blended;
    std::vector<InstanceData> instances;
    std::vector<const Item*> run;
    std::vector<std::unique_ptr<Arena>> arenas;  // stable addresses: the record points at them
    std::vector<const Item*> members;            // of one key, by chunk
    std::vector<IndexRange> rangeOf;             // of each item in its arena, once checked
    std::vector<uint32_t> layout;
    std::vector<IndexRange> ranges;
    std::vector<const Item*> group;
    uint64_t frame = 0;
    uint64_t pass = 0;                                  // camera passes drawn, for Arena::checked
    std::vector<std::pair<const Material*, Key>> keys;  // the frame's materials, worked out once
    std::vector<Camera*> cameras;
    std::unordered_set<uint64_t> textures;
    // The frame is built into `record` (`out` while building), then carried out on the
    // backend unless it sums up to the frame on the target already.
    FrameRecord record;
    RenderBackend* out = nullptr;
    uint64_t lastHash = 0;
    bool drawnOnce = false;
    uint64_t blits = 0;  // a blit changes a render texture the next frame may show
};

// A reset destroys it; Renderer::Reset lets the backend go first, while its window lives.
State& S() {
    return EngineContext::Part<State>(ResetStage::Services, PartLife::UntilReset);
}

ShaderKind ShaderOf(const Material& m) {
    if (!m.shader.known() && S().unknownShaders.insert(m.shader.name()).second)
        Log::Error("shader \"" + m.shader.name() +
                   "\" is not one the renderer has; drawn as Unlit/Color");
    return m.shader.kind();
}

bool Blends(const Material& m, ShaderKind kind) {
    return m.transparent || kind == ShaderKind::Ui ||
           (kind == ShaderKind::Building && m.buildSwitch() > 0);
}

// The stand-in texture, kept for the process: no reference counting per renderer.
const Texture* WhiteTexture() {
    static const Texture* const white = Textures::White().get();
    return white;
}

const Texture* TextureOf(const Material& m) {
    if (const Texture* t = m.drawnTexture()) return t;
    return WhiteTexture();
}

// The material's part of the key, from what the material keeps resolved; the frame's few
// materials are worked out once each.
Key KeyOf(State& s, const Material& m) {
    for (auto it = s.keys.rbegin(); it != s.keys.rend(); ++it)
        if (it->first == &m) return it->second;
    Key key;
    key.shader = ShaderOf(m);
    key.texture = TextureOf(m);
    key.blend = Blends(m, key.shader);
    key.queue = m.renderQueue != 0 ? m.renderQueue : key.blend ? 3000 : 2000;
    key.cutoff = m.cutoff();
    key.buildSwitch = m.buildSwitch();
    if (key.shader == ShaderKind::ClearColor) key.own = &m;
    s.keys.emplace_back(&m, key);
    return key;
}

void Collect(State& s) {
    for (Camera* c : EnabledList<Camera>::items())
        s.cameras.push_back(c);
}

// The item for an entry the camera's layers show, false when it draws nothing.
bool MakeItem(State& s, const RenderIndex::Entry& e, const Camera& cam, bool inView, Item& out) {
    if (!cam.SeesLayer(e.layer)) return false;
    const MeshRenderer* r = e.renderer;
    const Material* m = r->activeMaterial();
    if (!m) return false;
    // Field by field: a whole item built aside and copied in stalls on its own stores.
    out.renderer = r;
    out.material = m;
    out.world = &r->sceneObject().localToWorldMatrix();
    out.key = KeyOf(s, *m);
    out.key.order = r->sortingOrder;
    out.order = RenderIndex::Order(e);
    out.center = e.center;
    out.radius = e.radius;
    const Color t = r->tint;
    out.tint = out.key.own
                   ? t
                   : Color{t.r * m->color.r, t.g * m->color.g, t.b * m->color.b, t.a * m->color.a};
    out.cell = e.cell;
    out.inView = inView;
    out.loose = false;
    if (!s.motion.empty()) {
        const auto it = s.motion.find(r);
        out.loose = it != s.motion.end() && it->second.loose;
    }
    return true;
}

// The renderer's part of an opaque chunk was built again because it changed.
void NoteChange(State& s, const MeshRenderer* r) {
    Motion& m = s.motion[r];
    if (m.changed == s.frame) return;
    m.streak = m.changed + 1 == s.frame ? m.streak + 1 : 1;
    m.changed = s.frame;
    if (m.streak >= kLooseAfter) m.loose = true;  // from the next frame on
}

// Loose renderers still long enough go back into their chunks; the others are forgotten
// once they have not changed for a while.
void AgeMotion(State& s) {
    std::erase_if(s.motion, [&](const auto& entry) {
        const Motion& m = entry.second;
        return s.frame - m.changed > (m.loose ? kStillFrames : static_cast<uint64_t>(kLooseAfter));
    });
}

// What the camera may see, in the order of the enabled renderers. The index hands its
// entries over a cell at a time: `cellRuns` keeps where each cell's are, for the chunks.
void Visible(State& s, const Camera& cam, const Frustum& frustum) {
    s.candidates.clear();
    s.items.clear();
    s.cellRuns.clear();
    RenderIndex::Query(frustum, s.candidates);
    for (size_t i = 0; i < s.candidates.size(); ++i) {
        const RenderIndex::Entry* e = s.candidates[i];
        if (s.cellRuns.empty() || s.cellRuns.back().cell != e->cell)
            s.cellRuns.push_back({e->cell, i, i});
        ++s.cellRuns.back().end;
        if (!frustum.Sees(e->center, e->radius)) continue;
        if (!MakeItem(s, *e, cam, true, s.items.emplace_back())) s.items.pop_back();
    }
    std::sort(s.items.begin(), s.items.end(),
              [](const Item& a, const Item& b) { return a.order < b.order; });
}

Arena& ArenaFor(State& s, const Key& key, uint32_t mask) {
    for (const auto& a : s.arenas)
        if (a->key == key && a->mask == mask) return *a;
    auto& a = s.arenas.emplace_back(std::make_unique<Arena>());
    a->key = key;
    a->mask = mask;
    a->mesh.name = "#Merged";
    return *a;
}

// Moves the chunks' regions together at the start of the arena, with room for `vertices`
// and `indices` more behind them: the whole arena goes up again.
void Pack(Arena& a, uint32_t vertices, uint32_t indices) {
    size_t liveIndices = 0;
    for (const auto& [cell, c] : a.chunks)
        liveIndices += c.indexCapacity;
    const auto room = [](size_t n) { return std::max<size_t>(n + n / 2, 4096); };
    std::vector<Vertex> v(room(a.liveVertices + vertices));
    std::vector<uint32_t> ix(room(liveIndices + indices));
    uint32_t vEnd = 0, iEnd = 0;
    for (auto& [cell, c] : a.chunks) {
        std::copy_n(a.mesh.vertices.begin() + c.vertexFirst, c.vertexCapacity, v.begin() + vEnd);
        for (uint32_t i = 0; i < c.indexCapacity; ++i)
            ix[iEnd + i] = a.mesh.indices[c.indexFirst + i] - c.vertexFirst + vEnd;
        for (ChunkPart& p : c.parts)
            p.indices.first = p.indices.first - c.indexFirst + iEnd;
        c.vertexFirst = vEnd;
        c.indexFirst = iEnd;
        vEnd += c.vertexCapacity;
        iEnd += c.indexCapacity;
    }
    a.mesh.vertices = std::move(v);
    a.mesh.indices = std::move(ix);
    a.vertexEnd = vEnd;
    a.indexEnd = iEnd;
    a.mesh.MarkChanged();
}

// Room in the arena for a chunk of `vertices` and `indices`: its own region when they fit,
// else a new one at the end (the old one left behind until the arena is packed).
void Place(Arena& a, Chunk& c, uint32_t vertices, uint32_t indices) {
    if (vertices <= c.vertexCapacity && indices <= c.indexCapacity) return;
    a.liveVertices -= c.vertexCapacity;
    c.vertexCapacity = c.indexCapacity = 0;
    if (a.vertexEnd + vertices > a.mesh.vertices.size() ||
        a.indexEnd + indices > a.mesh.indices.size())
        Pack(a, vertices, indices);
    c.vertexFirst = a.vertexEnd;
    c.vertexCapacity = vertices;
    c.indexFirst = a.indexEnd;
    c.indexCapacity = indices;
    a.vertexEnd += vertices;
    a.indexEnd += indices;
    a.liveVertices += vertices;
}

// Where the renderer's part is in `parts`, if there is one.
const ChunkPart* Find(std::span<const ChunkPart> parts,
                      std::span<const std::pair<const MeshRenderer*, uint32_t>> byRenderer,
                      const MeshRenderer* r) {
    const auto it = std::lower_bound(byRenderer.begin(), byRenderer.end(), r,
                                     [](const std::pair<const MeshRenderer*, uint32_t>& x,
                                        const MeshRenderer* y) { return x.first < y; });
    return it == byRenderer.end() || it->first != r ? nullptr : &parts[it->second];
}

// The chunk's part for the renderer, if it has one.
const ChunkPart* PartOf(const Chunk& c, const MeshRenderer* r) {
    return Find(c.parts, c.byRenderer, r);
}

// The pixels a sphere may cover through `viewProjection` in `view`, a pixel more each way
// (rasterising rounds to pixel centres); false when it reaches behind the camera.
bool ScreenRect(const Mat4& viewProjection, const Rect& view, Vec3 c, float r, Vec2& a, Vec2& b) {
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    const float* m = viewProjection.m;  // column by column
    for (int i = 0; i < 8; ++i) {
        const Vec3 p{c.x + (i & 1 ? r : -r), c.y + (i & 2 ? r : -r), c.z + (i & 4 ? r : -r)};
        const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        if (!(w > 1e-6f) || !std::isfinite(x / w) || !std::isfinite(y / w)) return false;
        lo = {std::min(lo.x, x / w), std::min(lo.y, y / w)};
        hi = {std::max(hi.x, x / w), std::max(hi.y, y / w)};
    }
    a = {view.x + (lo.x + 1) * 0.5f * view.width - 1, view.y + (lo.y + 1) * 0.5f * view.height - 1};
    b = {view.x + (hi.x + 1) * 0.5f * view.width + 1, view.y + (hi.y + 1) * 0.5f * view.height + 1};
    return true;
}

// The screen rectangle a sphere may cover under the camera being drawn joins the frame's
// damage; all of the screen when the camera draws elsewhere or the sphere reaches behind it.
void Damage(State& s, Vec3 c, float r) {
    s.damaged = true;
    if (!s.toScreen) {
        s.damageAll = true;
        return;
    }
    Vec2 a, b;
    if (!ScreenRect(s.viewProjection, s.view, c, r, a, b)) {
        s.damageAll = true;
        return;
    }
    const bool first = s.damageMin.x > s.damageMax.x;
    s.damageMin = first ? a : Vec2{std::min(s.damageMin.x, a.x), std::min(s.damageMin.y, a.y)};
    s.damageMax = first ? b : Vec2{std::max(s.damageMax.x, b.x), std::max(s.damageMax.y, b.y)};
}

// Whether the part was built from the item's renderer as it is now.
bool Current(const ChunkPart& p, const Item& item) {
    const Mesh& mesh = *item.renderer->mesh;
    // Vertices edited in place keep the revision.
    return p.meshId == mesh.id && p.revision == mesh.revision && mesh.changedVertices().empty() &&
           std::memcmp(&p.model, item.world, sizeof(Mat4)) == 0 &&
           std::memcmp(&p.tint, &item.tint, sizeof(Color)) == 0;
}

// Whether the chunk has a part built from the item's renderer as it is now.
bool Holds(const Chunk& c, const Item& item) {
    const ChunkPart* part = PartOf(c, item.renderer);
    return part && Current(*part, item);
}

// Builds the chunk from `members` into its region; blended ones far to near along the view,
// so that the runs drawn in that order join up.
void Build(State& s, Arena& a, Chunk& c, std::span<const Item* const> members, bool byDepth,
           Vec3 eye, Vec3 forward) {
    uint32_t vertices = 0, indices = 0;
    for (const Item* item : members) {
        vertices += static_cast<uint32_t>(item->renderer->mesh->vertices.size());
        indices += static_cast<uint32_t>(item->renderer->mesh->indices.size());
    }
    Place(a, c, vertices, indices);
    s.layout.resize(members.size());
    for (uint32_t i = 0; i < s.layout.size(); ++i)
        s.layout[i] = i;
    if (byDepth) {
        const auto depth = [&](uint32_t i) { return Vec3::Dot(members[i]->center - eye, forward); };
        std::stable_sort(s.layout.begin(), s.layout.end(),
                         [&](uint32_t x, uint32_t y) { return depth(x) > depth(y); });
    }
    // What the chunk held, so that only the parts that changed count as damage.
    s.oldParts.assign(c.parts.begin(), c.parts.end());
    s.oldByRenderer.assign(c.byRenderer.begin(), c.byRenderer.end());
    s.oldMatched.assign(s.oldParts.size(), false);
    c.parts.resize(members.size());
    c.byRenderer.clear();
    for (uint32_t i = 0; i < members.size(); ++i)
        c.byRenderer.emplace_back(members[i]->renderer, i);
    std::sort(c.byRenderer.begin(), c.byRenderer.end());
    uint32_t v = c.vertexFirst, ix = c.indexFirst;
    for (const uint32_t k : s.layout) {
        const Item& item = *members[k];
        const Mesh& mesh = *item.renderer->mesh;
        const Mat4& model = *item.world;
        const Color t = item.tint;
        const ChunkPart part{
            item.renderer, mesh.id,    mesh.revision,
            model,         t,          {ix, static_cast<uint32_t>(mesh.indices.size())},
            item.center,   item.radius};
        const ChunkPart* was = Find(s.oldParts, s.oldByRenderer, item.renderer);
        if (was) s.oldMatched[static_cast<size_t>(was - s.oldParts.data())] = true;
        if (!was || !Current(*was, item)) {
            Damage(s, part.center, part.radius);
            if (was) Damage(s, was->center, was->radius);
            if (was && !byDepth) NoteChange(s, item.renderer);
        }
        c.parts[k] = part;
        for (uint32_t index : mesh.indices)
            a.mesh.indices[ix++] = v + index;
        for (const Vertex& vx : mesh.vertices) {
            const Color col = vx.color;
            a.mesh.vertices[v++] = {model.MultiplyPoint3x4(vx.position),
                                    model.MultiplyVector(vx.normal),
                                    vx.uv,
                                    {col.r * t.r, col.g * t.g, col.b * t.b, col.a * t.a}};
        }
    }
    for (size_t i = 0; i < s.oldParts.size(); ++i)
        if (!s.oldMatched[i]) Damage(s, s.oldParts[i].center, s.oldParts[i].radius);
    a.mesh.MarkVerticesChanged(c.vertexFirst, vertices);
    a.mesh.MarkIndicesChanged(c.indexFirst, indices);
    ++s.stats.chunksBuilt;
}

// Chunks long out of view give their room back; so do the oldest kept ones past the budget.
void Trim(State& s, Arena& a) {
    size_t inView = 0;
    std::vector<std::pair<uint64_t, int>>& kept = s.kept;
    kept.clear();
    for (auto it = a.chunks.begin(); it != a.chunks.end();) {
        if (it->second.used + kKeepFrames < s.frame) {
            a.liveVertices -= it->second.vertexCapacity;
            it = a.chunks.erase(it);
            continue;
        }
        if (it->second.used == s.frame) {
            inView += it->second.vertexCapacity;
        } else {
            kept.emplace_back(it->second.used, it->first);
        }
        ++it;
    }
    std::sort(kept.begin(), kept.end());
    for (const auto& [used, cell] : kept) {
        if (a.liveVertices <= inView + kKeptVertices) break;
        a.liveVertices -= a.chunks[cell].vertexCapacity;
        a.chunks.erase(cell);
    }
}

// The arena of `key` with a current part for every renderer in view: a chunk that lacks one
// is built again from every renderer of its cell. Parts of renderers out of view are not
// checked (they are not drawn), and are put right when they come into view. `rangeOf` gets
// each one's index run.
Arena& Chunks(State& s, const Camera& cam, const Key& key, Vec3 eye, Vec3 forward) {
    Arena& a = ArenaFor(s, key, cam.cullingMask);
    a.used = s.frame;
    if (a.checked == s.pass) return a;
    a.checked = s.pass;
    s.members.clear();
    for (const Item& item : s.items)
        if (item.key == key && !item.loose) s.members.push_back(&item);
    std::sort(s.members.begin(), s.members.end(), [](const Item* x, const Item* y) {
        return x->cell != y->cell ? x->cell < y->cell : x->order < y->order;
    });
    s.rangeOf.resize(s.items.size());
    // Twice: a chunk built may pack the arena, which moves the others' runs.
    for (const bool build : {true, false}) {
        for (size_t b = 0; b < s.members.size();) {
            size_t e = b;
            while (e < s.members.size() && s.members[e]->cell == s.members[b]->cell)
                ++e;
            const std::span<const Item* const> shown(s.members.data() + b, e - b);
            b = e;
            const int cell = shown[0]->cell;
            Chunk& c = a.chunks[cell];
            if (build) {
                c.used = s.frame;
                if (std::all_of(shown.begin(), shown.end(),
                                [&](const Item* item) { return Holds(c, *item); }))
                    continue;
                s.built.clear();
                for (const auto& run : s.cellRuns) {
                    if (run.cell != cell) continue;
                    for (size_t i = run.begin; i < run.end; ++i) {
                        const RenderIndex::Entry& entry = *s.candidates[i];
                        if (!MakeItem(s, entry, cam, false, s.built.emplace_back()) ||
                            !(s.built.back().key == key) || s.built.back().loose)
                            s.built.pop_back();
                    }
                }
                s.builtOf.clear();
                for (const Item& item : s.built)
                    s.builtOf.push_back(&item);
                Build(s, a, c, s.builtOf, key.blend, eye, forward);
                continue;
            }
            for (const Item* item : shown) {
                const ChunkPart* part = PartOf(c, item->renderer);  // there since the build
                s.rangeOf[static_cast<size_t>(item - s.items.data())] =
                    part ? part->indices : IndexRange{};
            }
        }
    }
    Trim(s, a);
    return a;
}

// The runs of `pieces` into `ranges`, joined where they touch; only those whose screen
// rectangle meets `within` when given. Returns the triangles they hold.
int Join(std::span<const Piece> pieces, std::vector<IndexRange>& ranges, const Rect* within,
         const Mat4* viewProjection = nullptr, const Rect* view = nullptr) {
    ranges.clear();
    int triangles = 0;
    for (const Piece& p : pieces) {
        if (within) {
            Vec2 lo, hi;
            if (ScreenRect(*viewProjection, *view, p.center, p.radius, lo, hi) &&
                (hi.x < within->x || lo.x > within->xMax() || hi.y < within->y ||
                 lo.y > within->yMax()))
                continue;
        }
        const IndexRange r = p.range;
        triangles += static_cast<int>(r.count / 3);
        if (!ranges.empty() && ranges.back().first + ranges.back().count == r.first) {
            ranges.back().count += r.count;
        } else {
            ranges.push_back(r);
        }
    }
    return triangles;
}

// The index runs of `shown` (all checked by Chunks), joined where they touch: in the given
// order, else in the arena's. Returns the triangles they hold.
int Runs(State& s, std::span<const Item* const> shown, bool inOrder) {
    // Each renderer's run is kept with its sphere too, for a frame drawn only in part.
    const size_t first = s.pieces.size();
    for (const Item* item : shown)
        s.pieces.push_back(
            {s.rangeOf[static_cast<size_t>(item - s.items.data())], item->center, item->radius});
    const auto pieces = s.pieces.begin() + static_cast<std::ptrdiff_t>(first);
    if (!inOrder)
        std::sort(pieces, s.pieces.end(),
                  [](const Piece& x, const Piece& y) { return x.range.first < y.range.first; });
    s.merged.push_back({s.record.size(), first, s.pieces.size(), s.viewProjection, s.view});
    return Join(std::span(s.pieces).subspan(first), s.ranges, nullptr);
}

SceneLight FindLight() {
    SceneLight light;
    // Only the first enabled light counts; with none, the defaults of SceneLight apply.
    if (EnabledList<Light>::items().empty()) return light;
    const Light* l = EnabledList<Light>::items().front();
    light.direction = l->sceneObject().forward();
    light.color = l->color;
    light.intensity = l->intensity;
    light.ambient = l->ambient;
    return light;
}

// `triangles`: those in view, when not all of the command's are.
void Issue(State& s, const DrawCommand& cmd, const SceneLight& light, int triangles = -1) {
    s.out->Draw(cmd, light);  // counted as the backend carries the frame out
    s.stats.triangles += triangles >= 0
                             ? triangles
                             : cmd.mesh->triangleCount() * static_cast<int>(cmd.instances.size());
    if (cmd.texture != WhiteTexture()) s.textures.insert(cmd.texture->id);
}

void DrawCamera(State& s, const Camera& cam, Int2 screen, const SceneLight& light) {
    const Texture* target = cam.targetTexture.get();
    const Int2 size = target ? Int2{target->width, target->height} : screen;
    if (size.x <= 0 || size.y <= 0) return;
    s.out->BeginTarget(target, size);
    const int vx = static_cast<int>(cam.viewport.x * static_cast<float>(size.x));
    const int vy = static_cast<int>(cam.viewport.y * static_cast<float>(size.y));
    const int vw = static_cast<int>(cam.viewport.width * static_cast<float>(size.x));
    const int vh = static_cast<int>(cam.viewport.height * static_cast<float>(size.y));
    if (vw <= 0 || vh <= 0) return;
    s.out->SetViewport(vx, vy, vw, vh);
    if (cam.clearFlags == Camera::Clear::SolidColor) {
        s.out->Clear(&cam.backgroundColor, true);
    } else if (cam.clearFlags == Camera::Clear::DepthOnly) {
        s.out->Clear(nullptr, true);
    }
    const Mat4 viewProjection = Renderer::ViewProjection(cam, {vw, vh});
    s.viewProjection = viewProjection;
    s.view = {static_cast<float>(vx), static_cast<float>(vy), static_cast<float>(vw),
              static_cast<float>(vh)};
    s.toScreen = target == nullptr;
    const Vec3 eye = cam.sceneObject().position();
    const Vec3 forward = cam.sceneObject().forward();

    const Frustum frustum(viewProjection);
    Visible(s, cam, frustum);

    // Opaque: one bucket per key and mesh, in the order they are first met, so equal
    // renderers share one instanced call; buckets of one key but different meshes are then
    // drawn as one merged mesh. Blended: far to near, neighbours of one key drawn as one
    // (merged when their meshes differ, which keeps their order inside the call).
    ++s.pass;
    s.bucketsUsed = 0;
    s.opaque.clear();
    s.blended.clear();
    Bucket* last = nullptr;
    for (const Item& item : s.items) {
        if (item.key.queue >= 2500) {
            s.blended.push_back({Vec3::Dot(item.center - eye, forward), &item});
            continue;
        }
        const Mesh* mesh = item.renderer->mesh.get();
        const auto fits = [&](const Bucket* b) {
            return b && b->mesh == mesh && b->key == item.key && b->loose == item.loose;
        };
        if (!fits(last)) {
            last = nullptr;
            for (Bucket* b : s.opaque)
                if (fits(b)) last = b;
            if (!last) {
                if (s.bucketsUsed == s.buckets.size()) s.buckets.emplace_back();
                last = &s.buckets[s.bucketsUsed++];
                *last = {item.key,
                         item.material,
                         mesh,
                         item.loose,
                         std::move(last->instances),
                         std::move(last->items)};
                last->instances.clear();
                last->items.clear();
                s.opaque.push_back(last);
            }
        }
        last->instances.push_back({*item.world, item.tint});
        last->items.push_back(&item);
    }
    // Queues and orders in turn; within one, equal keys next to each other, first met first.
    std::stable_sort(s.opaque.begin(), s.opaque.end(), [](const Bucket* a, const Bucket* b) {
        if (a->key.queue != b->key.queue) return a->key.queue < b->key.queue;
        return a->key.order < b->key.order;
    });
    for (size_t i = 0; i < s.opaque.size(); ++i) {
        const Key& key = s.opaque[i]->key;
        for (size_t j = i + 1; j < s.opaque.size() && s.opaque[j]->key.queue == key.queue &&
                               s.opaque[j]->key.order == key.order;
             ++j) {
            if (s.opaque[j]->key == key) {
                const auto at = s.opaque.begin() + static_cast<std::ptrdiff_t>(j);
                std::rotate(s.opaque.begin() + static_cast<std::ptrdiff_t>(i) + 1, at, at + 1);
                break;
            }
        }
    }
    std::stable_sort(s.blended.begin(), s.blended.end(), [](const Blended& a, const Blended& b) {
        if (a.item->key.queue != b.item->key.queue) return a.item->key.queue < b.item->key.queue;
        const int oa = a.item->key.order, ob = b.item->key.order;
        return oa != ob ? oa < ob : a.depth > b.depth;
    });

    const auto issue = [&](const Key& key, const Material& material, const Mesh& mesh,
                           std::span<const InstanceData> instances, int triangles = -1,
                           std::span<const IndexRange> ranges = {}) {
        DrawCommand cmd;
        cmd.mesh = &mesh;
        cmd.material = &material;
        cmd.shader = key.shader;
        cmd.texture = key.texture;
        cmd.instances = instances;
        cmd.ranges = ranges;
        cmd.viewProjection = viewProjection;
        cmd.blend = key.blend;
        cmd.depthWrite = !cmd.blend;
        cmd.colorInInstances = key.own == nullptr;
        Issue(s, cmd, light, triangles);
    };
    // Draws `shown` out of their chunks in one call: blended ones in the order given (far to
    // near), opaque ones in the arena's.
    const auto merge = [&](const Key& key, const Material& material,
                           std::span<const Item* const> shown) {
        const Arena& a = Chunks(s, cam, key, eye, forward);
        const int triangles = Runs(s, shown, key.blend);
        s.record.IgnoreEditsOf(a.mesh);  // they are in the frame's damage
        static const InstanceData kOnce[1] = {{}};
        issue(key, material, a.mesh, kOnce, triangles, s.ranges);
    };
    // A loose renderer's own call: its placement is left out of the frame's sum, and where
    // it was and is drawn joins the damage instead, so its moves redraw only around it.
    const auto issueLoose = [&](const Bucket& b) {
        for (const Item* item : b.items) {
            Motion& m = s.motion[item->renderer];
            if (m.shown && std::memcmp(&m.model, item->world, sizeof(Mat4)) == 0 &&
                std::memcmp(&m.tint, &item->tint, sizeof(Color)) == 0)
                continue;
            if (m.shown) {
                Damage(s, m.center, m.radius);
                m.changed = s.frame;
            }
            Damage(s, item->center, item->radius);
            m = {m.changed,    m.streak,   true,         true,
                 *item->world, item->tint, item->center, item->radius};
        }
        s.record.HashInstances(false);
        issue(b.key, *b.material, *b.mesh, b.instances);
        s.record.HashInstances(true);
    };
    for (size_t i = 0; i < s.opaque.size();) {
        const Bucket& first = *s.opaque[i];
        size_t j = i + 1;
        while (j < s.opaque.size() && s.opaque[j]->key == first.key)
            ++j;
        s.group.clear();
        const Bucket* only = nullptr;
        size_t kept = 0;
        for (size_t k = i; k < j; ++k) {
            const Bucket& b = *s.opaque[k];
            if (b.loose) {
                issueLoose(b);
                continue;
            }
            only = &b;
            ++kept;
            s.group.insert(s.group.end(), b.items.begin(), b.items.end());
        }
        if (kept == 1) {
            issue(only->key, *only->material, *only->mesh, only->instances);
        } else if (kept > 1) {
            merge(first.key, *first.material, s.group);
        }
        i = j;
    }
    for (size_t i = 0; i < s.blended.size();) {
        const Item& first = *s.blended[i].item;
        s.instances.clear();
        s.run.clear();
        bool oneMesh = true;
        size_t j = i;
        for (; j < s.blended.size(); ++j) {
            const Item& next = *s.blended[j].item;
            if (!(next.key == first.key)) break;
            oneMesh = oneMesh && next.renderer->mesh == first.renderer->mesh;
            s.run.push_back(&next);
            s.instances.push_back({*next.world, next.tint});
        }
        if (oneMesh) {
            issue(first.key, *first.material, *first.renderer->mesh, s.instances);
        } else {
            merge(first.key, *first.material, s.run);
        }
        i = j;
    }
}

void DrawOverlays(State& s, Int2 size, const SceneLight& light) {
    s.drawList.Clear();
    // A pass may add or remove passes: each step looks the next one up in the list as it
    // is now, so a pass removed during the frame draws nothing and one added runs at once.
    // The list stays in token order.
    for (int done = 0;;) {
        const auto next =
            std::upper_bound(s.overlays.begin(), s.overlays.end(), done,
                             [](int token, const Overlay& o) { return token < o.token; });
        if (next == s.overlays.end()) break;
        done = next->token;
        const auto pass = next->pass;  // a copy: the pass may remove itself
        pass(s.drawList);
    }
    s.drawList.Finish();
    if (s.drawList.batchCount() == 0) return;
    s.out->BeginTarget(nullptr, size);
    s.out->SetViewport(0, 0, size.x, size.y);
    const Mat4 projection =
        Mat4::Orthographic(0, static_cast<float>(size.x), 0, static_cast<float>(size.y), -1, 1);
    static const InstanceData kOnce[1] = {{}};
    for (int i = 0; i < s.drawList.batchCount(); ++i) {
        DrawList2D::Batch& b = s.drawList.batch(i);
        b.mesh.MarkChanged();
        s.out->SetScissor(b.clipped ? &b.clip : nullptr);
        DrawCommand cmd;
        cmd.mesh = &b.mesh;
        cmd.shader = ShaderKind::Ui;
        cmd.texture = b.texture ? b.texture.get() : WhiteTexture();
        cmd.instances = kOnce;
        cmd.viewProjection = projection;
        cmd.blend = true;
        cmd.depthTest = false;
        cmd.depthWrite = false;
        Issue(s, cmd, light);
    }
    s.out->SetScissor(nullptr);
}

}  // namespace

bool DrawsAnything(const DrawCommand& c) {
    if (!c.mesh || c.mesh->indices.empty() || c.instances.empty()) return false;
    return c.ranges.empty() ||
           std::any_of(c.ranges.begin(), c.ranges.end(), [](IndexRange r) { return r.count > 0; });
}

// Names must match exactly. `out` is written only on success, which ShaderOf relies on.
bool ShaderFromName(std::string_view name, ShaderKind& out) {
    struct Named {
        std::string_view name;
        ShaderKind kind;
    };
    static constexpr Named kNames[] = {
        {"Unlit/Color", ShaderKind::UnlitColor},
        {"Unlit/Texture", ShaderKind::UnlitTexture},
        {"Building_Unlitv1.2", ShaderKind::Building},
        {"Unlit/ClearColor", ShaderKind::ClearColor},
        {"Lit/Simple", ShaderKind::Lit},
        {"UI/Default", ShaderKind::Ui},
    };
    for (const Named& n : kNames) {
        if (n.name == name) {
            out = n.kind;
            return true;
        }
    }
    return false;
}

// Must agree with the table in ShaderFromName, as the two are kept separately.
std::string_view ShaderName(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::UnlitColor:
            return "Unlit/Color";
        case ShaderKind::UnlitTexture:
            return "Unlit/Texture";
        case ShaderKind::Building:
            return "Building_Unlitv1.2";
        case ShaderKind::ClearColor:
            return "Unlit/ClearColor";
        case ShaderKind::Lit:
            return "Lit/Simple";
        case ShaderKind::Ui:
            return "UI/Default";
    }
    return "Unlit/Color";
}

void Renderer::SetBackend(std::unique_ptr<RenderBackend> backend) {
    S().backend = std::move(backend);
}

RenderBackend* Renderer::backend() {
    return S().backend.get();
}

Mat4 Renderer::ViewProjection(const Camera& cam, Int2 size) {
    const float aspect = size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1;
    Mat4 projection;
    if (cam.orthographic) {
        // Half the visible height: 5 in a 1600 x 800 view shows 10 units up and 20 across.
        const float h = cam.orthographicSize;
        projection =
            Mat4::Orthographic(-h * aspect, h * aspect, -h, h, cam.nearClipPlane, cam.farClipPlane);
    } else {
        projection =
            Mat4::Perspective(cam.fieldOfView, aspect, cam.nearClipPlane, cam.farClipPlane);
    }
    // The scene looks along +z; GL's view space along -z.
    Mat4 flip;
    flip.m[10] = -1;
    const SceneObject& o = cam.sceneObject();
    // Takes a scale of one instead of the object's own, so a scaled camera object does not distort
    // the view.
    const Mat4 cameraToWorld = Mat4::TRS(o.position(), o.rotation(), Vec3::One());
    return projection * flip * cameraToWorld.Inverse();
}

void Renderer::RenderFrame(Int2 size) {
    Render(size, true);
}

bool Renderer::RenderFrameIfChanged(Int2 size) {
    return Render(size, false);
}

bool Renderer::Render(Int2 size, bool always) {
    State& s = S();
    if (!s.backend) return false;
    const auto start = std::chrono::steady_clock::now();
    const RenderStats kept = s.stats;
    s.stats = {};
    s.textures.clear();
    s.cameras.clear();
    s.keys.clear();
    ++s.frame;
    std::erase_if(s.arenas, [&](const auto& a) { return a->used + kKeepFrames < s.frame; });
    s.record.Begin();
    s.record.Mix(s.blits);
    s.damaged = s.damageAll = false;
    s.pieces.clear();
    s.merged.clear();
    s.damageMin = {1, 1};
    s.damageMax = {0, 0};  // empty
    s.out = &s.record;
    Collect(s);
    std::stable_sort(s.cameras.begin(), s.cameras.end(), [](const Camera* a, const Camera* b) {
        if ((a->targetTexture != nullptr) != (b->targetTexture != nullptr))
            return a->targetTexture != nullptr;
        return a->depth < b->depth;
    });
    const SceneLight light = FindLight();
    s.out->BeginTarget(nullptr, size);
    s.out->SetViewport(0, 0, size.x, size.y);
    const Color black = Color::Black();
    s.out->Clear(&black, true);
    for (const Camera* cam : s.cameras)
        DrawCamera(s, *cam, size, light);
    s.record.HashMeshContents(true);
    DrawOverlays(s, size, light);
    AgeMotion(s);
    const bool same = s.drawnOnce && s.record.hash() == s.lastHash;
    if (same && !always && !s.damaged) {
        s.stats = kept;  // the picture on the target is still that frame's
        return false;
    }
    // A frame that differs from the one on the screen only where chunks were rebuilt in
    // place is drawn there alone: what lies outside is that frame's already.
    const float x0 = std::floor(std::max(s.damageMin.x, 0.0f));
    const float y0 = std::floor(std::max(s.damageMin.y, 0.0f));
    const Rect damage{x0, y0, std::ceil(std::min(s.damageMax.x, static_cast<float>(size.x))) - x0,
                      std::ceil(std::min(s.damageMax.y, static_cast<float>(size.y))) - y0};
    const bool partial = same && !always && !s.damageAll && s.cameras.size() == 1;
    if (partial && (damage.width <= 0 || damage.height <= 0)) {
        s.stats = kept;  // all of it off the screen
        return false;
    }
    if (partial) {
        for (const auto& m : s.merged) {
            Join(std::span(s.pieces).subspan(m.first, m.end - m.first), s.ranges, &damage,
                 &m.viewProjection, &m.view);
            if (s.ranges.empty()) s.ranges.push_back({});  // none, not all of them
            s.record.SetRanges(m.op, s.ranges);
        }
    }
    s.stats.drawCalls = s.record.Replay(*s.backend, partial ? &damage : nullptr);
    s.lastHash = s.record.hash();
    s.drawnOnce = true;
    s.stats.textures = static_cast<int>(s.textures.size());
    s.stats.cpuMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return true;
}

const RenderStats& Renderer::lastFrame() {
    return S().stats;
}

bool Renderer::Screenshot(const std::string& file, Int2 size, std::string& error) {
    State& s = S();
    if (!s.backend) {
        error = "no renderer is running";
        return false;
    }
    // Draws a new frame, so overlay passes run once more and lastFrame() changes.
    RenderFrame(size);
    std::vector<uint8_t> pixels;
    if (!s.backend->ReadScreen(size, pixels)) {
        error = "the " + std::string(s.backend->name()) + " renderer keeps no pixels";
        return false;
    }
    if (!Textures::WritePng(file, size.x, size.y, pixels)) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

void Renderer::Blit(const Texture* source, const Texture& target, const Material& material) {
    State& s = S();
    if (!s.backend || !target.renderTarget) return;
    static const std::shared_ptr<Mesh> quad = [] {
        auto m = Meshes::Quad();
        for (Vertex& v : m->vertices)
            v.position = v.position * 2;  // -1..1: the whole target in clip space
        m->MarkChanged();
        return m;
    }();
    static const InstanceData kOnce[1] = {{}};
    s.backend->BeginTarget(&target, {target.width, target.height});
    s.backend->SetViewport(0, 0, target.width, target.height);
    DrawCommand cmd;
    cmd.mesh = quad.get();
    cmd.material = &material;
    cmd.shader = ShaderOf(material);
    cmd.texture = source ? source : TextureOf(material);
    cmd.instances = kOnce;
    cmd.depthTest = false;
    cmd.depthWrite = false;
    s.backend->Draw(cmd, SceneLight{});
    ++s.blits;
}

int Renderer::AddOverlay(std::function<void(DrawList2D&)> pass) {
    S().overlays.push_back({S().nextToken, std::move(pass)});
    return S().nextToken++;
}

void Renderer::RemoveOverlay(int token) {
    std::erase_if(S().overlays, [token](const Overlay& o) { return o.token == token; });
}

void Renderer::Reset() {
    State& s = S();
    s.backend.reset();
    s.stats = {};
    s.overlays.clear();
    s.drawList.Clear();
    s.unknownShaders.clear();
    s.arenas.clear();
    s.motion.clear();
    s.drawnOnce = false;
}

}  // namespace engine
