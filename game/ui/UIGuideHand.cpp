/*
 * Moves a pointing hand between two cells in canvas space. Each frame LateUpdate projects both
 * cells again, so hand and trail keep up with the camera, then derives the hand's place from the
 * elapsed time. The trail dots are created once, on the first frame that has a parent and two
 * different cells.
 */
#include "game/ui/UIGuideHand.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/hexmap/CameraMgr.h"
#include "game/hexmap/Hex_MapMgr.h"
#include "game/hexmap/ResolutionMgr.h"

namespace game {

engine::Vec2 UIGuideHand::CellOnCanvas(engine::Int2 cell, float height) {
    const engine::Camera* cam = CameraMgr::GetInstance().mainCam.Get();
    if (!cam) cam = engine::Camera::main();
    // Without a camera the result is the canvas centre.
    if (!cam) return {};
    engine::Vec3 world = Hex_MapMgr::Grid2WorldPos(cell);
    world.y = Hex_MapMgr::GetInstance().GetGridHeight(cell) + height;
    const engine::Vec3 local = engine::Canvas::ViewportToCanvasLocal(
        cam->WorldToViewportPoint(world), ResolutionMgr::GetInstance().CurrentUISize());
    return {local.x, local.y};
}

void UIGuideHand::LateUpdate() {
    m_time += engine::Time::deltaTime();
    const engine::Vec2 a = CellOnCanvas(From, Height);
    const engine::Vec2 b = CellOnCanvas(To, Height);
    // The share of the current cycle that has passed, from 0 up to 1: at 3.5 seconds with Duration
    // 1.4 it is 0.5. A Duration of 0 or less holds it at 0.
    const float cycle = Duration > 0 ? std::fmod(m_time, Duration) / Duration : 0;
    engine::Vec2 at = a;
    if (From == To) {
        // Half a sine wave per cycle: the hand rises 14 units by the middle and is back down at
        // the end.
        at.y += 14 * std::abs(std::sin(cycle * 3.1415927f));
    } else {
        // Most of the cycle sliding (eased), the rest resting on the target.
        const float t = std::min(1.0f, cycle / 0.7f);
        // Smoothstep starts and ends the slide gently: cycle 0.35 gives t 0.5 and eased 0.5, while
        // cycle 0.175 gives t 0.25 and eased about 0.16.
        const float eased = t * t * (3 - 2 * t);
        at = {a.x + (b.x - a.x) * eased, a.y + (b.y - a.y) * eased};
    }
    sceneObject().SetLocalPosition({at.x, at.y, 0});
    engine::SceneObject* parent = sceneObject().parent();
    if (!m_made && parent && From != To) {
        m_made = true;
        for (int i = 0; i < Trail; ++i) {
            auto* dot = engine::SceneObject::Create("Dot", parent);
            dot->SetSiblingIndex(sceneObject().GetSiblingIndex());  // under the hand
            dot->AddComponent<engine::RectTransform>()->sizeDelta = {14, 14};
            auto* image = dot->AddComponent<engine::Image>();
            image->raycastTarget = false;
            image->color = {1, 1, 1, 0.85f};
            if (!TrailSprite.empty()) image->sprite = engine::Sprites::Load(TrailSprite);
            m_dots.emplace_back(dot);
        }
    }
    for (size_t i = 0; i < m_dots.size(); ++i) {
        engine::SceneObject* dot = m_dots[i].Get();
        if (!dot) continue;
        // Dividing by the count plus one keeps dots off both ends: three dots sit at 0.25, 0.5 and
        // 0.75 of the way.
        const float f = static_cast<float>(i + 1) / static_cast<float>(m_dots.size() + 1);
        dot->SetLocalPosition({a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, 0});
    }
}

// The dots are children of the hand's parent, not of the hand, so they have to be removed here.
void UIGuideHand::OnDestroy() {
    for (auto& dot : m_dots)
        if (engine::SceneObject* d = dot.Get()) engine::Destroy(d);
}

}  // namespace game
