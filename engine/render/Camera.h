#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace engine {

/// A camera of the scene. The renderer draws, for each enabled camera in depth order, the
/// objects whose layer bit is set in its culling mask.
class Camera : public Component {
public:
    uint32_t cullingMask = 0xFFFFFFFFu;  // bit n: layer n is drawn
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    float fieldOfView = 60;      // vertical, degrees
    float depth = 0;             // lower draws first

    bool SeesLayer(int layer) const { return (cullingMask >> (layer & 31)) & 1u; }
};

/// Registers the engine's own component kinds for scene and template files.
void RegisterEngineComponents();

}  // namespace engine
