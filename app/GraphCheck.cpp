/*
 * Finds problems in the story graphs of the current package. Candidate JSON files are picked by
 * their keys, loaded by the engine's graph loader, whose own problems are passed on, and then
 * walked node by node. The walk checks reachability, hands the paths that nodes name to the
 * checker as references, and opens the templates of option, talk and timeline nodes to see whether
 * they hold the listeners or director the node depends on. Node ids tie a loaded node back to its
 * place in the text, which gives the line of a report.
 */
#include <algorithm>
#include <deque>
#include <exception>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/ContentChecker.h"
#include "app/GameSession.h"
#include "app/JsonLines.h"
#include "app/PackageFiles.h"
#include "engine/assets/JsonValues.h"
#include "engine/assets/Package.h"
#include "engine/core/Log.h"
#include "engine/graph/GraphLoader.h"
#include "engine/graph/GraphRef.h"
#include "engine/graph/GraphRegistry.h"
#include "engine/json/Parser.h"
#include "game/frame/GameComponents.h"
#include "game/story/ChangeGraphNode.h"
#include "game/story/OptionNode.h"
#include "game/story/StartNode.h"
#include "game/story/SwitchSceneNode.h"
#include "game/story/TalkNode.h"
#include "game/story/TimelineNode.h"
#include "game/story/VideoNode.h"

namespace app {
namespace fs = std::filesystem;
using Kind = ContentChecker::RefKind;
using engine::json::Node;

namespace {

// What a template holds that the story relies on.
struct TemplateFacts {
    // Stays false when the template cannot be found, read or parsed. Callers test it before
    // judging the other facts, so a missing template is not also reported as one without
    // listeners.
    bool loaded = false;
    bool rootDirector = false;
    int talkEnds = 0;       // OptionEventListeners posting Talk_End
    // A set, so two listeners for the same choice count once.
    std::set<int> choices;  // eventIndex of the listeners posting SELECT_OPTION
};

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// Reads the template as plain JSON, without creating its objects. Any failure gives the default
// facts with `loaded` false, and no report is made here.
TemplateFacts ReadTemplate(const std::string& path) {
    TemplateFacts facts;
    const engine::Package* package = engine::Package::Current();
    constexpr std::string_view kJson[] = {".json"};
    if (!package) return facts;
    const auto found = package->Find(path, kJson);
    if (found.fault != engine::Package::Fault::None) return facts;
    const auto text = engine::ReadFileBytes(found.file);
    engine::json::Parser parser;
    const engine::json::NodePtr root = text ? parser.Load(*text) : nullptr;
    if (!root || !root->IsTable()) return facts;
    facts.loaded = true;
    // Breadth first, without recursion: templates may nest deeply.
    std::deque<std::pair<const Node*, bool>> open{{root.get(), true}};
    // The queue holds raw pointers into the tree that `root` owns, each with a flag telling
    // whether it is the top object.
    while (!open.empty()) {
        const auto [object, isRoot] = open.front();
        open.pop_front();
        if (const Node* components = object->Find("components");
            components && components->IsArray())
            for (const auto& c : components->AsArray()) {
                std::string kind;
                const Node* k = c->Find("kind");
                if (!k || !engine::ReadValue(*k, kind)) continue;
                // Only a Director on the top object counts; one on a child leaves the fact false.
                if (kind == "Director" && isRoot) facts.rootDirector = true;
                if (kind != "OptionEventListener") continue;
                // These defaults stand when the component leaves the fields out: it then listens
                // for a choice, but index -1 matches none, as choices are numbered from 0.
                std::string event = "SELECT_OPTION";
                int index = -1;
                if (const Node* fields = c->Find("fields")) {
                    if (const Node* e = fields->Find("eventType")) {
                        int number = -1;
                        // The event may be written as a number or as a name. 8 and 1 map to the
                        // two names used below; another number becomes "other" and counts for
                        // neither fact.
                        if (engine::ReadValue(*e, number))
                            event = number == 8   ? "Talk_End"
                                    : number == 1 ? "SELECT_OPTION"
                                                  : "other";
                        else
                            engine::ReadValue(*e, event);
                    }
                    if (const Node* i = fields->Find("eventIndex")) engine::ReadValue(*i, index);
                }
                if (event == "Talk_End") ++facts.talkEnds;
                if (event == "SELECT_OPTION") facts.choices.insert(index);
            }
        if (const Node* children = object->Find("children"); children && children->IsArray())
            for (const auto& child : children->AsArray())
                if (child->IsTable()) open.emplace_back(child.get(), false);
    }
    return facts;
}

// Links the nodes of a loaded graph to the JSON they came from, and reports under that file's
// name. It must be built from the same text the graph was loaded from, or ids would lead to the
// wrong lines.
class GraphFile {
public:
    GraphFile(ContentChecker& checker, std::string file, const std::string& text, const Node& root)
        : m_checker(checker), m_file(std::move(file)), m_lines(text) {
        if (const Node* nodes = root.Find("nodes"); nodes && nodes->IsArray()) {
            std::size_t i = 0;
            for (const auto& n : nodes->AsArray()) {
                std::string id;
                // Entries without a readable id are not indexed but still advance `i`, so the
                // number stays the position in the list: in "a", no id, "c", the last one gets 2.
                // Of two entries with the same id the first is kept.
                if (n->IsTable() && n->Has("id") && engine::ReadValue(*n->Get("id"), id))
                    m_index.try_emplace(id, i);
                ++i;
            }
        }
    }

