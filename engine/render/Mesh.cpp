/*
 * Builds triangle meshes from package JSON, from arrays given at run time or from built-in shapes,
 * and tracks what changed in them since the last upload. A full change raises the revision and
 * drops the pending ranges, while a partial edit only records ranges, which are handed over once
 * and then forgotten. Bounds are worked out again on a full change, and a global counter moves
 * when a mesh in use by renderers gets a different box. Loaded meshes are cached by path and
 * shared read-only.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <cmath>
#include <map>

#include "engine/assets/Package.h"
#include "engine/assets/PackageSettings.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/json/Parser.h"

namespace engine {
namespace {

// Atomic, so meshes made on different threads still get different ids; counting starts at 1, so a
// new mesh does not get 0.
std::atomic<uint64_t> g_nextMeshId{1};

// Forgotten by a process reset.
struct MeshCache {
    // A null entry stands for a package file that failed to load.
    std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> cache;
};

std::map<std::string, std::shared_ptr<const Mesh>, std::less<>>& Cache() {
    return EngineContext::Part<MeshCache>(ResetStage::Services, PartLife::UntilReset).cache;
}

// Flat-shaded polygon fan: every face gets its own vertices so edges stay crisp.
void AddFace(Mesh& m, const std::vector<Vec3>& corners, Vec3 normal, const std::vector<Vec2>& uvs) {
    // The corners must form a convex outline, since the fan spans from the first one. Four corners
    // added at base 8 give the triangles 8, 9, 10 and 8, 10, 11. Corners without a uv get a
    // default one.
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (size_t i = 0; i < corners.size(); ++i)
        m.vertices.push_back(
            {corners[i], normal, i < uvs.size() ? uvs[i] : Vec2{}, Color::White()});
    for (uint32_t i = 1; i + 1 < corners.size(); ++i) {
        m.indices.push_back(base);
        m.indices.push_back(base + i);
        m.indices.push_back(base + i + 1);
    }
}

// Side wall of a prism with `n` corners on a circle, optionally narrowing to a tip.
std::shared_ptr<Mesh> Revolve(const std::string& name, int n, float radius, float height,
                              float angle0, bool cone, bool flatSides) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    std::vector<Vec3> ring;
    for (int i = 0; i < n; ++i) {
        // With n = 6 and angle0 = 90 degrees the corners lie at 90, 150, 210 and so on, the first
        // at +z.
        const float a = angle0 + 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        ring.push_back({radius * std::cos(a), 0, radius * std::sin(a)});
    }
    // Counter-clockwise seen from above: the top face's normal points up.
    std::vector<Vec3> top, bottom;
    std::vector<Vec2> topUv, bottomUv;
    // Rising angles turn from +x towards +z, which faces down, so the bottom takes the ring as it
    // is and the top takes it backwards.
    for (int i = n - 1; i >= 0; --i) {
        top.push_back(ring[size_t(i)] + Vec3{0, height, 0});
        // Maps -radius..radius to 0..1, so the cap shows the circle that fits the texture: x =
        // -radius gives u = 0, the centre 0.5.
        topUv.push_back(
            {0.5f + ring[size_t(i)].x / (2 * radius), 0.5f + ring[size_t(i)].z / (2 * radius)});
    }
    for (int i = 0; i < n; ++i) {
        bottom.push_back(ring[size_t(i)]);
        bottomUv.push_back(
            {0.5f + ring[size_t(i)].x / (2 * radius), 0.5f - ring[size_t(i)].z / (2 * radius)});
    }
    if (!cone) AddFace(*m, top, {0, 1, 0}, topUv);
    AddFace(*m, bottom, {0, -1, 0}, bottomUv);
    for (int i = 0; i < n; ++i) {
        const Vec3 a = ring[size_t(i)];
        // The modulo closes the ring, but u1 below does not wrap: with n = 6 the last wall joins
        // corner 5 to corner 0 and runs from u = 5/6 to 1, not back to 0.
        const Vec3 b = ring[size_t((i + 1) % n)];
        const float u0 = static_cast<float>(i) / static_cast<float>(n);
        const float u1 = static_cast<float>(i + 1) / static_cast<float>(n);
        if (cone) {
            const Vec3 tip{0, height, 0};
            // The cross product follows the corner order a, tip, b, so the normal points outward
            // and the winding agrees with it.
            const Vec3 normal = Vec3::Cross(tip - a, b - a).Normalized();
            AddFace(*m, {a, tip, b}, normal, {{u0, 0}, {(u0 + u1) / 2, 1}, {u1, 0}});
            continue;
        }
        const Vec3 up{0, height, 0};
        if (flatSides) {
            // The middle of an edge, seen from the axis, lies straight out from the wall, so its
            // direction is the wall's normal.
            const Vec3 normal = ((a + b) * 0.5f).Normalized();
            AddFace(*m, {a, a + up, b + up, b}, normal, {{u0, 0}, {u0, 1}, {u1, 1}, {u1, 0}});
        } else {
            // Smooth sides: the normals of the two edges follow the circle.
            const auto base = static_cast<uint32_t>(m->vertices.size());
            // The ring lies at y = 0 around the axis, so a corner's normalized position is its
            // outward normal. Neighbouring walls repeat the corner with the same normal, which
            // hides the edge while each wall keeps its own u.
            m->vertices.push_back({a, a.Normalized(), {u0, 0}, Color::White()});
            m->vertices.push_back({a + up, a.Normalized(), {u0, 1}, Color::White()});
            m->vertices.push_back({b + up, b.Normalized(), {u1, 1}, Color::White()});
            m->vertices.push_back({b, b.Normalized(), {u1, 0}, Color::White()});
            for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
                m->indices.push_back(base + k);
        }
    }
    m->RecalculateBounds();
    return m;
}

// A missing key succeeds and leaves `out` empty; the caller decides which arrays it needs. On
// failure `out` may already hold the items before the bad one.
bool ReadFloats(const json::Node* node, std::vector<float>& out) {
    if (!node) return true;
    if (!node->IsArray()) return false;
    // The comparison below is negated on purpose: NaN fails every comparison, so `> 1e30` would
    // let it through.
    for (const json::NodePtr& item : node->AsArray()) {
        // NaN and infinities would reach the bounds, the normals and culling.
        if (!item->IsNumber() || !(std::fabs(item->AsNumber()) <= 1e30)) return false;
        out.push_back(static_cast<float>(item->AsNumber()));
    }
    return true;
}

}  // namespace

Mesh::Mesh() : id(g_nextMeshId++) {}

// For edits that can touch anything, including the number of vertices. MarkVerticesChanged and
// MarkIndicesChanged leave the revision and the bounds alone, so a caller that moves vertices out
// of the box through them has to call RecalculateBounds itself.
void Mesh::MarkChanged() {
    ++revision;
    m_changed.clear();  // the whole mesh goes up again
    m_changedIndices.clear();
    RecalculateBounds();
}

namespace {
std::atomic<uint64_t> g_boundsEpoch{0};
}  // namespace

// Callers can compare the value with one they kept to learn that some box has changed, but not
// which. Relaxed order is enough for a bare counter; it does not publish the mesh's data to other
// threads.
uint64_t Mesh::BoundsEpoch() {
    return g_boundsEpoch.load(std::memory_order_relaxed);
}

namespace {

// Adds [first, first + count) to `ranges`, joined with the last one when they touch.
void AddRange(std::vector<std::pair<uint32_t, uint32_t>>& ranges, uint32_t first, uint32_t count) {
    // Past this many separate ranges one upload of their span is cheaper than the calls.
    constexpr size_t kMaxRanges = 64;
    if (count == 0) return;
    // Ranges are stored as first and end, with the end left out. After [10, 20), adding 5 items at
    // 20 gives [10, 25). Only the last range is compared, so earlier ones may overlap a new one.
    const uint32_t end = first + count;
    if (!ranges.empty()) {
        auto& last = ranges.back();
        if (first <= last.second && end >= last.first) {
            last = {std::min(last.first, first), std::max(last.second, end)};
            return;
        }
    }
    ranges.emplace_back(first, end);
    // The 65th separate range folds all of them into one from the lowest first to the highest end.
    // That also covers untouched items in between, which costs upload size but loses no change.
    if (ranges.size() > kMaxRanges) {
        std::pair<uint32_t, uint32_t> span = ranges.front();
        for (const auto& r : ranges)
            span = {std::min(span.first, r.first), std::max(span.second, r.second)};
        ranges.assign(1, span);
    }
}

}  // namespace

void Mesh::MarkVerticesChanged(uint32_t first, uint32_t count) {
    AddRange(m_changed, first, count);
}

void Mesh::MarkIndicesChanged(uint32_t first, uint32_t count) {
    AddRange(m_changedIndices, first, count);
}

// Swapping empties the mesh's list, so each change is handed out once and a second taker gets
// nothing. It works on a const mesh because the pending lists are not part of its visible content.
std::vector<std::pair<uint32_t, uint32_t>> Mesh::TakeChangedVertices() const {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    out.swap(m_changed);
    return out;
}

std::vector<std::pair<uint32_t, uint32_t>> Mesh::TakeChangedIndices() const {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    out.swap(m_changedIndices);
    return out;
}

void Mesh::RecalculateBounds() {
    const Vec3 oldMin = boundsMin, oldMax = boundsMax;
    if (vertices.empty()) {
        boundsMin = boundsMax = Vec3::Zero();
    } else {
        // Starting from a real vertex and not from zero keeps the origin out of the box: a single
        // vertex at (5, 5, 5) gives 5 for both corners.
        boundsMin = boundsMax = vertices[0].position;
        for (const Vertex& v : vertices) {
            boundsMin = {std::min(boundsMin.x, v.position.x), std::min(boundsMin.y, v.position.y),
                         std::min(boundsMin.z, v.position.z)};
            boundsMax = {std::max(boundsMax.x, v.position.x), std::max(boundsMax.y, v.position.y),
                         std::max(boundsMax.z, v.position.z)};
        }
    }
    // Only what renderers hold counts: the UI's batch meshes change every frame.
    const bool moved = oldMin.x != boundsMin.x || oldMin.y != boundsMin.y ||
                       oldMin.z != boundsMin.z || oldMax.x != boundsMax.x ||
                       oldMax.y != boundsMax.y || oldMax.z != boundsMax.z;
    if (moved && rendererUses.load(std::memory_order_relaxed) > 0)
        g_boundsEpoch.fetch_add(1, std::memory_order_relaxed);
}

// Every index must name a vertex; nothing is checked here, so SetArrays and Parse sort out bad
// ones first. Vertices shared between triangles get a blended, smooth normal.
void Mesh::RecalculateNormals() {
    std::vector<Vec3> sums(vertices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec3 a = vertices[indices[i]].position;
        const Vec3 b = vertices[indices[i + 1]].position;
        const Vec3 c = vertices[indices[i + 2]].position;
        // Left unnormalized: its length is twice the triangle's area, so large triangles weigh
        // more in the sum and those without area add nothing.
        const Vec3 n = Vec3::Cross(b - a, c - a);
        for (size_t k = 0; k < 3; ++k)
            sums[indices[i + k]] += n;
    }
    // A vertex in no triangle, or one whose normals cancel out, has no direction to normalize and
    // gets straight up.
    for (size_t i = 0; i < vertices.size(); ++i)
        vertices[i].normal = sums[i].Length() > 0 ? sums[i].Normalized() : Vec3{0, 1, 0};
}

void Mesh::SetArrays(const std::vector<Vec3>& positions, const std::vector<int>& triangles,
                     const std::vector<Vec2>& uvs) {
    // Replaces every vertex, so colours and other earlier values go back to their defaults;
    // positions beyond the end of `uvs` keep the default uv.
    vertices.assign(positions.size(), Vertex{});
    for (size_t i = 0; i < positions.size(); ++i) {
        vertices[i].position = positions[i];
        if (i < uvs.size()) vertices[i].uv = uvs[i];
    }
    indices.clear();
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        bool inRange = true;
        for (size_t k = 0; k < 3; ++k)
            inRange = inRange && triangles[i + k] >= 0 &&
                      static_cast<size_t>(triangles[i + k]) < positions.size();
        if (!inRange) continue;  // a bad triangle is dropped, the rest still draws
        for (size_t k = 0; k < 3; ++k)
            indices.push_back(static_cast<uint32_t>(triangles[i + k]));
    }
    // Runs after the filter above, since it reads positions through the indices without a check.
    RecalculateNormals();
    MarkChanged();
}

std::shared_ptr<Mesh> Meshes::Parse(std::string_view text, const std::string& where) {
    json::Parser parser;
    const json::NodePtr root = parser.Load(std::string(text));
    if (!root || !root->IsTable()) {
        Log::Error(where + ": not a JSON object");
        return nullptr;
    }
    // Refused before a number is read: a mesh past the limit costs a frame its time.
    const size_t limit = static_cast<size_t>(PackageSettings::mediaLimits().meshTriangles);
    const json::Node* list = root->Find("triangles");
    // Counts whole triangles in the parsed list: 3000 entries are 1000 triangles. Exactly the
    // limit still passes, and a missing or wrong list counts as 0 and is refused further down.
    if (const size_t n = list && list->IsArray() ? list->AsArray().size() / 3 : 0; n > limit) {
        Log::Error(where + ": \"triangles\" holds " + std::to_string(n) +
                   " triangles, more than the limit of " + std::to_string(limit));
        return nullptr;
    }
    std::vector<float> positions, normals, uvs, colors, triangles;
    const std::pair<const char*, std::vector<float>*> arrays[] = {{"positions", &positions},
                                                                  {"normals", &normals},
                                                                  {"uvs", &uvs},
                                                                  {"colors", &colors},
                                                                  {"triangles", &triangles}};
    for (const auto& [key, into] : arrays) {
        if (!ReadFloats(root->Find(key), *into)) {
            Log::Error(where + ": \"" + key + "\" must be an array of finite numbers");
            return nullptr;
        }
    }
    // Seven numbers would give a count of 2 with one left over, which the remainder check refuses.
    const size_t count = positions.size() / 3;
    if (count == 0 || positions.size() % 3 != 0) {
        Log::Error(where + ": \"positions\" must hold x, y, z for at least one vertex");
        return nullptr;
    }
    if ((!normals.empty() && normals.size() != count * 3) ||
        (!uvs.empty() && uvs.size() != count * 2) ||
        (!colors.empty() && colors.size() != count * 3 && colors.size() != count * 4)) {
        Log::Error(where + ": normals, uvs and colors must have one entry per vertex");
        return nullptr;
    }
    if (triangles.empty() || triangles.size() % 3 != 0) {
        Log::Error(where + ": \"triangles\" must hold three vertex indices per triangle");
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = where;
    mesh->vertices.resize(count);
    // The vertex count decides how colours are read: 12 numbers are r, g, b, a for 3 vertices but
    // r, g, b for 4. Without an alpha it is 1.
    const size_t colorStride = colors.size() == count * 4 ? 4 : 3;
    for (size_t i = 0; i < count; ++i) {
        Vertex& v = mesh->vertices[i];
        v.position = {positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]};
        if (!normals.empty()) v.normal = {normals[i * 3], normals[i * 3 + 1], normals[i * 3 + 2]};
        if (!uvs.empty()) v.uv = {uvs[i * 2], uvs[i * 2 + 1]};
        if (!colors.empty()) {
            const float* c = &colors[i * colorStride];
            v.color = {c[0], c[1], c[2], colorStride == 4 ? c[3] : 1.0f};
        }
    }
    for (float t : triangles) {
        // Indices were read as floats, so 2.5 has to be refused here, and the range is checked
        // before the cast, which is undefined for negative values. Unlike in SetArrays, one bad
        // index refuses the whole mesh.
        if (t < 0 || t >= static_cast<float>(count) || t != std::floor(t)) {
            Log::Error(where + ": triangle index " + std::to_string(t) + " is not a vertex");
            return nullptr;
        }
        mesh->indices.push_back(static_cast<uint32_t>(t));
    }
    // Has to wait for the indices, from which the normals are summed; normals given in the file
    // are kept as they are.
    if (normals.empty()) mesh->RecalculateNormals();
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<const Mesh> Meshes::Load(std::string_view path) {
    // A hit may be null: that path failed before and stays failed until the cache is dropped.
    if (auto it = Cache().find(path); it != Cache().end()) return it->second;
    std::shared_ptr<const Mesh> mesh;
    if (path == "#Hex") {
        mesh = HexPrism();
    } else if (path == "#Box") {
        mesh = Box();
    } else if (path == "#Cylinder") {
        mesh = Cylinder();
    } else if (path == "#Cone") {
        mesh = Cone();
    } else if (path == "#Quad") {
        mesh = Quad();
    } else if (!path.empty() && path[0] == '#') {
        Log::Error("mesh " + std::string(path) + ": no such built-in mesh");
        // Returns before the cache line at the end, so an unknown built-in is logged at each call.
        // The same goes for a missing package, so the path can still load once one is open.
        return nullptr;
    } else {
        const Package* package = Package::Current();
        if (!package) {
            Log::Error("mesh " + std::string(path) + ": no package is open");
            return nullptr;
        }
        static constexpr std::string_view kJson[] = {".json"};
        // A failure is kept too: a large broken file is read and logged once, not at every
        // copy of a template that names it.
        const auto text = package->LoadText(path, kJson);
        auto parsed = text ? Parse(*text, "mesh " + std::string(path)) : nullptr;
        // Parse named the mesh after its log prefix; the plain path replaces that.
        if (parsed) parsed->name = std::string(path);
        mesh = std::move(parsed);
    }
    Cache().emplace(std::string(path), mesh);
    return mesh;
}

// Also forgets failed paths, so a file that has been mended is read again. Meshes still held
// elsewhere stay alive.
void Meshes::Clear() {
    EngineContext::Drop<MeshCache>();
}

// `radius` reaches from the axis to a corner, not to a flat side, and the prism stands on y = 0.
std::shared_ptr<Mesh> Meshes::HexPrism(float radius, float height) {
    // Corners at 90 + 60k degrees put one at +z (north), as the map's cells have.
    return Revolve("#Hex", 6, radius, height, kPi / 2, false, true);
}

// One unit on each side, standing on y = 0 and centred in x and z. Each face lists its corners
// counter-clockwise seen from outside and has its own four, so the box holds 24 vertices and 36
// indices.
std::shared_ptr<Mesh> Meshes::Box() {
    auto m = std::make_shared<Mesh>();
    m->name = "#Box";
    const float h = 0.5f;
    const std::vector<Vec2> uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    AddFace(*m, {{-h, 1, -h}, {-h, 1, h}, {h, 1, h}, {h, 1, -h}}, {0, 1, 0}, uv);
    AddFace(*m, {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}}, {0, -1, 0}, uv);
    AddFace(*m, {{-h, 0, h}, {h, 0, h}, {h, 1, h}, {-h, 1, h}}, {0, 0, 1}, uv);
    AddFace(*m, {{h, 0, -h}, {-h, 0, -h}, {-h, 1, -h}, {h, 1, -h}}, {0, 0, -1}, uv);
    AddFace(*m, {{h, 0, h}, {h, 0, -h}, {h, 1, -h}, {h, 1, h}}, {1, 0, 0}, uv);
    AddFace(*m, {{-h, 0, -h}, {-h, 0, h}, {-h, 1, h}, {-h, 1, -h}}, {-1, 0, 0}, uv);
    m->RecalculateBounds();
    return m;
}

// Fewer than 3 segments would enclose no volume, so smaller values, zero and negatives included,
// count as 3.
std::shared_ptr<Mesh> Meshes::Cylinder(int segments) {
    return Revolve("#Cylinder", std::max(3, segments), 0.5f, 1, 0, false, false);
}

// The tip sits at y = 1 above a base of radius 0.5. Each side is a flat face with its own normal,
// so few segments show as facets.
std::shared_ptr<Mesh> Meshes::Cone(int segments) {
    return Revolve("#Cone", std::max(3, segments), 0.5f, 1, 0, true, false);
}

// Centred on the origin in the xy plane and facing +z, unlike the solids above, which stand on y =
// 0. Its bounds have no depth.
std::shared_ptr<Mesh> Meshes::Quad() {
    auto m = std::make_shared<Mesh>();
    m->name = "#Quad";
    AddFace(*m, {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}}, {0, 0, 1},
            {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    m->RecalculateBounds();
    return m;
}

}  // namespace engine
