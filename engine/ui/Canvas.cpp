/*
 * Lays the enabled canvases over the screen, finds the elements under a point and lists what to
 * draw. OnEnable and OnDisable keep the shared list of canvases, and All filters it and sorts it
 * from back to front. Drawing and raycasting walk the same element tree with the same frames, in
 * canvas units that scaleFactor relates to pixels, so touches land where things are drawn. The
 * rest registers the UI components and their fields.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/PackageSettings.h"
#include "engine/core/EngineContext.h"
#include "engine/input/Input.h"
#include "engine/render/RenderFields.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
namespace {

// The enabled canvases in enabling order; emptied by OnDisable as scenes go at a reset.
struct EnabledCanvases {
    std::vector<Ref<Canvas>> list;
};

std::vector<Ref<Canvas>>& Canvases() {
    return EngineContext::Part<EnabledCanvases>(ResetStage::Lifecycle).list;
}

class CanvasRaycaster : public PointerRaycaster {
public:
    int order() const override { return 0; }
    void RaycastAll(Vec2 screen, std::vector<SceneObject*>& out) const override {
        Canvas::RaycastAll(screen, out);
    }
};

// One raycaster serves all canvases, since Canvas::RaycastAll goes through them itself.
CanvasRaycaster& Raycaster() {
    static CanvasRaycaster raycaster;
    return raycaster;
}

// Pre-order walk of the active tree under a canvas with each element's frame.
template <class F>
void WalkFrames(const SceneObject& o, const UIFrame& frame, F& visit) {
    // Parents come before their children and siblings go in order, so later visits lie in front.
    // An inactive child is skipped with everything below it, while o itself is not tested.
    visit(o, frame);
    for (const auto& child : o.children())
        if (child->activeSelf()) WalkFrames(*child, frame.Child(*child), visit);
}

Rect ToScreen(const Rect& r, float s) {
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

}  // namespace

float Canvas::scaleFactor() const {
    Vec2 ref = referenceResolution;
    if (ref.x <= 0 || ref.y <= 0) {
        const Int2 r = PackageSettings::referenceResolution();
        ref = {float(r.x), float(r.y)};
    }
    const Int2 screen = Input::screenSize();
    // Without usable sizes the factor is 1, which keeps the logarithms below and the divisions by
    // the factor elsewhere valid.
    if (ref.x <= 0 || ref.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float logW = std::log2(float(screen.x) / ref.x);
    const float logH = std::log2(float(screen.y) / ref.y);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blends the two ratios as logarithms, so that at 0.5 a doubled width and a halved height
    // cancel out. A reference of 800 by 600 on a 3200 by 600 screen gives logs 2 and 0; halfway is
    // 1, a factor of 2, where a plain mean of 4 and 1 would give 2.5.
    return std::exp2(logW + (logH - logW) * m);
}

// The screen in canvas units: 3200 by 600 pixels at factor 2 make 1600 by 300.
Vec2 Canvas::size() const {
    const Int2 screen = Input::screenSize();
    const float s = scaleFactor();
    return {float(screen.x) / s, float(screen.y) / s};
}

UIFrame Canvas::RootFrame() const {
    UIFrame f;
    const Vec2 sz = size();
    f.local = {0, 0, sz.x, sz.y};
    return f;
}

std::vector<Canvas*> Canvas::All() {
    std::vector<Canvas*> out;
    for (const auto& c : Canvases())
        if (Canvas* canvas = c.Get(); canvas && canvas->isActiveAndEnabled()) {
            // A canvas inside another is an element of the outer one.
            const SceneObject* p = canvas->sceneObject().parent();
            if (p && p->GetComponentInParent<Canvas>()) continue;
            out.push_back(canvas);
        }
    // Stable, so canvases with equal sortingOrder stay in enabling order, the later one in front.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

void Canvas::RaycastAll(Vec2 screen, std::vector<SceneObject*>& out) {
    const auto canvases = All();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const Canvas& canvas = **it;
        const float s = canvas.scaleFactor();
        const Vec2 point{screen.x / s, screen.y / s};
        // Marks where this canvas's hits begin, so that only they are reversed below and the
        // canvases, walked front to back, keep their order.
        const size_t first = out.size();
        // A miss returns from this visit only; the walk goes on, so children that reach outside
        // their parent can still be hit.
        auto visit = [&](const SceneObject& o, const UIFrame& f) {
            // The rectangle first: most elements are not under the point, and the cast
            // to a graphic costs more than the test.
            if (!f.CanvasRect().Contains(point)) return;
            for (const auto& c : o.components()) {
                const auto* g = dynamic_cast<const Graphic*>(c.get());
                if (!g || !g->raycastTarget || !g->enabled()) continue;
                out.push_back(const_cast<SceneObject*>(&o));
                // One graphic is enough, so an object is listed once per walk however many it has.
                break;
            }
        };
        WalkFrames(canvas.sceneObject(), canvas.RootFrame(), visit);
        std::reverse(out.begin() + std::ptrdiff_t(first), out.end());  // front first
    }
}

void Canvas::CollectDrawItems(std::vector<DrawItem>& out) {
    for (const Canvas* canvas : All()) {
        const float s = canvas->scaleFactor();
        auto visit = [&](const SceneObject& o, const UIFrame& f) {
            // Unlike in the raycast, each enabled graphic of an object gives an item of its own,
            // whether or not it is a raycastTarget.
            for (const auto& c : o.components())
                if (const auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->enabled())
                    out.push_back({g, ToScreen(f.CanvasRect(), s)});
        };
        WalkFrames(canvas->sceneObject(), canvas->RootFrame(), visit);
    }
}

void Canvas::OnEnable() {
    Canvases().push_back(this);
    PointerEvents::AddRaycaster(&Raycaster());
}

void Canvas::OnDisable() {
    // Also drops entries whose canvas is already gone.
    std::erase_if(Canvases(), [this](const Ref<Canvas>& c) { return !c || c.Get() == this; });
}

/// "UpperLeft" .. "LowerRight".
template <>
struct FieldIO<TextAnchor> {
    static std::string Type() {
        return "\"UpperLeft\", \"UpperCenter\", \"UpperRight\", \"MiddleLeft\", "
               "\"MiddleCenter\", \"MiddleRight\", \"LowerLeft\", \"LowerCenter\" or "
               "\"LowerRight\"";
    }
    static bool Read(const json::Node& n, TextAnchor& out, LoadContext&) {
        std::string s;
        return ReadValue(n, s) && Text::ParseAnchor(s, out);
    }
    static void Write(FieldWriter& w, const TextAnchor& v) {
        w.String(std::string(Text::AnchorName(v)));
    }
};

namespace {

// Shared by Text and RichText. The casts turn pointers to members of Text and Graphic into
// pointers to members of T, the type the builder is for.
template <class T>
void TextFields(TypeBuilder<T, Component>& b) {
    b.Field("text", static_cast<std::string T::*>(&Text::text))
        .Field("fontSize", static_cast<int T::*>(&Text::fontSize))
        .Field("richText", static_cast<bool T::*>(&Text::richText))
        .Field("alignment", static_cast<TextAnchor T::*>(&Text::alignment))
        .Field("color", static_cast<Color T::*>(&Graphic::color))
        .Field("raycastTarget", static_cast<bool T::*>(&Graphic::raycastTarget));
}

}  // namespace

void RegisterUIComponents() {
    ComponentRegistry::Register<Canvas>("Canvas")
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
    ComponentRegistry::Register<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Range(0, 1)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Range(0, 1)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta);
    ComponentRegistry::Register<Image>("Image")
        .Field("sprite", &Image::sprite)
        .Field("sliced", &Image::sliced)
        .Field("border", &Image::border)
        .Range(0)
        .Field("color", static_cast<Color Image::*>(&Graphic::color))
        .Field("raycastTarget", static_cast<bool Image::*>(&Graphic::raycastTarget));
    ComponentRegistry::Register<RawImage>("RawImage")
        .Field("color", static_cast<Color RawImage::*>(&Graphic::color))
        .Field("raycastTarget", static_cast<bool RawImage::*>(&Graphic::raycastTarget));
    auto text = ComponentRegistry::Register<Text>("Text");
    TextFields(text);
    auto rich = ComponentRegistry::Register<RichText>("RichText");
    TextFields(rich);
    // The click event, like the slider's current value and its change event below, is not
    // registered as a field.
    ComponentRegistry::Register<Button>("Button").Field("interactable", &Button::interactable);
    ComponentRegistry::Register<Slider>("Slider")
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("interactable", &Slider::interactable);
}

}  // namespace engine
