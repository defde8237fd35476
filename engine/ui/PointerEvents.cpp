#include "engine/ui/PointerEvents.h"

#include <algorithm>
#include <exception>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

struct Fed {
    Vec2 position;
    int button;
};

struct State {
    std::vector<const PointerRaycaster*> raycasters;
    int pointerId = Input::kNoPointer;  // the Input pointer the gesture follows
    bool pressed = false;
    PointerEventData data;
    Ref<SceneObject> clickTarget;  // the click handler found at the press
    float dragThreshold = 0;

    // The gesture ends; built-in raycasters outlive a reset.
    void Reset() {
        auto kept = std::move(raycasters);
        *this = State{};
        raycasters = std::move(kept);
    }
};

State& S() {
    return EngineContext::Part<State>(ResetStage::Frame, PartLife::ClearedAtReset);
}

// The first of `o` and its parents with a component of handler kind H.
template <class H>
SceneObject* HandlerObject(SceneObject* o) {
    for (; o; o = o->parent())
        for (const auto& c : o->components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return o;
    return nullptr;
}

// Calls `call` on every enabled component of kind H on the handler object.
template <class H, class F>
SceneObject* Execute(SceneObject* target, F&& call) {
    SceneObject* o = HandlerObject<H>(target);
    if (!o) return nullptr;
    const Ref<SceneObject> alive(o);
    for (size_t i = 0; alive && i < o->components().size(); ++i) {
        Component* c = o->components()[i].get();
        auto* h = dynamic_cast<H*>(c);
        if (!h || !c->isActiveAndEnabled()) continue;
        try {
            call(*h);
        } catch (const std::exception& ex) {
            Log::Error("pointer handler on " + o->ToString() + " threw: " + ex.what());
        }
    }
    return o;
}

SceneObject* Topmost(Vec2 screen) {
    const auto all = PointerEvents::RaycastAll(screen);
    return all.empty() ? nullptr : all.front();
}

void DeliverPress(const Fed& f) {
    State& g = S();
    PointerEventData& d = g.data;
    d = PointerEventData{};
    d.button = f.button;
    d.position = f.position;
    d.pressPosition = f.position;
    g.pressed = true;
    SceneObject* top = Topmost(f.position);
    SceneObject* pressed =
        Execute<IPointerDownHandler>(top, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    SceneObject* click = HandlerObject<IPointerClickHandler>(top);
    d.pointerPress = pressed ? pressed : click;
    g.clickTarget = click;
    d.pointerDrag = HandlerObject<IDragHandler>(top);
}

void DeliverMove(const Fed& f) {
    State& g = S();
    PointerEventData& d = g.data;
    d.delta = f.position - d.position;
    d.position = f.position;
    if (!g.pressed) return;
    SceneObject* dragTarget = d.pointerDrag.Get();
    if (!d.dragging && Vec2::Distance(f.position, d.pressPosition) >= S().dragThreshold) {
        d.dragging = true;
        if (dragTarget)
            Execute<IBeginDragHandler>(dragTarget, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    }
    if (d.dragging && (dragTarget = d.pointerDrag.Get()))
        Execute<IDragHandler>(dragTarget, [&](IDragHandler& h) { h.OnDrag(d); });
}

// A cancelled touch (the system took it away) ends without a click.
void DeliverRelease(const Fed& f, bool canceled = false) {
    State& g = S();
    PointerEventData& d = g.data;
    if (!g.pressed) return;
    d.delta = f.position - d.position;
    d.position = f.position;
    g.pressed = false;
    if (SceneObject* pressed = d.pointerPress.Get())
        Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    SceneObject* top = Topmost(f.position);
    SceneObject* click = g.clickTarget.Get();
    if (click && !canceled && !d.dragging && HandlerObject<IPointerClickHandler>(top) == click)
        Execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.dragging) {
        if (SceneObject* drag = d.pointerDrag.Get())
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
    d.dragging = false;
    d.pointerPress.Reset();
    d.pointerDrag.Reset();
    g.clickTarget.Reset();
}

}  // namespace

void PointerEvents::Press(Vec2 screen, int button) {
    Input::MouseButtonEvent(button, true, screen);
}

void PointerEvents::Move(Vec2 screen) {
    Input::MouseMove(screen);
}

void PointerEvents::Release(Vec2 screen, int button) {
    Input::MouseButtonEvent(button, false, screen);
}

std::vector<SceneObject*> PointerEvents::RaycastAll(Vec2 screen) {
    std::vector<SceneObject*> out;
    auto ordered = S().raycasters;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const PointerRaycaster* a, const PointerRaycaster* b) {
                         return a->order() > b->order();
                     });
    for (const PointerRaycaster* r : ordered)
        r->RaycastAll(screen, out);
    return out;
}

