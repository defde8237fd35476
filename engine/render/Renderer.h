#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Camera;
class DrawList2D;
struct Material;
struct Texture;

/// Figures of one rendered frame, as `greenhex run` dumps them.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int textures = 0;     // distinct textures sampled, the stand-in white one not counted
    double cpuMs = 0;     // time spent building and issuing the frame's commands
    int chunksBuilt = 0;  // merged world chunks (re)built for the frame
};

/// Draws the loaded scenes: every enabled camera in depth order (cameras with a target
/// texture first), the renderers its culling mask sees, opaque queues front to back in
/// batches, transparent ones back to front, then the screen-space passes (UI, text).
class Renderer {
public:
    /// Takes the backend that carries the commands out; null leaves no renderer.
    static void SetBackend(std::unique_ptr<RenderBackend> backend);
    static RenderBackend* backend();
    /// Renders one frame to a screen of `size` pixels (nothing without a backend).
    static void RenderFrame(Int2 size);
    /// The same, but hands nothing to the backend when the frame would draw exactly what
    /// the last one drew: true when it drew. The last frame's picture and figures stay.
    static bool RenderFrameIfChanged(Int2 size);
    static const RenderStats& lastFrame();
    /// Renders the current frame and writes it as a PNG; false with `error` set when it
    /// cannot (no pixels with the null backend, an unwritable file).
    static bool Screenshot(const std::string& file, Int2 size, std::string& error);
    /// Fills `target` by drawing `material` over all of it (`source` as its texture, when
    /// given), as the video surface reset and full-screen effects do.
    static void Blit(const Texture* source, const Texture& target, const Material& material);

    /// A screen-space pass run at each rendered frame, after the cameras, in the order
    /// added; returns a token for RemoveOverlay. A pass removed by an earlier one during
    /// a frame is not run in it; one added during a frame runs after the others.
    static int AddOverlay(std::function<void(DrawList2D&)> pass);
    static void RemoveOverlay(int token);

    /// The view-projection of `camera` for a target of `size` pixels.
    static Mat4 ViewProjection(const Camera& camera, Int2 size);

    /// Drops the backend, passes and figures (tests, shutdown).
    static void Reset();

private:
    static bool Render(Int2 size, bool always);
};

}  // namespace engine
