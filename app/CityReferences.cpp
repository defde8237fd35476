// The city's cross-references for `greenhex check`: operation widgets, building templates,
// footprints and the animation states the city guide's nodes play.
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/ContentChecker.h"
#include "app/JsonLines.h"
#include "app/PackageFiles.h"
#include "engine/assets/FieldIO.h"
#include "engine/assets/Package.h"
#include "engine/json/Parser.h"
#include "game/city/CityFootprint.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using engine::json::Node;
using engine::json::NodePtr;
using Where = std::vector<std::string>;

// `root` keeps the parsed tree alive for the raw node pointers the checks hold, and `lines` turns
// a path of keys and indices into a line number for messages.
struct File {
    std::string name;  // relative to the package root
    NodePtr root;
    std::unique_ptr<JsonLines> lines;
};

// The fields of the first component of `kind` on the object or below it (depth first).
const Node* FindComponent(const Node& object, const std::string& kind, int depth = 0) {
    // The depth limit bounds the recursion: the starting object is depth 0, and anything below
    // depth 64 is ignored.
    if (!object.IsTable() || depth > 64) return nullptr;
    if (const Node* cs = object.Find("components"); cs && cs->IsArray()) {
        for (const NodePtr& c : cs->AsArray()) {
            std::string k;
            if (c->IsTable() && c->Has("kind") && engine::ReadValue(*c->Get("kind"), k) &&
                k == kind) {
                const Node* fields = c->Find("fields");
                // A component without a usable `fields` table yields a shared empty table, so a
                // null result means only that the component was not found. It is static because
                // the pointer outlives the call.
                static const NodePtr kNone = Node::NewTable();
                return fields && fields->IsTable() ? fields : kNone.get();
            }
        }
    }
    // The object's own components have been tried by now, so a match on a parent wins over one on
    // its children.
    if (const Node* children = object.Find("children"); children && children->IsArray())
        for (const NodePtr& child : children->AsArray())
            if (const Node* f = FindComponent(*child, kind, depth + 1)) return f;
    return nullptr;
}

// The starting object counts too, not just its descendants. Objects with a missing or unreadable
// name are passed over, but their children are still searched.
bool HasObjectNamed(const Node& object, const std::string& name, int depth = 0) {
    if (!object.IsTable() || depth > 64) return false;
    std::string n;
    if (object.Has("name") && engine::ReadValue(*object.Get("name"), n) && n == name) return true;
    if (const Node* children = object.Find("children"); children && children->IsArray())
        for (const NodePtr& child : children->AsArray())
            if (HasObjectNamed(*child, name, depth + 1)) return true;
    return false;
}

// Every state name of every Animator on the object or below it.
void AnimatorStates(const Node& object, std::set<std::string>& out, bool& any, int depth = 0) {
    // Names are added to `out` without clearing it, so a caller can gather the states of several
    // objects in one set.
    if (!object.IsTable() || depth > 64) return;
    if (const Node* cs = object.Find("components"); cs && cs->IsArray()) {
        for (const NodePtr& c : cs->AsArray()) {
            std::string k;
            if (!c->IsTable() || !c->Has("kind") || !engine::ReadValue(*c->Get("kind"), k) ||
                k != "Animator")
                continue;
            any = true;
            const Node* fields = c->Find("fields");
            const Node* states = fields ? fields->Find("states") : nullptr;
            // An Animator without a state list adds nothing, but the search goes on with the
            // remaining components and children.
            if (!states || !states->IsArray()) continue;
            for (const NodePtr& s : states->AsArray()) {
                std::string name;
                if (s->IsTable() && s->Has("name") && engine::ReadValue(*s->Get("name"), name))
                    out.insert(name);
            }
        }
    }
    if (const Node* children = object.Find("children"); children && children->IsArray())
        for (const NodePtr& child : children->AsArray())
            AnimatorStates(*child, out, any, depth + 1);
}

// Reads an optional field and accepts a null `fields`. With no `xSize` present, for example,
// `Value(fields, "xSize", 1)` gives 1, so callers need no checks of their own.
template <class T>
T Value(const Node* fields, const char* key, T fallback) {
    T out = fallback;
    if (fields && fields->IsTable() && fields->Has(key)) engine::ReadValue(*fields->Get(key), out);
    return out;
}

// Cross-checks the package's scenes, templates and guide graphs against each other. `Load` must
// come before `Run`, because the building and animation lists hold pointers into the loaded files.
// Those pointers stay valid since `Run` neither adds nor removes entries of `m_files`.
class CityCheck {
public:
    explicit CityCheck(ContentChecker& checker) : m_checker(checker) {}

