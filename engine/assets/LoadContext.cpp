/*
 * Carries the state of one file's reading: it reports messages with their place, finds objects by
 * path and holds back work until the objects exist. Scopes push and pop the current place while
 * the reader descends, and `Later` stores that place with each fix-up. `SetTopLevel` must come
 * before fix-ups that resolve paths, since `Resolve` and `IsAmbiguous` start from those roots.
 */
#include "engine/assets/LoadContext.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void LoadContext::Error(std::string_view message) {
    // Counted even when quiet and without a sink, so `errors()` can be relied on to tell whether
    // reading failed.
    ++m_errors;
    if (!m_quiet) Log::Error(std::string(m_file) + ": " + std::string(message));
    if (m_sink) m_sink(true, m_where, message);
}

void LoadContext::Warning(std::string_view message) {
    if (!m_quiet) Log::Warning(std::string(m_file) + ": " + std::string(message));
    if (m_sink) m_sink(false, m_where, message);
}

// Whether to track is settled here: a null `m_ctx` tells the destructor that nothing was pushed,
// so push and pop stay paired even if the sink changes meanwhile.
LoadContext::Scope::Scope(LoadContext& ctx, std::string_view key) : m_ctx(&ctx) {
    if (m_ctx->m_sink)
        m_ctx->m_where.emplace_back(key);
    else
        m_ctx = nullptr;
}

LoadContext::Scope::Scope(LoadContext& ctx, std::size_t index) : m_ctx(&ctx) {
    if (m_ctx->m_sink)
        m_ctx->m_where.push_back(std::to_string(index));
    else
        m_ctx = nullptr;
}

LoadContext::Scope::~Scope() {
    if (m_ctx) m_ctx->m_where.pop_back();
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
    // In a scene "Board/Cell/Icon" picks the root "Board" and looks for "Cell/Icon" below it. The
    // first root of that name decides; a later namesake is not tried.
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (SceneObject* root : m_roots) {
        if (root->name() != rootName) continue;
        if (slash == std::string_view::npos) return root;
        return root->Find(path.substr(slash + 1));
    }
    return nullptr;
}

bool LoadContext::IsAmbiguous(std::string_view path) const {
    // Follows the path as Resolve does, counting the matches of each step.
    auto count = [](const auto& list, std::string_view name, SceneObject*& first) {
        int n = 0;
        first = nullptr;
        for (const auto& o : list)
            if (o->name() == name && n++ == 0) first = &*o;
        return n;
    };
    SceneObject* at = nullptr;
    if (m_singleRoot) {
        if (m_roots.empty() || path.empty() || path == ".") return false;
        at = m_roots[0];
    } else {
        const auto slash = path.find('/');
        if (count(m_roots, path.substr(0, slash), at) > 1) return true;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    // A step without a match leaves `at` null and ends the walk: a missing object is not
    // ambiguous.
    while (at && !path.empty()) {
        const auto slash = path.find('/');
        if (count(at->children(), path.substr(0, slash), at) > 1) return true;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return false;
}

void LoadContext::Later(std::function<void()> fixup) {
    // The scopes open now will have closed by the time the fix-up runs, so the place is copied.
    m_fixups.push_back({std::move(fixup), m_sink ? m_where : Where{}});
}

void LoadContext::RunFixups() {
    // Taken out first: a fix-up that calls `Later` adds to the emptied member, not to the list
    // being walked, and its work waits for the next `RunFixups`.
    auto fixups = std::move(m_fixups);
    m_fixups.clear();
    const Where saved = std::move(m_where);
    for (auto& f : fixups) {
        m_where = std::move(f.where);
        f.run();
    }
    m_where = saved;
}

}  // namespace engine
