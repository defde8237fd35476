#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

/// A loaded scene: an ordered list of root objects it owns.
class Scene {
public:
    explicit Scene(std::string path) : m_path(std::move(path)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The resource path it was loaded from ("Scenes/HexGame"); its name is the last part.
    const std::string& path() const { return m_path; }
    std::string name() const;
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return m_roots; }
    /// Root by name, active or not.
    SceneObject* FindRoot(const std::string& name) const;
    /// A scene kept when left is set aside, inactive, by a single load of another scene, and
    /// comes back as it was when a single load names its path again.
    bool keepWhenLeft() const { return m_keepWhenLeft; }
    void SetKeepWhenLeft(bool keep) { m_keepWhenLeft = keep; }

private:
    friend class SceneObject;
    friend class SceneManager;
    friend class ObjectLifecycle;
    std::string m_path;
    std::vector<std::unique_ptr<SceneObject>> m_roots;
    bool m_keepWhenLeft = false;
};

}  // namespace engine