    void Load(const engine::Package& package) {
        const std::vector<fs::path> paths = PackageJsonFiles(package);
        engine::json::Parser parser;
        for (const fs::path& p : paths) {
            const std::string name = p.lexically_relative(package.Root()).generic_string();
            const auto text = engine::ReadFileBytes(p);
            if (!text) continue;
            NodePtr root = parser.Load(*text);
            // Files that cannot be read or are not a table never enter the map, so later code can
            // call `Has` and `Find` on each root directly.
            if (!root || !root->IsTable()) continue;  // reported by the other checks
            // The key is the path without its last five characters, the length of ".json":
            // "Scenes/HexGame.json" is stored as "Scenes/HexGame", the form in which resource
            // fields name it. The full name is kept for messages.
            m_files[name.substr(0, name.size() - 5)] = {name, root,
                                                        std::make_unique<JsonLines>(*text)};
        }
    }

    // The order matters. Scenes supply the grid and the standing buildings, then graphs add the
    // templates they place and queue their animations. The animations are checked last, because a
    // building with the wanted id may come from a later node or another graph.
    void Run() {
        for (auto& [resource, file] : m_files)
            if (file.root->Has("objects")) Scene(file);
        for (auto& [resource, file] : m_files) {
            std::string kind;
            if (file.root->Has("kind") && engine::ReadValue(*file.root->Get("kind"), kind) &&
                (kind == "SLG_Graph" || kind == "StoryGraph"))
                Graph(file);
        }
        for (const Pending& p : m_animations)
            CheckAnimation(p);
    }

private:
    // An animation reference put aside until all buildings are known. It carries its file and
    // line, so the message can still point at the node.
    struct Pending {
        const File* file;
        int line;
        std::string node;
        int targetId;
        std::string state;
        std::string field;
    };

    // Gives null both for an unknown path and for a file with `objects`, since that is a scene and
    // not a template.
    const File* Template(const std::string& resource) const {
        const auto it = m_files.find(resource);
        return it == m_files.end() || it->second.root->Has("objects") ? nullptr : &it->second;
    }

    void Error(const File& file, int line, const std::string& message) {
        m_checker.Report(file.name, line, true, message);
    }

    void Scene(const File& file) {
        const NodePtr& objects = file.root->Get("objects");
        if (!objects->IsArray()) return;
        // Two passes over the objects: the first finds the grid size, the second checks buildings
        // against it. In a single pass, a building listed before the ground would escape the
        // footprint check.
        std::size_t i = 0;
        for (const NodePtr& o : objects->AsArray()) {
            const Where where = {"objects", std::to_string(i++)};
            if (const Node* ground = FindComponent(*o, "SLG_Ground")) Ground(file, *ground, where);
        }
        i = 0;
        for (const NodePtr& o : objects->AsArray()) {
            const Where where = {"objects", std::to_string(i++)};
            SceneBuildings(file, *o, where);
        }
    }

    void Ground(const File& file, const Node& fields, const Where& where) {
        // The first ground found sets the grid for the whole run, graphs included; later grounds
        // only have their widget paths checked. A missing width or height counts as 0, which no
        // footprint of positive size fits.
        if (!m_gridKnown) {
            m_grid = {Value(&fields, "GroundWidth", 0), Value(&fields, "GroundHeight", 0)};
            m_gridKnown = true;
        }
        for (const char* key : {"CommonBuildUpLevelUI", "CommonBuildBattleUI",
                                "CommonBuildDestoryUI", "CommonBuildBuildUI"}) {
            const std::string path = Value<std::string>(&fields, key, {});
            // An empty or absent path means that no widget is set for this operation, which is not
            // an error.
            if (path.empty()) continue;
            const int line = file.lines->LineOf(where);
            const File* t = Template(path);
            if (!t) continue;  // a missing template is reported with the other paths
            const Node* bar = FindComponent(*t->root, "CommonBuildingUI");
            if (!bar) {
                Error(file, line,
                      std::string("SLG_Ground.") + key + ": widget template " + path +
                          " has no CommonBuildingUI");
                continue;
            }
            // Only the presence of the button fields is checked, not what they refer to. Each
            // missing button gets its own message.
            for (const char* button : {"BtnConfirm", "BtnRefuse"})
                if (!bar->Has(button))
                    Error(file, line,
                          std::string("SLG_Ground.") + key + ": the CommonBuildingUI of " + path +
                              " has no " + button);
        }
    }

