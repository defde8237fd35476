#pragma once

#include <memory>
#include <string>

#include "engine/assets/FieldIO.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"

// Field types of the renderer's resources. They live here, not in engine/assets, so that
// the renderer depends on the asset layer and never the other way round.

namespace engine {

template <>
struct FieldIO<std::shared_ptr<const Material>> {
    static std::string Type() { return "material"; }
    static bool Read(const json::Node& n, std::shared_ptr<const Material>& out, LoadContext&) {
        std::string_view path;
        if (!ReadValue(n, path)) return false;
        out = Materials::Load(path);  // logs when missing; the field stays null
        return true;
    }
    static void Write(FieldWriter& w, const std::shared_ptr<const Material>& v) {
        v ? w.String(v->path) : w.Null();
    }
};

template <>
struct FieldIO<std::shared_ptr<const Sprite>> {
    static std::string Type() { return "sprite"; }
    static bool Read(const json::Node& n, std::shared_ptr<const Sprite>& out, LoadContext&) {
        std::string_view path;
        if (!ReadValue(n, path)) return false;
        out = Sprites::Load(path);
        return true;
    }
    static void Write(FieldWriter& w, const std::shared_ptr<const Sprite>& v) {
        v ? w.String(v->path) : w.Null();
    }
};

/// A built-in shape ("#Hex") or a mesh file of the package.
template <>
struct FieldIO<std::shared_ptr<const Mesh>> {
    static std::string Type() { return "mesh"; }
    static bool Read(const json::Node& n, std::shared_ptr<const Mesh>& out, LoadContext&) {
        std::string_view path;
        if (!ReadValue(n, path)) return false;
        out = Meshes::Load(path);  // logs when missing; nothing is drawn
        return true;
    }
    static void Write(FieldWriter& w, const std::shared_ptr<const Mesh>& v) {
        v ? w.String(v->name) : w.Null();
    }
};

/// A renderer's mesh: the same as a mesh field.
template <>
struct FieldIO<RendererMesh> {
    static std::string Type() { return "mesh"; }
    static bool Read(const json::Node& n, RendererMesh& out, LoadContext& ctx) {
        std::shared_ptr<const Mesh> mesh;
        if (!FieldIO<std::shared_ptr<const Mesh>>::Read(n, mesh, ctx)) return false;
        out = std::move(mesh);
        return true;
    }
    static void Write(FieldWriter& w, const RendererMesh& v) {
        FieldIO<std::shared_ptr<const Mesh>>::Write(w, v.shared());
    }
};

}  // namespace engine
