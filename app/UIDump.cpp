/*
 * Reads live game state into fresh json nodes for a dump, and turns a scene path into a click on
 * the element there. The sections share no state: each asks a manager singleton anew and leaves
 * the game unchanged. ClickPath does act on the scene, and its result is an error text, empty when
 * there is nothing to report.
 */
#include "app/UIDump.h"

#include "app/DumpValue.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "game/config/CsvGoalConfig.h"
#include "game/resources/ResourceMgr.h"
#include "game/ui/GoalMgr.h"
#include "game/ui/UIMgr.h"

namespace app {

using engine::json::Node;

engine::json::NodePtr ResourcesSection() {
    const auto section = Node::NewTable();
    // Json keys are text, so 500 of resource type 1 becomes "1": 500.
    for (const auto& [type, amount] : game::ResourceMgr::GetInstance().AllRes())
        section->Set(std::to_string(type), static_cast<int64_t>(amount));
    return section;
}

engine::json::NodePtr PanelsSection() {
    const auto section = Node::NewArray();
    for (const auto& [path, panel] : game::UIMgr::GetInstance().OpenedPanelDic)
        section->Add(Node::NewString(path));
    return section;
}

engine::json::NodePtr GoalSection() {
    using engine::json::Node;
    const game::GoalMgr& goals = game::GoalMgr::GetInstance();
    const CsvHelper::GoalData* goal = goals.Current();
    if (!goal) return Node::NewNull();
    const auto entry = Node::NewTable();
    entry->Set("id", Node::NewInt(goal->Index));
    entry->Set("text", Node::NewString(goal->Text));
    entry->Set("done", goals.Done());
    return entry;
}

engine::json::NodePtr UiSection() {
    const auto section = Node::NewArray();
    // Lists direct children only, skipping those already being destroyed; without a root the array
    // stays empty.
    if (const engine::SceneObject* root = game::UIMgr::GetInstance().PanelRoot.Get())
        for (const auto& child : root->children())
            if (!child->IsDestroying()) section->Add(Node::NewString(child->name()));
    return section;
}

namespace {

// Whether a finger could touch the element: a graphic that takes touches on it or below it.
bool TakesTouches(const engine::SceneObject& o) {
    for (const auto& c : o.components())
        if (const auto* g = dynamic_cast<const engine::Graphic*>(c.get());
            g && g->enabled() && g->raycastTarget)
            return true;
    // An inactive child rules out its whole subtree. The state of `o` itself is not tested here,
    // so ClickPath checks it first.
    for (const auto& child : o.children())
        if (child->activeSelf() && TakesTouches(*child)) return true;
    return false;
}

}  // namespace

std::string ClickPath(const std::string& path) {
    engine::SceneObject* o = engine::SceneManager::Find(path);
    if (!o || !o->activeInHierarchy()) return "click: no active UI element at '" + path + "'";
    if (!TakesTouches(*o)) return {};  // as a finger: the touch goes nowhere
    engine::PointerEventData e;
    // Press and current position are both the rectangle's centre; without a RectTransform they
    // keep their defaults.
    if (const auto* rt = o->GetComponent<engine::RectTransform>()) {
        const engine::Rect r = rt->ScreenRect();
        e.position = e.pressPosition = r.center();
    }
    e.pointerPress = o;
    engine::PointerEvents::ExecuteClick(o, e);
    return {};
}

}  // namespace app