    // City buildings standing in a scene: inside the grid, and known by id for the
    // animation checks.
    void SceneBuildings(const File& file, const Node& object, const Where& where, int depth = 0) {
        // Walks the whole object tree, so buildings nested under grouping objects are found as
        // well.
        if (!object.IsTable() || depth > 64) return;
        if (const Node* cs = object.Find("components"); cs && cs->IsArray()) {
            for (const NodePtr& c : cs->AsArray()) {
                std::string k;
                if (!c->IsTable() || !c->Has("kind") || !engine::ReadValue(*c->Get("kind"), k) ||
                    k != "SceneEventListener2")
                    continue;
                const Node* fields = c->Find("fields");
                // The object is stored, not its component, so that the later animation check can
                // search everything below the building. Several objects may share an id, and a
                // missing id is filed under 0.
                m_buildings[Value(fields, "BuildingId", 0)].push_back(&object);
                std::string name;
                if (object.Has("name")) engine::ReadValue(*object.Get("name"), name);
                // Buildings marked `is2D` skip the grid check but still need their operation
                // anchor.
                if (!Value(fields, "is2D", false))
                    Footprint(file, file.lines->LineOf(where), "building " + name,
                              Value(fields, "CenterPos", engine::Vec2{}), Value(fields, "xSize", 1),
                              Value(fields, "ySize", 1));
                // Either is enough: an object of that name at or below the building, or a field of
                // that name on the component.
                if (!HasObjectNamed(object, "OperationUIRoot") &&
                    !(fields && fields->Has("OperationUIRoot")))
                    Error(file, file.lines->LineOf(where),
                          "city building " + name + " has no \"OperationUIRoot\"");
            }
        }
        if (const Node* children = object.Find("children"); children && children->IsArray()) {
            std::size_t i = 0;
            for (const NodePtr& child : children->AsArray()) {
                // Each child gets its own copy of the path, so siblings do not add to each
                // other's: the third child of the first object is objects, 0, children, 2.
                Where w = where;
                w.insert(w.end(), {"children", std::to_string(i++)});
                SceneBuildings(file, *child, w, depth + 1);
            }
        }
    }

    void Footprint(const File& file, int line, const std::string& what, engine::Vec2 center, int xs,
                   int ys) {
        // Without a ground there is no size to compare with, so nothing is reported.
        if (!m_gridKnown) return;
        // The centre is snapped before the corner is worked out, so the check looks at the cells
        // of the snapped position rather than at the raw centre.
        const engine::Vec2 snapped = game::CityFootprint::Snap(center, xs, ys);
        const game::CityFootprint f = game::CityFootprint::Of(snapped, xs, ys);
        // The upper bound is exclusive for cells: on a grid 20 wide, a building 3 wide fits at x0
        // = 17, since 17 + 3 = 20, but not at 18.
        if (f.x0 >= 0 && f.y0 >= 0 && f.x0 + xs <= m_grid.x && f.y0 + ys <= m_grid.y) return;
        Error(file, line,
              what + ": its " + std::to_string(xs) + " x " + std::to_string(ys) +
                  " footprint at (" + std::to_string(f.x0) + ", " + std::to_string(f.y0) +
                  ") leaves the " + std::to_string(m_grid.x) + " x " + std::to_string(m_grid.y) +
                  " city grid");
    }

    // A building template the guide places: its listener and anchor.
    const Node* BuildingTemplate(const File& file, int line, const std::string& at,
                                 const std::string& path) {
        const File* t = Template(path);
        // A template that is not among the loaded files ends the check quietly; the null tells the
        // caller to skip the node's remaining building checks.
        if (!t) return nullptr;
        const Node* fields = nullptr;
        // Only the root's own components count here, unlike in `FindComponent`, so a listener on a
        // child does not satisfy the check. If the root has several, the last one is used.
        if (const Node* cs = t->root->Find("components"); cs && cs->IsArray())
            for (const NodePtr& c : cs->AsArray()) {
                std::string k;
                if (c->IsTable() && c->Has("kind") && engine::ReadValue(*c->Get("kind"), k) &&
                    k == "SceneEventListener2") {
                    static const NodePtr kNone = Node::NewTable();
                    fields = c->Find("fields") ? c->Find("fields") : kNone.get();
                }
            }
        if (!fields) {
            Error(file, line,
                  at + ": building template " + path + " has no SceneEventListener2 on its root");
            return nullptr;
        }
        // A missing anchor is reported, but the fields are still returned, so the footprint and
        // animation checks can go on.
        if (!HasObjectNamed(*t->root, "OperationUIRoot") && !fields->Has("OperationUIRoot"))
            Error(file, line, at + ": building template " + path + " has no \"OperationUIRoot\"");
        return fields;
    }

