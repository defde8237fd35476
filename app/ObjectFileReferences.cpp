/*
 * Checks the package's scene and template JSON files and passes what it finds to a ContentChecker.
 * CollectObjectFileReferences drives it: for each object file, TryRead first builds the objects
 * with the engine's reader and forwards its messages, then FileScan walks the parsed JSON for the
 * references its fields hold. Resource paths and grid events are only handed over as references,
 * while unit templates, cut-scene bindings and jump markers are judged on the spot. Both passes
 * find line numbers by giving JsonLines a Where, the keys and list indices leading to a node, so
 * that path must match the node in hand at each lookup.
 */
#include <algorithm>
#include <exception>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/ContentChecker.h"
#include "app/JsonLines.h"
#include "app/PackageFiles.h"
#include "engine/app/EngineComponents.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/LoadContext.h"
#include "engine/assets/ObjectReader.h"
#include "engine/assets/Package.h"
#include "engine/assets/Templates.h"
#include "engine/core/Log.h"
#include "engine/json/Parser.h"
#include "engine/json/Table.h"
#include "engine/render/Camera.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/timeline/Director.h"
#include "game/fight/UnitTemplate.h"
#include "game/frame/GameComponents.h"

namespace app {
namespace fs = std::filesystem;
using Kind = ContentChecker::RefKind;

namespace {

using Where = engine::LoadContext::Where;

// The references that fields hold, each on the line of its field.
class FileScan {
public:
    // Keeps checker, lines and root by reference, so all three must outlive the scan.
    FileScan(ContentChecker& checker, std::string file, const JsonLines& lines,
             const engine::json::Node& root, bool scene)
        : m_checker(checker),
          m_file(std::move(file)),
          m_lines(lines),
          m_root(root),
          m_scene(scene) {}

    // On entry where must hold the path of this object, empty for a template's root, and it is the
    // same again on return. The root has depth 0; objects at kMaxObjectDepth or deeper are skipped
    // without a report, which bounds the recursion.
    void Object(const engine::json::Node& object, Where& where, int depth = 0) {
        if (!object.IsTable() || depth >= engine::kMaxObjectDepth) return;
        if (const auto* components = object.Find("components"); components && components->IsArray())
            ForEach(*components, "components", where,
                    [&](const engine::json::Node& c) { Component(c, where); });
        if (const auto* children = object.Find("children"); children && children->IsArray())
            ForEach(*children, "children", where,
                    [&](const engine::json::Node& child) { Object(child, where, depth + 1); });
    }

    // Calls each with where extended by key and the item's index, then takes both off again. The
    // third component of a scene's first object is visited with objects, 0, components, 2. The
    // index is counted for every item, so it stays true to the file even if each ignores some.
    template <class F>
    static void ForEach(const engine::json::Node& list, const char* key, Where& where, F&& each) {
        where.emplace_back(key);
        std::size_t i = 0;
        for (const auto& item : list.AsArray()) {
            where.push_back(std::to_string(i++));
            each(*item);
            where.pop_back();
        }
        where.pop_back();
    }

private:
    // Chooses a check for each field by its registered role first and by its type after that, so a
    // field with the role audioClips never reaches the type test. Unknown kinds and unknown fields
    // are passed over here without a report.
    void Component(const engine::json::Node& component, Where& where) {
        std::string kindName;
        if (!component.IsTable() || !component.Has("kind") ||
            !engine::ReadValue(*component.Get("kind"), kindName))
            return;
        const engine::ComponentKind* kind = engine::ComponentRegistry::Find(kindName);
        const auto* fields = component.Find("fields");
        if (!kind || !fields || !fields->IsTable()) return;
        for (const auto& entry : fields->AsTable()) {
            const engine::FieldInfo* field = kind->FindField(entry.key);
            if (!field) continue;
            where.insert(where.end(), {"fields", entry.key});
            // The path is extended just for this lookup and cut back at once, so none of the
            // branches below has to restore it. The tracks branch adds the two steps again because
            // it needs lines deeper down.
            const int line = m_lines.LineOf(where);
            where.resize(where.size() - 2);
            const std::string at = kindName + "." + entry.key;
            if (field->role == "unitTemplate") {
                CheckUnitTemplate(*entry.value, line, at);
            } else if (field->role == "audioClips") {
                std::vector<std::string> paths;
                if (engine::ReadValue(*entry.value, paths))
                    for (const auto& path : paths)
                        if (!path.empty())
                            m_checker.Reference({Kind::ResourcePath, 0, 0, path, m_file, line, at});
            } else if (kindName == "Director" && entry.key == "tracks" && entry.value->IsArray()) {
                where.insert(where.end(), {"fields", "tracks"});
                CheckTracks(*entry.value, where);
                where.resize(where.size() - 2);
            } else if (field->role == "gridEvents") {
                // Unlike paths, where empty ones are left out, every id in the list is handed
                // over, 0 included.
                std::vector<int> ids;
                if (engine::ReadValue(*entry.value, ids))
                    for (int id : ids)
                        m_checker.Reference({Kind::GridEvent, id, 0, {}, m_file, line, at});
            } else if (field->type == "template" || field->type == "material" ||
                       field->type == "sprite" || field->type == "template list" ||
                       field->type == "graph") {
                std::vector<std::string> paths;
                std::string one;
                // Tries a single path first and a list second, so one branch serves both the
                // "template" and the "template list" types.
                if (engine::ReadValue(*entry.value, one))
                    paths.push_back(one);
                else
                    engine::ReadValue(*entry.value, paths);
                for (const auto& path : paths)
                    if (!path.empty())
                        m_checker.Reference({Kind::ResourcePath, 0, 0, path, m_file, line, at});
                // These two fields get a second check on top of the reference above, which already
                // covers whether the path exists.
                if (kindName == "HexGameStarter" &&
                    (entry.key == "PrefabWashGrid" || entry.key == "PrefabClearGrid") &&
                    paths.size() == 1)
                    CheckCellAnimation(paths[0], line, at);
            }
        }
    }

