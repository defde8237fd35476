#pragma once

namespace engine {

class DrawList2D;

/// Draws every enabled canvas's graphics in canvas order: images (their sprite, or a plain
/// rectangle), raw images (their texture and uv part), text and rich text labels (the
/// default font, wrapped at the element's width, placed by their alignment).
void DrawCanvases(DrawList2D& list);

/// Adds DrawCanvases as a screen-space pass of the renderer; call after SetBackend.
void InstallCanvasDrawing();

}  // namespace engine
