#include "engine/assets/LoadContext.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void LoadContext::Error(std::string_view message) {
    ++m_errors;
    Log::Error(m_file + ": " + std::string(message));
}

void LoadContext::Warning(std::string_view message) {
    Log::Warning(m_file + ": " + std::string(message));
}

void LoadContext::SetTopLevel(std::vector<SceneObject*> roots, bool singleRoot) {
    m_roots = std::move(roots);
    m_singleRoot = singleRoot;
}

SceneObject* LoadContext::Resolve(std::string_view path) const {
    if (m_singleRoot) {
        if (m_roots.empty()) return nullptr;
        if (path.empty() || path == ".") return m_roots[0];
        return m_roots[0]->Find(path);
    }
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (SceneObject* root : m_roots) {
        if (root->name() != rootName) continue;
        if (slash == std::string_view::npos) return root;
        return root->Find(path.substr(slash + 1));
    }
    return nullptr;
}

void LoadContext::RunFixups() {
    auto fixups = std::move(m_fixups);
    m_fixups.clear();
    for (auto& f : fixups)
        f();
}

}  // namespace engine
