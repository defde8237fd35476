/*
 * Works out a scene's short name and finds its roots by name.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/SceneObject.h"

namespace engine {

// Defined here because freeing m_roots needs the full SceneObject type.
Scene::~Scene() = default;

std::string Scene::name() const {
    const auto slash = m_path.rfind('/');
    return slash == std::string::npos ? m_path : m_path.substr(slash + 1);
}

SceneObject* Scene::FindRoot(const std::string& rootName) const {
    for (const auto& root : m_roots)
        if (root->name() == rootName) return root.get();
    return nullptr;
}

}  // namespace engine
