/*
 * Shows the harvest waiting at a building and animates its collection. Show fills the label and
 * icon from a map of resource type to amount, a tap passes on to the producer's Collect, and
 * FlyToCounters sends one icon per type to its counter. Both ends of a flight are measured in
 * canvas units and made relative to the panel root's corner, so they share one origin.
 */
#include "game/buildings/UIProduceBubble.h"

#include "engine/anim/Tween.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/buildings/BuildingProduce.h"
#include "game/presentation/SoundManager.h"
#include "game/resources/SLG_ResItem.h"
#include "game/ui/UIMgr.h"

namespace game {

namespace {

// The centre of an element in canvas units; false outside a canvas.
bool CanvasCentre(const engine::SceneObject& o, engine::Vec2& out) {
    engine::UIFrame frame;
    if (!engine::UIFrame::Of(o, frame)) return false;
    out = frame.CanvasRect().center();
    return true;
}

}  // namespace

std::string UIProduceBubble::IconOf(int resType) const {
    // Type 1 maps to entry 0. For type 0 the subtraction wraps to a huge index, but the resType >=
    // 1 test rejects it first; a type past the end also gives an empty path.
    const size_t i = static_cast<size_t>(resType - 1);
    return resType >= 1 && i < IconSprites.size() ? IconSprites[i] : std::string();
}

// The map is ordered by type, so {1: 5, 3: 2} reads "+5 +2" under the icon of type 1. An empty map
// empties the label and leaves the icon alone.
void UIProduceBubble::Show(const std::map<int, int>& ready) {
    std::string text;
    for (const auto& [type, amount] : ready)
        text += (text.empty() ? "+" : " +") + std::to_string(amount);
    if (engine::Text* label = Label.Get()) label->text = text;
    if (engine::Image* icon = Icon.Get(); icon && !ready.empty()) {
        const std::string path = IconOf(ready.begin()->first);
        if (!path.empty()) icon->sprite = engine::Sprites::Load(path);
    }
}

void UIProduceBubble::OnPointerClick(engine::PointerEventData&) {
    if (BuildingProduce* producer = Producer.Get()) producer->Collect();
}

void UIProduceBubble::FlyToCounters(const std::map<int, int>& collected) const {
    // Comes before the layout checks, so the sound plays even when no icon can fly.
    if (!CollectSound.empty()) HexProject::SoundManager::GetInstance().PlayEffect(CollectSound);
    engine::SceneObject* root = UIMgr::GetInstance().PanelRoot.Get();
    engine::Vec2 from, rootCorner;
    engine::UIFrame rootFrame;
    if (!root || !CanvasCentre(sceneObject(), from) || !engine::UIFrame::Of(*root, rootFrame))
        return;
    rootCorner = {rootFrame.CanvasRect().x, rootFrame.CanvasRect().y};
    const auto counters = root->GetComponentsInChildren<SLG_ResItem>();
    for (const auto& [type, amount] : collected) {
        const SLG_ResItem* counter = nullptr;
        // With several counters bound to one type, the last one found is the target.
        for (const SLG_ResItem* c : counters)
            if (c->BindResType == type) counter = c;
        engine::Vec2 to;
        // A type without a counter on a canvas is skipped; the others still fly.
        if (!counter || !CanvasCentre(counter->sceneObject(), to)) continue;
        auto* fly = engine::SceneObject::Create("Fly_" + std::to_string(type), root);
        auto* rect = fly->AddComponent<engine::RectTransform>();
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->sizeDelta = {40, 40};
        auto* image = fly->AddComponent<engine::Image>();
        // Otherwise the icon could catch taps meant for the interface below it.
        image->raycastTarget = false;
        if (const std::string path = IconOf(type); !path.empty())
            image->sprite = engine::Sprites::Load(path);
        // A bubble centred at x = 300 under a root whose corner is at 100 starts at 200.
        fly->SetLocalPosition({from.x - rootCorner.x, from.y - rootCorner.y, 0});
        // The tween ends later, when the icon may already be gone, so the callback holds a Ref and
        // checks it instead of keeping the raw pointer.
        const engine::Ref<engine::SceneObject> self(fly);
        engine::Tweens::MoveLocal(fly, {to.x - rootCorner.x, to.y - rootCorner.y, 0}, FlyDuration)
            .SetEase(engine::Ease::InQuint)
            .OnComplete([self] {
                if (engine::SceneObject* f = self.Get()) engine::Destroy(f);
            });
    }
}

}  // namespace game
