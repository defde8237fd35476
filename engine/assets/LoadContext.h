#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

/// State of reading one scene or template file: where errors point, the file's top level
/// (for references by path) and the references to set once every object exists.
class LoadContext {
public:
    explicit LoadContext(std::string file) : m_file(std::move(file)) {}

    const std::string& file() const { return m_file; }
    /// Logs "FILE: message" as an error and counts it.
    void Error(std::string_view message);
    void Warning(std::string_view message);
    int errors() const { return m_errors; }

    /// The file's top level: a template's root, or a scene's roots.
    void SetTopLevel(std::vector<SceneObject*> roots, bool singleRoot);
    /// An object by path from the file's top level. For a template the path is below its
    /// root ("" is the root); for a scene it starts with a root's name.
    SceneObject* Resolve(std::string_view path) const;

    /// Runs after every object of the file exists.
    void Later(std::function<void()> fixup) { m_fixups.push_back(std::move(fixup)); }
    void RunFixups();

private:
    std::string m_file;
    int m_errors = 0;
    std::vector<SceneObject*> m_roots;
    bool m_singleRoot = false;
    std::vector<std::function<void()>> m_fixups;
};

}  // namespace engine