    // A cell stays busy while its wash or clear animation plays: one whose player never
    // stops is ended by the game at its duration, which the author should know.
    void CheckCellAnimation(const std::string& path, int line, const std::string& at) {
        const engine::Package* package = engine::Package::Current();
        constexpr std::string_view kJson[] = {".json"};
        if (!package || package->Find(path, kJson).fault != engine::Package::Fault::None)
            return;  // the path's own check reports it
        // Declared before the copy is made, so the scope is still open when the copy is destroyed
        // at the end of the function.
        engine::ObjectLifecycle::BuildScope build;
        engine::SceneObject* copy = engine::Templates::Instantiate(path, nullptr);
        if (!copy) return;
        const auto* d = copy->GetComponentInChildren<engine::Director>(true);
        // Only the one Director returned by the search is judged. A template without one, or with
        // wrapMode None, gives no message.
        if (d && d->wrapMode != engine::Director::WrapMode::None) {
            // A stream prints 1.5 as "1.5", where std::to_string would give "1.500000".
            std::ostringstream duration;
            duration << d->duration;
            m_checker.Report(
                m_file, line, false,
                at + ": the timeline player of " + path + " never stops (wrapMode " +
                    (d->wrapMode == engine::Director::WrapMode::Hold ? "Hold" : "Loop") +
                    "); the cell's animation ends after its duration, " + duration.str() + " s");
        }
        // d points into the copy, so the message has to be built before this.
        engine::DestroyImmediate(copy);
    }

    // A unit's template: a file of the package that reads as a unit template.
    void CheckUnitTemplate(const engine::json::Node& value, int line, const std::string& at) {
        std::string path;
        // A value that does not read as a string is left without a report here.
        if (!engine::ReadValue(value, path)) return;
        const engine::Package* package = engine::Package::Current();
        constexpr std::string_view kJson[] = {".json"};
        // An empty path is an error here, whereas the resource path fields skip it. The return
        // keeps the same field from being reported a second time by the parse below.
        if (path.empty() || !package ||
            package->Find(path, kJson).fault != engine::Package::Fault::None) {
            m_checker.Report(m_file, line, true,
                             at + ": \"" + path +
                                 "\" names no unit template; the unit keeps the default numbers");
            return;
        }
        const auto text = package->LoadText(path, kJson);
        std::string error;
        // Parse runs only if the text was loaded, and it fills error with the reason that ends the
        // message.
        if (!text || !game::UnitTemplate::Parse(*text, error))
            m_checker.Report(m_file, line, true,
                             at + ": " + path + " is no unit template: " + error);
    }