    // Line of a key inside a node. Keys {"data", "clip"} on the third entry look up nodes, 2,
    // data, clip; if the text lacks that key, the line of the nearest enclosing place is given. An
    // id that is not in the index gives 0.
    int LineOf(const engine::GraphNode& node, std::vector<std::string> keys = {}) const {
        const auto it = m_index.find(node.id);
        if (it == m_index.end()) return 0;
        std::vector<std::string> where{"nodes", std::to_string(it->second)};
        where.insert(where.end(), keys.begin(), keys.end());
        return m_lines.LineOf(where);
    }
    void Error(int line, std::string message) {
        m_checker.Report(m_file, line, true, std::move(message));
    }
    void Warning(int line, std::string message) {
        m_checker.Report(m_file, line, false, std::move(message));
    }

    // Every template and graph a node's fields name, and the paths its payload records
    // hold, against the package.
    void Paths(engine::GraphNode& node) {
        for (const engine::FieldInfo& field : node.kind->fields) {
            // The address is untyped, so the casts below hold only because the field's value type
            // has been compared first.
            const void* value = field.address(&node);
            if (field.valueType == typeid(engine::TemplateRef))
                Path(static_cast<const engine::TemplateRef*>(value)->path, {field.name}, node);
            else if (field.valueType == typeid(engine::GraphRef))
                Path(static_cast<const engine::GraphRef*>(value)->path, {field.name}, node);
        }
        // Payload records hang off the node by pointer and may be absent, so their paths are
        // picked out by node type instead of by the field loop.
        if (const auto* video = dynamic_cast<const game::VideoNode*>(&node); video && video->data)
            Path(video->data->clip, {"data", "clip"}, node);
        if (const auto* t = dynamic_cast<const game::TimelineNode*>(&node); t && t->TimelineInfo)
            Path(t->TimelineInfo->TimelinePrefab.path, {"TimelineInfo", "TimelinePrefab"}, node);
        if (const auto* s = dynamic_cast<const game::SwitchSceneNode*>(&node);
            s && s->FightGameInfo)
            Path(s->FightGameInfo->ScenePath, {"FightGameInfo", "ScenePath"}, node);
    }

private:
    void Path(const std::string& path, std::vector<std::string> keys,
              const engine::GraphNode& node) {
        // An empty path names nothing to look up. CheckNodes reports the empty ones that a node
        // cannot do without.
        if (path.empty()) return;
        // The label names just the outer field, while the line is looked up with the full key
        // list: a clip is labelled with "data" but placed at data, clip.
        const std::string at = node.kind->name + "." + keys.front();
        m_checker.Reference({Kind::ResourcePath, 0, 0, path, m_file, LineOf(node, keys), at});
    }

