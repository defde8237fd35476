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
    /// The place in the file a message is about: the keys and list indexes (as text) from
    /// the top, such as {"objects", "0", "components", "1", "fields", "GridRoot"}.
    using Where = std::vector<std::string>;
    /// Receives every error and warning with its place (the checker turns places into lines).
    using Sink = std::function<void(bool error, const Where& where, std::string_view message)>;

    explicit LoadContext(std::string file) : m_owned(std::move(file)), m_file(m_owned) {}
    /// Names a file whose path outlives the context: no copy (a template read for every cell).
    struct Borrowed {};
    LoadContext(Borrowed, std::string_view file) : m_file(file) {}
    LoadContext(const LoadContext&) = delete;
    LoadContext& operator=(const LoadContext&) = delete;

    std::string_view file() const { return m_file; }
    /// Logs "FILE: message" as an error and counts it.
    void Error(std::string_view message);
    void Warning(std::string_view message);
    int errors() const { return m_errors; }

    /// Places are tracked only while a sink is set, so loads in the game pay nothing.
    void SetSink(Sink sink) { m_sink = std::move(sink); }
    /// Messages go to the sink only (a reader that logs them itself, with their lines).
    void SetQuiet(bool quiet) { m_quiet = quiet; }
    /// The place being read now (empty without a sink).
    const Where& where() const { return m_where; }
    /// While alive, the reader is inside `key` (or list item `index`) of the current place.
    class Scope {
    public:
        Scope(LoadContext& ctx, std::string_view key);
        Scope(LoadContext& ctx, std::size_t index);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LoadContext* m_ctx;
    };

    /// The file's top level: a template's root, or a scene's roots.
    void SetTopLevel(std::vector<SceneObject*> roots, bool singleRoot);
    /// An object by path from the file's top level. For a template the path is below its
    /// root ("" is the root); for a scene it starts with a root's name.
    SceneObject* Resolve(std::string_view path) const;
    /// True when some step of `path` matches more than one object of its parent (Resolve
    /// takes the first).
    bool IsAmbiguous(std::string_view path) const;

    /// Runs after every object of the file exists, at the place it was asked for.
    void Later(std::function<void()> fixup);
    void RunFixups();

private:
    struct Fixup {
        std::function<void()> run;
        Where where;
    };

    std::string m_owned;
    std::string_view m_file;  // m_owned, or the borrowed path
    int m_errors = 0;
    std::vector<SceneObject*> m_roots;
    bool m_singleRoot = false;
    std::vector<Fixup> m_fixups;
    Sink m_sink;
    Where m_where;
    bool m_quiet = false;
};

}  // namespace engine
