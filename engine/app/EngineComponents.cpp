/*
 * Hands the work to one registration function per engine area, called in a fixed sequence from
 * render to cinema; it keeps no state, and whatever one of them throws reaches the caller and
 * skips the rest.
 */
#include "engine/app/EngineComponents.h"

#include "engine/anim/AnimComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/cinema/CinemaComponents.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TouchSurface.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

void RegisterEngineComponents() {
    RegisterRenderComponents();
    RegisterPhysicsComponents();
    RegisterAnimComponents();
    RegisterTouchSurface();
    RegisterUIComponents();
    RegisterAudioComponents();
    RegisterVideoComponents();
    RegisterNavComponents();
    RegisterCinemaComponents();
}

}  // namespace engine