    ContentChecker& m_checker;
    std::string m_file;
    JsonLines m_lines;
    std::map<std::string, std::size_t> m_index;
};

// Runs the checks that need the whole graph first, then those of each node. Reports go through
// `file`, which must belong to the same graph.
void CheckNodes(GraphFile& file, engine::NodeGraph& graph) {
    // Reachability from the start nodes, without recursion.
    std::set<const engine::GraphNode*> reached;
    std::deque<const engine::GraphNode*> open;
    bool hasStart = false;
    // Each start node seeds the search, so a node counts as reached when at least one of them
    // leads to it.
    for (const auto& n : graph.nodes)
        if (dynamic_cast<const game::StartNode*>(n.get())) {
            hasStart = true;
            reached.insert(n.get());
            open.push_back(n.get());
        }
    while (!open.empty()) {
        const engine::GraphNode* n = open.front();
        open.pop_front();
        // A node is queued only when its insertion into `reached` is new, so a graph with loops
        // still ends the search.
        for (const engine::NodePort* out : n->Outputs())
            for (const engine::NodePort* to : out->connections)
                if (reached.insert(to->node).second) open.push_back(to->node);
    }
    // Without a start node nothing is reached, so this one warning stands in for a warning on each
    // node.
    if (!hasStart) file.Warning(1, "the graph has no StartNode; nothing in it runs");

    for (const auto& owned : graph.nodes) {
        engine::GraphNode& node = *owned;
        const std::string name = node.kind->name + " " + Quoted(node.id);
        if (hasStart && !reached.count(&node))
            file.Warning(file.LineOf(node, {"id"}), name + " is not reached from any StartNode");
        // Done ahead of the checks by node type, whose `continue` would otherwise skip the paths.
        file.Paths(node);
        if (const auto* option = dynamic_cast<const game::OptionNode*>(&node)) {
            for (const engine::NodePort* port : node.Outputs())
                if (!port->IsConnected())
                    file.Warning(file.LineOf(node, {"exitList"}),
                                 name + ": choice port " + Quoted(port->name) + " leads nowhere");
            if (option->UIPrefab.empty()) {
                file.Error(file.LineOf(node, {"id"}),
                           name + " has no UIPrefab (选项对应的prefab为空)");
                continue;
            }
            const TemplateFacts t = ReadTemplate(option->UIPrefab.path);
            int listened = 0;
            // Counts the choices that have a listener, not the listeners. With 3 choices and
            // listeners for 0, 2 and 5 the count is 2, which is an error; index 5 is simply
            // unused. With no choices 0 < 0 is false, so the `size() - 1` in the message is not
            // reached.
            for (std::size_t i = 0; i < option->exitList.size(); ++i)
                listened += t.choices.count(static_cast<int>(i)) ? 1 : 0;
            if (t.loaded && listened < static_cast<int>(option->exitList.size()))
                file.Error(file.LineOf(node, {"UIPrefab"}),
                           name + ": choice panel " + Quoted(option->UIPrefab.path) + " has " +
                               std::to_string(listened) + " OptionEventListener for its " +
                               std::to_string(option->exitList.size()) +
                               " choices (eventIndex 0 to " +
                               std::to_string(option->exitList.size() - 1) + ")");
        } else if (const auto* talk = dynamic_cast<const game::TalkNode*>(&node)) {
            if (talk->talkContext.empty()) {
                file.Error(file.LineOf(node, {"id"}), name + " has no talkContext");
                continue;
            }
            const TemplateFacts t = ReadTemplate(talk->talkContext.path);
            // A single listener for Talk_End is enough, whatever its eventIndex.
            if (t.loaded && t.talkEnds == 0)
                file.Error(file.LineOf(node, {"talkContext"}),
                           name + ": talk panel " + Quoted(talk->talkContext.path) +
                               " has no OptionEventListener for Talk_End; the talk never ends");
        } else if (const auto* change = dynamic_cast<const game::ChangeGraphNode*>(&node)) {
            if (change->GraphPrefab.empty())
                file.Error(file.LineOf(node, {"id"}),
                           name + " has no GraphPrefab; the story stops there");
        } else if (const auto* video = dynamic_cast<const game::VideoNode*>(&node)) {
            if (!video->data || video->data->clip.empty())
                file.Error(file.LineOf(node, {"id"}), name + " has no data.clip (视频数据不存在)");
        } else if (const auto* scene = dynamic_cast<const game::SwitchSceneNode*>(&node)) {
            if (!scene->FightGameInfo || scene->FightGameInfo->ScenePath.empty())
                file.Error(file.LineOf(node, {"id"}), name + " has no FightGameInfo.ScenePath");
        } else if (const auto* timeline = dynamic_cast<const game::TimelineNode*>(&node)) {
            if (!timeline->TimelineInfo || timeline->TimelineInfo->TimelinePrefab.empty()) {
                file.Error(file.LineOf(node, {"id"}), name + " has no TimelineInfo.TimelinePrefab");
                continue;
            }
            const std::string& path = timeline->TimelineInfo->TimelinePrefab.path;
            const TemplateFacts t = ReadTemplate(path);
            // The empty prefab has been dealt with above, so this concerns a template that was
            // read but has no Director at its top.
            if (t.loaded && !t.rootDirector)
                file.Error(file.LineOf(node, {"TimelineInfo"}),
                           name + ": timeline template " + Quoted(path) +
                               " has no Director on its root object");
        }
    }
}

}  // namespace

// Entry point of the graph checks. Does nothing without a current package; a problem in one file
// does not keep the next from being checked.
void CollectGraphProblems(ContentChecker& checker) {
    const engine::Package* package = engine::Package::Current();
    if (!package) return;
    // The loader needs the game's node and graph kinds. Finding StoryGraph shows that they are
    // registered already, and the registration is then not repeated.
    if (!engine::GraphRegistry::FindGraph("StoryGraph")) game::RegisterGameComponents();
    InstallGraphLines();

    const std::vector<fs::path> files = PackageJsonFiles(*package);
    engine::json::Parser parser;
    for (const fs::path& path : files) {
        const std::string file = path.lexically_relative(package->Root()).generic_string();
        const auto text = engine::ReadFileBytes(path);
        if (!text) continue;
        const engine::json::NodePtr root = parser.Load(*text);
        // Graph files: objects with a node list, or naming a graph kind (scenes, templates and
        // timelines have neither).
        if (!root || !root->IsTable() || root->Has("objects") || root->Has("components")) continue;
        std::string kind;
        // A `kind` counts only if the registry knows it as a graph. Such a file is checked even
        // when it has no node list.
        const bool graphKind = root->Has("kind") && engine::ReadValue(*root->Get("kind"), kind) &&
                               engine::GraphRegistry::FindGraph(kind);
        if (!root->Has("nodes") && !graphKind) continue;
        try {
            // Drops the five characters of ".json", so "story/intro.json" is loaded under the name
            // "story/intro".
            const std::string resource = file.substr(0, file.size() - 5);
            // Node set-up lines (a choice without its panel) are the checker's to report.
            const int token = engine::Log::Subscribe([](const engine::LogMessage&) {});
            const auto graph =
                engine::GraphLoader::Load(*text, resource, [&](const engine::GraphProblem& p) {
                    checker.Report(file, p.line, p.error, p.message);
                });
            engine::Log::Unsubscribe(token);
            if (!graph) continue;
            // Both the text and its parsed tree are passed: the tree gives each id its position in
            // the list, the text gives that position its line.
            GraphFile checked(checker, file, *text, *root);
            CheckNodes(checked, *graph);
        } catch (const std::exception& e) {
            checker.Report(file, 0, true, std::string("cannot be checked: ") + e.what());
        }
    }
}

}  // namespace app
