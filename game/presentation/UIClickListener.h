#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace game {

/// Which handler a passed-through event is for.
enum class PassKind { Down, Up, Click, Drag };

/// Hands `e` to the first element under the pointer, behind `self` (or, with
/// `fromStart`, anything but `self`), that is neither `root` nor below it; logs
/// `prefix` + the receiver's name. Returns the receiver, or null.
engine::SceneObject* PassEventThrough(engine::SceneObject& self, engine::SceneObject* root,
                                      engine::PointerEventData& e, PassKind kind, bool fromStart,
                                      const std::string& prefix);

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

/// A guide element that passes presses and drags through and completes (`CompleteAction`,
/// then the release passed on) only when the release lies over `EndPoint`.
class UIDragComponent : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IDragHandler,
                        public engine::IPointerUpHandler {
public:
    engine::Ref<engine::SceneObject> EndPoint;
    std::function<void()> CompleteAction;
    engine::Ref<engine::SceneObject> root;

    void SetCallBack(std::function<void()> cb) { CompleteAction = std::move(cb); }
    void SetRoot(engine::SceneObject* node) { root = node; }

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
};

}  // namespace game
