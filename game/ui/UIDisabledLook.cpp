/*
 * Checks each frame whether the element's button or image is switched off, and tints its graphics
 * on the change to off and restores them on the change back.
 */
#include "game/ui/UIDisabledLook.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

namespace game {

bool UIDisabledLook::Off() const {
    if (const auto* button = sceneObject().GetComponent<engine::Button>();
        button && !button->interactable)
        return true;
    const auto* image = sceneObject().GetComponent<engine::Image>();
    return image && !image->raycastTarget;
}

void UIDisabledLook::Update() {
    const bool off = Off();
    // Acting only on a change matters: tinting each frame would darken 0.5 to 0.25, then 0.125.
    if (off == m_disabled) return;
    m_disabled = off;
    if (off) {
        m_own.clear();
        for (engine::Graphic* g : sceneObject().GetComponentsInChildren<engine::Graphic>(true)) {
            m_own.emplace_back(g, g->color);
            g->color = {g->color.r * Tint.r, g->color.g * Tint.g, g->color.b * Tint.b,
                        g->color.a * Tint.a};
        }
        return;
    }
    // A graphic destroyed while tinted yields null and is skipped.
    for (auto& [graphic, own] : m_own)
        if (engine::Graphic* g = graphic.Get()) g->color = own;
    m_own.clear();
}

}  // namespace game
