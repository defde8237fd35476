#pragma once

#include <string_view>

#include "engine/assets/TemplateRef.h"
#include "engine/core/Math.h"

namespace engine {

class SceneObject;

/// Templates of the package: JSON files holding one object (see ObjectReader), copied into
/// the scene. References inside a template are paths below its root.
class Templates {
public:
    /// A copy under `parent` (a root of the active scene when null), named like the
    /// template's root plus "(Clone)". Null, with an error line, when the path names no
    /// template or its file is not one.
    static SceneObject* Instantiate(std::string_view path, SceneObject* parent = nullptr);
    static SceneObject* Instantiate(const TemplateRef& ref, SceneObject* parent, Vec3 position);
    /// Parsed files are kept; Clear drops them (a new package).
    static void Clear();
};

/// Lets SceneManager load scenes from the current package's files:
///     {"objects": [ object, object, ... ]}
/// References in a scene file start with a root's name ("UIRoot/PanelRoot").
void InstallSceneFiles();

}  // namespace engine
