#include "engine/ui/TouchSurface.h"

#include <algorithm>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/EngineContext.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
namespace {

// Every enabled surface covers the whole screen, behind any other raycaster.
class SurfaceRaycaster : public PointerRaycaster {
public:
    int order() const override { return -1000000; }
    void RaycastAll(Vec2, std::vector<SceneObject*>& out) const override {
        // Newest first, since hits are listed front to back.
        for (auto it = surfaces.rbegin(); it != surfaces.rend(); ++it)
            if (TouchSurface* s = it->Get()) out.push_back(&s->sceneObject());
    }
    std::vector<Ref<TouchSurface>> surfaces;  // in enabling order
};

// For the process: pointer events hold its address once a surface is enabled.
SurfaceRaycaster& Surfaces() {
    return EngineContext::Part<SurfaceRaycaster>(ResetStage::Lifecycle);
}

}  // namespace

void TouchSurface::OnEnable() {
    Surfaces().surfaces.push_back(this);
    PointerEvents::AddRaycaster(&Surfaces());
}

void TouchSurface::OnDisable() {
    // Also drops entries whose surface is already gone.
    std::erase_if(Surfaces().surfaces,
                  [this](const Ref<TouchSurface>& s) { return !s || s.Get() == this; });
}

void RegisterTouchSurface() {
    ComponentRegistry::Register<TouchSurface>("TouchSurface");
}

}  // namespace engine