void PointerEvents::AddRaycaster(const PointerRaycaster* raycaster) {
    State& g = S();
    if (std::find(g.raycasters.begin(), g.raycasters.end(), raycaster) == g.raycasters.end())
        g.raycasters.push_back(raycaster);
}

void PointerEvents::RemoveRaycaster(const PointerRaycaster* raycaster) {
    std::erase(S().raycasters, raycaster);
}

SceneObject* PointerEvents::ExecuteDown(SceneObject* target, PointerEventData& e) {
    return Execute<IPointerDownHandler>(target,
                                        [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}
SceneObject* PointerEvents::ExecuteUp(SceneObject* target, PointerEventData& e) {
    return Execute<IPointerUpHandler>(target, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
}
SceneObject* PointerEvents::ExecuteClick(SceneObject* target, PointerEventData& e) {
    return Execute<IPointerClickHandler>(target,
                                         [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
}
SceneObject* PointerEvents::ExecuteBeginDrag(SceneObject* target, PointerEventData& e) {
    return Execute<IBeginDragHandler>(target, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
}
SceneObject* PointerEvents::ExecuteEndDrag(SceneObject* target, PointerEventData& e) {
    return Execute<IEndDragHandler>(target, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
}
SceneObject* PointerEvents::ExecuteDrag(SceneObject* target, PointerEventData& e) {
    return Execute<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(e); });
}

float PointerEvents::dragThreshold() {
    return S().dragThreshold;
}

void PointerEvents::SetDragThreshold(float pixels) {
    S().dragThreshold = pixels;
}

bool PointerEvents::pressed() {
    return S().pressed;
}

void PointerEvents::ProcessQueued() {
    State& g = S();
    // One gesture at a time, as on a phone: the primary touch, or the mouse's left button.
    if (g.pointerId == Input::kNoPointer) {
        for (int i = 0; i < Input::pointerCount(); ++i) {
            const Pointer& p = Input::GetPointerAt(i);
            if ((p.primary || p.id == Input::kMousePointerId) && Input::GetPointerDown(p.id)) {
                g.pointerId = p.id;
                DeliverPress({p.pressPosition, 0});
                break;
            }
        }
        if (g.pointerId == Input::kNoPointer) {
            // The right button makes no pointer of Input's; it is a gesture all the same.
            if (Input::GetMouseButtonDown(1)) DeliverPress({Input::mousePosition(), 1});
            if (Input::GetMouseButtonUp(1) && g.pressed && g.data.button == 1)
                DeliverRelease({Input::mousePosition(), 1});
            return;
        }
    }
    const Pointer* p = Input::FindPointer(g.pointerId);
    if (!p) {  // gone without a word: end the gesture where it was
        g.pointerId = Input::kNoPointer;
        DeliverRelease({g.data.position, g.data.button});
        return;
    }
    // Only a move of its own is a drag: the point a release is fed at is where it ends.
    // A move in the frame of the press or of the release counts too (after the press,
    // before the release), so a quick gesture between two frames still drags.
    if (p->moved) DeliverMove({p->position, 0});
    if (Input::GetPointerUp(p->id)) {
        g.pointerId = Input::kNoPointer;
        DeliverRelease({p->position, g.data.button}, p->phase == PointerPhase::Canceled);
    }
}

void PointerEvents::Reset() {
    S().Reset();
}

}  // namespace engine
