#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"

namespace engine {

class SceneObject;

/// One pointer gesture as handlers see it. Positions are screen pixels, (0, 0) at the
/// bottom left.
struct PointerEventData {
    int pointerId = 0;
    int button = 0;  // 0 left (or the finger), 1 right, 2 middle
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;  // since the previous event of this gesture
    bool dragging = false;
    Ref<SceneObject> pointerPress;  // what received the press
    Ref<SceneObject> pointerDrag;   // what receives the drag
};

// Handlers: a component implementing one of these receives that kind of event when its
// object (or a child of it) is the topmost thing under the pointer.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

/// Finds what lies under a screen point, front to back. The UI canvas adds one;
/// touch surfaces (behind everything) are built in.
class PointerRaycaster {
public:
    virtual ~PointerRaycaster() = default;
    /// Higher is in front.
    virtual int order() const = 0;
    virtual void RaycastAll(Vec2 screen, std::vector<SceneObject*>& out) const = 0;
};

/// The pointer event system. It follows one gesture of engine::Input at a time (the
/// primary touch, or the mouse with its left button; the right button too when no other
/// gesture runs) and delivers it in the frame's input stage, before Update:
/// - press: the topmost object under the pointer and its parents are searched for a down
///   handler, which receives OnPointerDown; the first with a drag handler is remembered;
/// - move while pressed: once the pointer has moved `dragThreshold` pixels from the press
///   the drag begins (OnBeginDrag), and every move then gives OnDrag with its delta;
/// - release: OnPointerUp to what got the press, OnPointerClick when the release is over
///   that same object (and no drag happened), OnEndDrag when dragging.
class PointerEvents {
public:
    /// Feed the mouse into Input, for the runner and tests: the next frame delivers it.
    static void Press(Vec2 screen, int button = 0);
    static void Move(Vec2 screen);
    static void Release(Vec2 screen, int button = 0);

    /// Pixels the pointer must travel before a drag begins; 0 (also after a reset): any
    /// move is a drag.
    static float dragThreshold();
    static void SetDragThreshold(float pixels);

    /// Everything under a screen point, front to back.
    static std::vector<SceneObject*> RaycastAll(Vec2 screen);
    static void AddRaycaster(const PointerRaycaster* raycaster);
    static void RemoveRaycaster(const PointerRaycaster* raycaster);

    /// Deliver an event of one kind to a chosen object (the first of it and its parents
    /// that has a handler of that kind); returns that object or null. For pass-through
    /// widgets.
    static SceneObject* ExecuteDown(SceneObject* target, PointerEventData& e);
    static SceneObject* ExecuteUp(SceneObject* target, PointerEventData& e);
    static SceneObject* ExecuteClick(SceneObject* target, PointerEventData& e);
    static SceneObject* ExecuteBeginDrag(SceneObject* target, PointerEventData& e);
    static SceneObject* ExecuteDrag(SceneObject* target, PointerEventData& e);
    static SceneObject* ExecuteEndDrag(SceneObject* target, PointerEventData& e);

    /// True while a press is held.
    static bool pressed();
    /// Delivers this frame's part of the gesture. Called by the frame loop after Input.
    static void ProcessQueued();
    static void Reset();
};

}  // namespace engine
