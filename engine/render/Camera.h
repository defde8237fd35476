#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/EnabledList.h"
#include "engine/scene/Component.h"

namespace engine {

struct Texture;

/// A camera of the scene. The renderer draws, for each enabled camera in depth order, the
/// objects whose layer bit is set in its culling mask.
class Camera : public Component {
public:
    uint32_t cullingMask = 0xFFFFFFFFu;  // bit n: layer n is drawn
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    float fieldOfView = 60;      // vertical, degrees
    float depth = 0;             // lower draws first
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    enum class Clear { SolidColor, DepthOnly, Nothing };
    Clear clearFlags = Clear::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    Rect viewport{0, 0, 1, 1};  // normalised to the target
    /// Draw into this render texture instead of the screen.
    std::shared_ptr<Texture> targetTexture;

    bool SeesLayer(int layer) const { return (cullingMask >> (layer & 31)) & 1u; }

    ~Camera() override { EnabledList<Camera>::Remove(this); }

protected:
    void OnEnable() override { EnabledList<Camera>::Add(this); }
    void OnDisable() override { EnabledList<Camera>::Remove(this); }

private:
    friend class EnabledList<Camera>;
    int m_enabledIndex = -1;
};

/// Registers the engine's own component kinds for scene and template files.
void RegisterEngineComponents();

}  // namespace engine
