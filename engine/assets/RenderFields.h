#pragma once

#include <memory>

#include "engine/assets/FieldIO.h"
#include "engine/render/Mesh.h"

namespace engine {

/// A mesh by resource path ("builtin/Cube", "Meshes/Rock").
template <>
struct FieldIO<std::shared_ptr<const Mesh>> {
    static constexpr std::string_view kType = "mesh";
    static bool Read(const json::Node& n, std::shared_ptr<const Mesh>& out, LoadContext&) {
        std::string path;
        if (!ReadValue(n, path)) return false;
        out = Meshes::Load(path);  // logs when missing; the field stays null
        return true;
    }
};

}  // namespace engine