    // Checks each node by its kind: templates it places are examined at once and recorded under
    // their building id, while animation names are only queued.
    void Graph(const File& file) {
        const Node* nodes = file.root->Find("nodes");
        if (!nodes || !nodes->IsArray()) return;
        std::size_t i = 0;
        for (const NodePtr& n : nodes->AsArray()) {
            const Where where = {"nodes", std::to_string(i++)};
            if (!n->IsTable()) continue;
            const std::string kind = Value<std::string>(n.get(), "kind", {});
            const std::string id = Value<std::string>(n.get(), "id", {});
            // Builds a path such as nodes, 4, BuildPos, so a message points at the field concerned
            // instead of the start of the node.
            const auto lineOf = [&](const char* key) {
                Where w = where;
                w.push_back(key);
                return file.lines->LineOf(w);
            };
            // Checks one template field of the node and records the template as a building.
            // `ownId` chooses where the id comes from: the template's listener, or the node's
            // field `idKey`.
            const auto prefab = [&](const char* key, const char* idKey, bool ownId) {
                const std::string path = Value<std::string>(n.get(), key, {});
                if (path.empty()) return;
                const Node* fields = BuildingTemplate(file, lineOf(key), kind + "." + key, path);
                const File* t = Template(path);
                if (!fields || !t) return;
                const int buildingId =
                    ownId ? Value(fields, "BuildingId", 0) : Value(n.get(), idKey, 0);
                // Added to the buildings already under this id, not in their place, so states of
                // the old and the new object both count.
                m_buildings[buildingId].push_back(t->root.get());
                // Only this kind supplies a build position, so the other two have no footprint to
                // check here. The size comes from the template and the position from the node.
                if (kind == "SLG_BuildNode")
                    Footprint(file, lineOf("BuildPos"), kind + " " + id,
                              Value(n.get(), "BuildPos", engine::Vec2{}), Value(fields, "xSize", 1),
                              Value(fields, "ySize", 1));
            };
            if (kind == "SLG_BuildNode") prefab("BuildPrefab", "BuildingId", false);
            if (kind == "SLG_UpLevelNode") prefab("TargetNewPrefab", nullptr, true);
            if (kind == "SLG_CombineNode") prefab("CombineNewPrefab", "NewBuildId", false);
            // An empty name means the node plays nothing. Otherwise the reference is queued with
            // its line already worked out, because the node and its path are out of reach by the
            // time it is checked.
            const auto animation = [&](const char* key, const char* targetKey) {
                const std::string state = Value<std::string>(n.get(), key, {});
                if (!state.empty())
                    m_animations.push_back({&file, lineOf(key), kind + " " + id,
                                            Value(n.get(), targetKey, 0), state, key});
            };
            if (kind == "SLG_UpLevelNode") animation("UpLevelAnimation", "TargetId");
            // A combine node names its animated building in `TargetId2`, while the other two kinds
            // use `TargetId`.
            if (kind == "SLG_CombineNode") animation("CombineAnimation", "TargetId2");
            if (kind == "SLG_BattleNode") animation("BattleAnimation", "TargetId");
        }
    }

    // A state is fine when some building known under the id has it; ids the package
    // places nowhere are left alone (content may add them at run time).
    void CheckAnimation(const Pending& p) {
        const auto it = m_buildings.find(p.targetId);
        if (it == m_buildings.end()) return;
        // One set for all objects under the id: if one has "Idle" and another has "Attack", either
        // name passes.
        std::set<std::string> states;
        for (const Node* building : it->second) {
            bool any = false;
            AnimatorStates(*building, states, any);
        }
        if (states.count(p.state)) return;
        Error(*p.file, p.line,
              p.node + ": " + p.field + " \"" + p.state +
                  "\" is no state of the animator of building " + std::to_string(p.targetId));
    }

    ContentChecker& m_checker;
    std::map<std::string, File> m_files;
    // Does not own the nodes; they belong to the trees in `m_files`. One id can lead to scene
    // objects and template roots alike.
    std::map<int, std::vector<const Node*>> m_buildings;
    std::vector<Pending> m_animations;
    engine::Int2 m_grid;
    // Tells a grid that was never found from one whose size was read as 0 by 0.
    bool m_gridKnown = false;
};

}  // namespace

// Does nothing without a current package. The check object and its loaded files last only for this
// call; the findings stay with `checker`.
void CollectCityReferences(ContentChecker& checker) {
    const engine::Package* package = engine::Package::Current();
    if (!package) return;
    CityCheck check(checker);
    check.Load(*package);
    check.Run();
}

}  // namespace app
