#pragma once

#include "engine/scene/Component.h"

namespace engine {

/// A full-screen target behind the UI: the pointer is always over it where nothing else
/// is. Put it on the object whose components handle touches on the world (the map's
/// touch input). With several, the one enabled last lies in front.
class TouchSurface : public Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Registers TouchSurface for scene and template files.
void RegisterTouchSurface();

}  // namespace engine
