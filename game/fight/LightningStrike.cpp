/*
 * Plays one randomly picked thunder clip through the object's AudioSource, or logs an error and
 * stays silent if clips or source are missing.
 */
#include "game/fight/LightningStrike.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"

namespace game {

void LightningStrike::Start() {
    const int pick = engine::Random::Range(0, 2);
    pitch = engine::Random::Range(0.9f, 1.1f);
    // The pick can be index 1, so two clips must exist before the list is indexed.
    if (thunders.size() < 2) {
        engine::Log::Error("LightningStrike on " + sceneObject().ToString() +
                           " needs two thunders");
        return;
    }
    auto* source = GetComponent<engine::AudioSource>();
    if (!source) {
        engine::Log::Error("LightningStrike on " + sceneObject().ToString() +
                           " has no AudioSource");
        return;
    }
    source->clip = thunders[static_cast<size_t>(pick)];
    source->Play();
}

}  // namespace game
