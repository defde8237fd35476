#pragma once

#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

namespace engine::gles3 {

/// The renderer's commands on OpenGL ES 3.0 (or desktop GL 3.3 core). Frames are drawn
/// into an offscreen framebuffer of the screen's size, which Present copies to the window
/// and ReadScreen reads back, so windowed and headless runs share one path.
class Gles3Backend;

/// Makes the backend over the GL context current on this thread; null with `error` set
/// when an entry point is missing or the shaders do not build. `desktopGl` picks the
/// shader version line for a GL core context.
std::unique_ptr<RenderBackend> CreateGles3Backend(void* (*getProc)(const char*), bool desktopGl,
                                                  std::string& error);

}  // namespace engine::gles3