    // The object at a reference's path: below the file's top level (a scene's roots by name,
    // a template's root), or null.
    const engine::json::Node* ObjectAt(std::string_view path) const {
        // An empty path means the root of a template. A scene has a list of roots and no single
        // one, so there it names nothing.
        if (path.empty()) return m_scene ? nullptr : &m_root;
        const engine::json::Node* list = m_scene ? m_root.Find("objects") : nullptr;
        const engine::json::Node* at = m_scene ? nullptr : &m_root;
        if (m_scene && (!list || !list->IsArray())) return nullptr;
        size_t start = 0;
        // The test is <= so that a path ending in a slash still gets its last, empty step: for
        // "A/" start becomes 2, the size of the path. That step matches only an object whose name
        // is empty.
        while (start <= path.size()) {
            const size_t slash = path.find('/', start);
            const std::string_view step = path.substr(
                start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
            // For "A/B" in a scene, at is still null in the first round, so "A" is sought in
            // "objects"; then at is A and "B" is sought in its children. In a template at starts
            // as the root, so the first step already names a child and the root's own name is not
            // part of the path.
            if (!m_scene || at) list = at ? at->Find("children") : nullptr;
            if (!list || !list->IsArray()) return nullptr;
            const engine::json::Node* next = nullptr;
            for (const auto& o : list->AsArray()) {
                std::string name;
                if (o->IsTable() && o->Has("name") && engine::ReadValue(*o->Get("name"), name) &&
                    name == step) {
                    // With several siblings of the same name the first in file order wins. The
                    // pointer refers into the parsed tree and is good only as long as that tree.
                    next = o.get();
                    break;
                }
            }
            if (!next) return nullptr;
            at = next;
            if (slash == std::string_view::npos) break;
            start = slash + 1;
        }
        return at;
    }

    // Looks at the object's own components and not at those of its children. The kind must match
    // exactly, and a component without a readable kind is passed over.
    static bool HasComponent(const engine::json::Node& object, std::string_view kind) {
        const auto* components = object.Find("components");
        if (!components || !components->IsArray()) return false;
        for (const auto& c : components->AsArray()) {
            std::string k;
            if (c->IsTable() && c->Has("kind") && engine::ReadValue(*c->Get("kind"), k) &&
                k == kind)
                return true;
        }
        return false;
    }

    // A reference of a cut-scene: in a scene it must name an object of the scene; a
    // template's may name the scene it plays in, which only a run can tell (a warning).
    void CheckSceneRef(const engine::json::Node& value, std::string_view needs, int line,
                       const std::string& at) {
        std::string path;
        if (!value.IsTable() || !value.Has("ref") || !engine::ReadValue(*value.Get("ref"), path))
            return;
        // A missing object is an error in a scene and a warning in a template, which is why
        // m_scene is passed as the error flag below. An empty needs accepts any object that is
        // found.
        const engine::json::Node* o = ObjectAt(path);
        if (!o) {
            m_checker.Report(
                m_file, line, m_scene,
                at + ": \"" + path + "\" names no object of this file" +
                    (m_scene ? "" : "; it must name one of the scene the cut-scene plays in"));
            return;
        }
        if (!needs.empty() && !HasComponent(*o, needs))
            m_checker.Report(m_file, line, true,
                             at + ": \"" + path + "\" has no " + std::string(needs));
    }

    // where must already lead to the tracks list, so that the index pushed for each track
    // completes its path.
    void CheckTracks(const engine::json::Node& tracks, Where& where) {
        size_t i = 0;
        for (const auto& track : tracks.AsArray()) {
            where.push_back(std::to_string(i));
            // The index goes up here, after where has taken it, so both carry the same number: the
            // second track has 1 in where and "Director.tracks[1]" in its messages.
            const std::string at = "Director.tracks[" + std::to_string(i++) + "]";
            std::string kind;
            if (track->IsTable() && track->Has("kind") &&
                engine::ReadValue(*track->Get("kind"), kind)) {
                // The component the bound object must carry. For other track kinds this stays
                // empty, so they may be bound to any object and get no warning for a missing
                // binding.
                const std::string_view needs = kind == "AICommandTrack"          ? "Platoon"
                                               : kind == "LightTrack"            ? "Light"
                                               : kind == "RichTextSwitcherTrack" ? "RichText"
                                                                                 : "";
                if (const auto* binding = track->Find("binding")) {
                    where.emplace_back("binding");
                    // Looked up while "binding" is on the path, so the message lands on the
                    // binding's line and not on the track's first one.
                    CheckSceneRef(*binding, needs, m_lines.LineOf(where), at + ".binding");
                    where.pop_back();
                } else if (!needs.empty()) {
                    m_checker.Report(m_file, m_lines.LineOf(where), false,
                                     at + ": a " + kind + " without a binding does nothing");
                }
                if (const auto* clips = track->Find("clips"); clips && clips->IsArray())
                    CheckClips(kind, *clips, where, at);
            }
            where.pop_back();
        }
    }

    // Goes over the clips twice: the first round gathers the labels of all marker clips (action
    // 0), the second checks each clip. A jump (action 2) may therefore name a marker that comes
    // later in the list.
    void CheckClips(const std::string& kind, const engine::json::Node& clips, Where& where,
                    const std::string& at) {
        std::vector<std::string> markers;
        for (const auto& c : clips.AsArray()) {
            int action = 0;
            std::string label;
            // Has("action") matters because action starts as 0: without it a clip that gives no
            // action would count as a marker.
            if (c->IsTable() && c->Has("action") && engine::ReadValue(*c->Get("action"), action) &&
                action == 0 && c->Has("markerLabel") &&
                engine::ReadValue(*c->Get("markerLabel"), label))
                markers.push_back(label);
        }
        where.emplace_back("clips");
        size_t i = 0;
        for (const auto& c : clips.AsArray()) {
            where.push_back(std::to_string(i));
            const std::string clipAt = at + ".clips[" + std::to_string(i++) + "]";
            if (c->IsTable()) {
                const int line = m_lines.LineOf(where);
                double start = 0, end = 0;
                // Equal times count too, so a clip from 2 to 2 is reported. If either time is
                // missing or unreadable, the clip is not judged.
                if (c->Has("start") && c->Has("end") &&
                    engine::ReadValue(*c->Get("start"), start) &&
                    engine::ReadValue(*c->Get("end"), end) && end <= start)
                    m_checker.Report(m_file, line, false,
                                     clipAt + ": ends before it starts; it never plays");
                // Both references are reported on the clip's own line; the suffix in the message
                // tells which of them is meant.
                if (const auto* unit = c->Find("targetUnit"))
                    CheckSceneRef(*unit, "Unit", line, clipAt + ".targetUnit");
                if (const auto* platoon = c->Find("platoon"))
                    CheckSceneRef(*platoon, "Platoon", line, clipAt + ".platoon");
                int action = 0;
                std::string marker;
                // Only clips of a TimeMachineTrack are held to this, and only against markers of
                // the same track. A jump that gives no markerToJumpTo is passed over.
                if (kind == "TimeMachineTrack" && c->Has("action") &&
                    engine::ReadValue(*c->Get("action"), action) && action == 2 &&
                    c->Has("markerToJumpTo") &&
                    engine::ReadValue(*c->Get("markerToJumpTo"), marker) &&
                    std::find(markers.begin(), markers.end(), marker) == markers.end())
                    m_checker.Report(m_file, line, true,
                                     clipAt + ": no marker clip of this track is labelled \"" +
                                         marker + "\"; the jump does nothing");
            }
            where.pop_back();
        }
        where.pop_back();
    }

    ContentChecker& m_checker;
    std::string m_file;
    const JsonLines& m_lines;
    const engine::json::Node& m_root;
    // Decides where ObjectAt starts its search and whether a reference to a missing object is an
    // error or a warning.
    bool m_scene;
};

// Reads the file as the game would, into a scene that is thrown away before any component
// wakes, and reports what the reader says on the line of the place it is about.
void TryRead(ContentChecker& checker, const std::string& file, const std::string& resource,
             const JsonLines& lines, const engine::json::Node& root, bool scene) {
    engine::LoadContext ctx{resource};
    // Messages given through the context carry their own path, which is turned into a line here.
    ctx.SetSink([&](bool error, const Where& where, std::string_view message) {
        checker.Report(file, lines.LineOf(where), error, std::string(message));
    });
    // Lines the reader does not give through the context (a material that names no file)
    // are about the place it is reading.
    const std::string prefix = resource + ": ";
    // Lines that begin with the resource's name are taken as already reported through the sink and
    // are skipped, or they would show up twice. Of the rest, Info is dropped, Warning stays a
    // warning and other levels count as errors. The handler refers to locals of this call, so it
    // must be unsubscribed before they go.
    const int token = engine::Log::Subscribe([&](const engine::LogMessage& m) {
        if (m.text.rfind(prefix, 0) == 0 || m.level == engine::LogLevel::Info) return;
        checker.Report(file, lines.LineOf(ctx.where()), m.level != engine::LogLevel::Warning,
                       m.text);
    });
    engine::SceneManager::NewScene("check");
    engine::ObjectLifecycle::BuildScope build;
    std::vector<engine::SceneObject*> roots;
    if (scene) {
        // Never null here: scene is true only for a root that has "objects". Its value may still
        // be something other than a list, which is tested next.
        const auto* objects = root.Find("objects");
        engine::LoadContext::Scope at(ctx, "objects");
        if (!objects->IsArray()) {
            ctx.Error("a scene file needs an \"objects\" list");
        } else {
            std::size_t i = 0;
            for (const auto& o : objects->AsArray()) {
                // Puts the item's index on the context's path while it is read. The index goes up
                // even when ReadObject returns null, so later objects keep their right lines.
                engine::LoadContext::Scope item(ctx, i++);
                if (auto* made = engine::ReadObject(*o, nullptr, ctx)) roots.push_back(made);
            }
        }
        ctx.SetTopLevel(roots, false);
    } else if (root.Count() > 0) {
        // An empty table does not get here, so a file holding just {} is accepted without building
        // anything.
        if (auto* made = engine::ReadObject(root, nullptr, ctx)) roots.push_back(made);
        ctx.SetTopLevel(roots, true);
    }
    // Runs after every object has been read and the top level is set, and while the sink and the
    // log handler still listen, so that its messages are reported as well.
    ctx.RunFixups();
    // Done before the roots are destroyed, so nothing logged during the teardown is blamed on the
    // file.
    engine::Log::Unsubscribe(token);
    for (auto* r : roots)
        engine::DestroyImmediate(r);
}

}  // namespace

// Does nothing without a current package. A problem in one file is reported and the loop goes on
// to the next.
void CollectObjectFileReferences(ContentChecker& checker) {
    const engine::Package* package = engine::Package::Current();
    if (!package) return;
    // The kinds a run registers, engine ones included, so that content may place them.
    if (!engine::ComponentRegistry::Find("Camera")) engine::RegisterEngineComponents();
    // One kind stands for its whole set: if it is known, the set counts as registered and is not
    // registered again.
    if (!engine::ComponentRegistry::Find("HexGameStarter")) game::RegisterGameComponents();

    const std::vector<fs::path> files = PackageJsonFiles(*package);
    engine::json::Parser parser;
    for (const fs::path& path : files) {
        // Named as found, not as a link leads (fs::relative would follow it).
        const std::string file = path.lexically_relative(package->Root()).generic_string();
        // Compares the path relative to the package, so only the settings.json at the top is left
        // out and one in a subfolder is still looked at.
        if (file == "settings.json") continue;
        // Cuts off ".json", five characters: "units/tank.json" becomes "units/tank".
        // PackageJsonFiles returns only names with that extension, so the subtraction cannot wrap.
        std::string resource = file.substr(0, file.size() - 5);
        // As the game resolves it: a link that leads out of the package is refused.
        constexpr std::string_view kJson[] = {".json"};
        if (const auto found = package->Find(resource, kJson);
            found.fault != engine::Package::Fault::None) {
            checker.Report(file, 0, true, found.message);
            continue;
        }
        const auto text = engine::ReadFileBytes(path);
        if (!text) {
            checker.Report(file, 0, true, "cannot be read");
            continue;
        }
        const engine::json::NodePtr root = parser.Load(*text);
        if (!root) {
            checker.Report(file, LineAtOffset(*text, parser.ErrorOffset()), true,
                           std::string("not JSON: ") + parser.ErrorReason());
            continue;
        }
        if (!root->IsTable())
            continue;  // not an object file (graphs and timelines are checked elsewhere)
        const bool scene = root->Has("objects");
        // An empty table counts as an object file; a table with none of these four keys is taken
        // for another sort of file and skipped.
        const bool object = scene || root->Count() == 0 || root->Has("name") ||
                            root->Has("components") || root->Has("children");
        if (!object) continue;
        // Any shape of any file is a problem to report, never a reason to stop.
        try {
            // Built from the same text as root, so paths in the tree and lines in the file agree.
            const JsonLines lines(*text);
            TryRead(checker, file, resource, lines, *root, scene);
            FileScan scan(checker, file, lines, *root, scene);
            Where where;
            if (!scene) {
                scan.Object(*root, where);
            } else if (const auto* objects = root->Find("objects"); objects->IsArray()) {
                // Starts the path with "objects", as TryRead does, so both passes arrive at the
                // same lines.
                FileScan::ForEach(*objects, "objects", where,
                                  [&](const engine::json::Node& o) { scan.Object(o, where); });
            }
        } catch (const std::exception& e) {
            checker.Report(file, 0, true, std::string("cannot be checked: ") + e.what());
        }
    }
    // Leaves a new scene behind, whatever the last file put into the current one.
    engine::SceneManager::NewScene("check");
}

}  // namespace app
