/*
 * Watches each frame whether the element refuses taps and swaps its colours only when that
 * changes, while the pointer handlers shrink it during a press and answer a refused tap. The
 * handlers ask Off directly, so they need not wait for the next Update.
 */
#include "game/ui/UIButtonLook.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/presentation/Shake.h"
#include "game/presentation/SoundManager.h"

namespace game {

bool UIButtonLook::Off() const {
    if (const auto* button = sceneObject().GetComponent<engine::Button>();
        button && !button->interactable)
        return true;
    const auto* image = sceneObject().GetComponent<engine::Image>();
    return image && !image->raycastTarget;
}

void UIButtonLook::OnPointerDown(engine::PointerEventData&) {
    // The m_pressed test keeps a second press from saving the already shrunk scale as the
    // original.
    if (Off() || m_pressed) return;
    m_pressed = true;
    m_scale = sceneObject().localScale();
    sceneObject().SetLocalScale({m_scale.x * PressScale, m_scale.y * PressScale, m_scale.z});
}

void UIButtonLook::OnPointerUp(engine::PointerEventData&) {
    // Off is not asked here, so a button disabled while held still gets its scale back.
    if (!m_pressed) return;
    m_pressed = false;
    sceneObject().SetLocalScale(m_scale);
}

void UIButtonLook::OnPointerClick(engine::PointerEventData&) {
    if (!Off()) return;
    if (!RefuseSound.empty()) HexProject::SoundManager::GetInstance().PlayEffect(RefuseSound);
    if (ShakeOnRefuse) Shake::Play(&sceneObject(), 10, Shake::kDuration);  // canvas units
}

void UIButtonLook::Update() {
    const bool off = Off();
    if (off == m_disabled) return;
    m_disabled = off;
    if (off) {
        m_own.clear();
        for (engine::Graphic* g : sceneObject().GetComponentsInChildren<engine::Graphic>(true)) {
            // The colour is saved before tinting, since a Tint channel of 0 could not be divided
            // out again.
            m_own.emplace_back(g, g->color);
            g->color = {g->color.r * Tint.r, g->color.g * Tint.g, g->color.b * Tint.b,
                        g->color.a * Tint.a};
        }
        return;
    }
    for (auto& [graphic, own] : m_own)
        if (engine::Graphic* g = graphic.Get()) g->color = own;
    m_own.clear();
}

}  // namespace game
