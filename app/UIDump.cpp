#include "app/UIDump.h"

#include "app/DumpValue.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "game/events/ResourceMgr.h"
#include "game/ui/UIMgr.h"

namespace app {

using engine::json::Node;

engine::json::NodePtr ResourcesSection() {
    const auto section = Node::NewTable();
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

engine::json::NodePtr UiSection() {
    const auto section = Node::NewArray();
    if (const engine::SceneObject* root = game::UIMgr::GetInstance().PanelRoot.Get())
        for (const auto& child : root->children())
            if (!child->IsDestroying()) section->Add(Node::NewString(child->name()));
    return section;
}

bool RefusesTouches(const engine::SceneObject& o) {
    bool anyGraphic = false;
    bool takes = false;
    const_cast<engine::SceneObject&>(o).Walk(
        [&](engine::SceneObject& each) {
            if (!each.activeInHierarchy()) return;
            for (const auto& c : each.components())
                if (const auto* g = dynamic_cast<const engine::Graphic*>(c.get());
                    g && g->enabled()) {
                    anyGraphic = true;
                    takes = takes || g->raycastTarget;
                }
        },
        false);
    return anyGraphic && !takes;
}

}  // namespace app
