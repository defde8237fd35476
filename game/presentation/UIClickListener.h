#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace game {

/// A guide button lying over the game: its click runs `successCb`, and with
/// `PassEventDown` its presses, releases and clicks also reach what lies behind it, so a
/// guide can point at something without blocking it.
class UIClickListener : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerClickHandler {
public:
    bool PassEventDown = false;
    std::function<void()> successCb;
    engine::Ref<engine::SceneObject> root;  // its tree never receives the passed events

    void SetCallBack(std::function<void()> cb) { successCb = std::move(cb); }
    void SetRoot(engine::SceneObject* node) { root = node; }
    /// `prefix` and the names of this element and its ancestors, innermost first.
    std::string GetGOPath(const std::string& prefix) const;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;
};

}  // namespace game
