#pragma once

namespace engine {

/// Registers the engine's own component kinds for scene and template files. It lives here,
/// above every module it names, so that no module below has to know the others.
void RegisterEngineComponents();

}  // namespace engine
