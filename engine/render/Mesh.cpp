#include "engine/render/Mesh.h"

#include <map>

#include "engine/assets/JsonValues.h"
#include "engine/assets/Package.h"
#include "engine/core/Log.h"
#include "engine/json/Parser.h"

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<const Mesh>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> cache;
    return cache;
}

std::shared_ptr<Mesh> Cube() {
    auto m = std::make_shared<Mesh>();
    for (int i = 0; i < 8; ++i)
        m->vertices.push_back(
            {(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    m->triangles = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                    2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return m;
}

std::shared_ptr<Mesh> Quad() {
    auto m = std::make_shared<Mesh>();
    m->vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
    m->uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    m->triangles = {0, 2, 1, 2, 3, 1};
    return m;
}

std::shared_ptr<Mesh> Hexagon() {
    auto m = std::make_shared<Mesh>();
    m->vertices.push_back({0, 0, 0});
    m->uv.push_back({0.5f, 0.5f});
    for (int k = 0; k < 6; ++k) {
        // Corner 0 at north (+z), counter-clockwise seen from above.
        const float a = (90.0f + 60.0f * static_cast<float>(k)) * kDeg2Rad;
        const Vec3 v{std::cos(a), 0, std::sin(a)};
        m->vertices.push_back(v);
        m->uv.push_back({0.5f + v.x * 0.5f, 0.5f + v.z * 0.5f});
    }
    for (int k = 0; k < 6; ++k)
        m->triangles.insert(m->triangles.end(), {0, 1 + (k + 1) % 6, 1 + k});
    return m;
}

}  // namespace

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    bounds = {vertices.front(), {}};
    for (const Vec3& v : vertices)
        bounds.Encapsulate(v);
}

std::string Mesh::Validate() const {
    if (triangles.size() % 3 != 0) return "the triangle list is not a multiple of 3 indices";
    for (int i : triangles)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size())
            return "triangle index " + std::to_string(i) + " is out of range";
    if (!uv.empty() && uv.size() != vertices.size()) return "\"uv\" must hold one pair per vertex";
    return {};
}

std::shared_ptr<const Mesh> Meshes::Load(std::string_view path) {
    if (auto it = Cache().find(path); it != Cache().end()) return it->second;
    std::shared_ptr<Mesh> mesh;
    const std::string where = "mesh " + std::string(path);
    if (path == "builtin/Cube") {
        mesh = Cube();
    } else if (path == "builtin/Quad") {
        mesh = Quad();
    } else if (path == "builtin/Hexagon") {
        mesh = Hexagon();
    } else {
        const Package* package = Package::Current();
        if (!package) {
            Log::Error(where + ": no package is open");
            return nullptr;
        }
        static constexpr std::string_view kJson[] = {".json"};
        const auto text = package->LoadText(path, kJson);
        if (!text) return nullptr;
        json::Parser parser;
        const json::NodePtr root = parser.Load(*text);
        mesh = std::make_shared<Mesh>();
        if (!root || !root->IsTable() || !ReadValue(*root->Get("vertices"), mesh->vertices) ||
            !ReadValue(*root->Get("triangles"), mesh->triangles) ||
            (root->Has("uv") && !ReadValue(*root->Get("uv"), mesh->uv))) {
            Log::Error(where + ": needs \"vertices\" [[x,y,z], ...] and \"triangles\" [i, ...]");
            return nullptr;
        }
        if (const std::string fault = mesh->Validate(); !fault.empty()) {
            Log::Error(where + ": " + fault);
            return nullptr;
        }
    }
    mesh->path = std::string(path);
    mesh->RecalculateBounds();
    Cache().emplace(std::string(path), mesh);
    return mesh;
}

void Meshes::Clear() {
    Cache().clear();
}

}  // namespace engine
