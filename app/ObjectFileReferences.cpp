#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ContentChecker.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/LoadContext.h"
#include "engine/assets/ObjectReader.h"
#include "engine/assets/Package.h"
#include "engine/core/Log.h"
#include "engine/json/Parser.h"
#include "engine/json/Table.h"
#include "engine/render/Camera.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneManager.h"
#include "game/frame/GameComponents.h"

namespace app {
namespace fs = std::filesystem;
using Kind = ContentChecker::RefKind;

namespace {

// 1-based line of a byte offset.
int LineAt(const std::string& text, size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(
                   std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

// The line of the first `"key"` at or after `from`, for pointing at a field.
int LineOfKey(const std::string& text, const std::string& key, size_t& from) {
    const size_t at = text.find("\"" + key + "\"", from);
    if (at == std::string::npos) return 0;
    from = at + 1;
    return LineAt(text, at);
}

class FileScan {
public:
    FileScan(ContentChecker& checker, std::string file, std::string text)
        : m_checker(checker), m_file(std::move(file)), m_text(std::move(text)) {}

    void Object(const engine::json::Node& object) {
        if (!object.IsTable()) return;
        if (const auto* components = object.Find("components"); components && components->IsArray())
            for (const auto& c : components->AsArray())
                Component(*c);
        if (const auto* children = object.Find("children"); children && children->IsArray())
            for (const auto& child : children->AsArray())
                Object(*child);
    }

private:
    void Component(const engine::json::Node& component) {
        std::string kindName;
        if (!component.IsTable() || !engine::ReadValue(*component.Get("kind"), kindName)) return;
        const engine::ComponentKind* kind = engine::ComponentRegistry::Find(kindName);
        const auto* fields = component.Find("fields");
        if (!kind || !fields || !fields->IsTable()) return;
        for (const auto& entry : fields->AsTable()) {
            const engine::FieldInfo* field = kind->FindField(entry.key);
            if (!field) continue;
            const int line = LineOfKey(m_text, entry.key, m_cursor);
            const std::string where = kindName + "." + entry.key;
            if (field->role == "gridEvents") {
                std::vector<int> ids;
                if (engine::ReadValue(*entry.value, ids))
                    for (int id : ids)
                        m_checker.Reference({Kind::GridEvent, id, 0, {}, m_file, line, where});
            } else if (field->type == "template" || field->type == "material" ||
                       field->type == "sprite" || field->type == "template list") {
                std::vector<std::string> paths;
                std::string one;
                if (engine::ReadValue(*entry.value, one))
                    paths.push_back(one);
                else
                    engine::ReadValue(*entry.value, paths);
                for (const auto& path : paths)
                    if (!path.empty())
                        m_checker.Reference({Kind::ResourcePath, 0, 0, path, m_file, line, where});
            }
        }
    }

    ContentChecker& m_checker;
    std::string m_file;
    std::string m_text;
    size_t m_cursor = 0;
};

// Reads the file as the game would, into a scene that is thrown away before any component
// wakes, and reports what the reader logs.
void TryRead(ContentChecker& checker, const std::string& file, const std::string& resource,
             const std::string& text, const engine::json::Node& root, bool scene) {
    const std::string prefix = resource + ": ";
    const int token = engine::Log::Subscribe([&](const engine::LogMessage& m) {
        std::string message = m.text;
        if (message.rfind(prefix, 0) == 0) message.erase(0, prefix.size());
        // The line of the name the message quotes, or else ends with (a field, kind, key
        // or path), when the file has it.
        std::string last = message.substr(message.find_last_of(' ') + 1);
        if (const size_t q = message.find('"'); q != std::string::npos) {
            const size_t end = message.find('"', q + 1);
            if (end != std::string::npos) last = message.substr(q + 1, end - q - 1);
        }
        std::erase(last, '"');
        size_t from = 0;
        const int line = last.empty() ? 0 : LineOfKey(text, last, from);
        checker.Report(file, line, m.level != engine::LogLevel::Warning, message);
    });
    engine::SceneManager::NewScene("check");
    engine::ObjectLifecycle::BeginBuild();
    engine::LoadContext ctx{resource};
    std::vector<engine::SceneObject*> roots;
    if (scene) {
        const auto* objects = root.Find("objects");
        if (!objects || !objects->IsArray()) {
            ctx.Error("a scene file needs an \"objects\" list");
        } else {
            for (const auto& o : objects->AsArray())
                if (auto* made = engine::ReadObject(*o, nullptr, ctx)) roots.push_back(made);
        }
        ctx.SetTopLevel(roots, false);
    } else if (root.Count() > 0) {
        if (auto* made = engine::ReadObject(root, nullptr, ctx)) roots.push_back(made);
        ctx.SetTopLevel(roots, true);
    }
    ctx.RunFixups();
    engine::Log::Unsubscribe(token);
    for (auto* r : roots)
        engine::DestroyImmediate(r);
    engine::ObjectLifecycle::EndBuild();
}

}  // namespace

void CollectObjectFileReferences(ContentChecker& checker) {
    const engine::Package* package = engine::Package::Current();
    if (!package) return;
    if (!engine::ComponentRegistry::Find("Camera")) engine::RegisterEngineComponents();
    if (!engine::ComponentRegistry::Find("HexGameStarter")) game::RegisterGameComponents();

    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(package->Root(), ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    engine::json::Parser parser;
    for (const fs::path& path : files) {
        const std::string file = fs::relative(path, package->Root(), ec).generic_string();
        if (file == "settings.json") continue;
        std::string resource = file.substr(0, file.size() - 5);
        const auto text = engine::ReadFileBytes(path);
        if (!text) {
            checker.Report(file, 0, true, "cannot be read");
            continue;
        }
        const engine::json::NodePtr root = parser.Load(*text);
        if (!root) {
            checker.Report(file, LineAt(*text, parser.ErrorOffset()), true,
                           std::string("not JSON: ") + parser.ErrorReason());
            continue;
        }
        if (!root->IsTable())
            continue;  // not an object file (graphs and timelines are checked elsewhere)
        const bool scene = root->Has("objects");
        const bool object = scene || root->Count() == 0 || root->Has("name") ||
                            root->Has("components") || root->Has("children");
        if (!object) continue;
        TryRead(checker, file, resource, *text, *root, scene);
        FileScan scan(checker, file, *text);
        if (scene) {
            for (const auto& o : root->Get("objects")->AsArray())
                scan.Object(*o);
        } else {
            scan.Object(*root);
        }
    }
    engine::SceneManager::NewScene("check");
}

}  // namespace app
