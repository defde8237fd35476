/*
 * Works out, for a director time, how strongly each clip of a custom track counts and how far into
 * it the time lies, and looks up the object the track is bound to.
 */
#include "engine/timeline/PlayableTrack.h"

#include <algorithm>

#include "engine/timeline/Director.h"

namespace engine {

float PlayableClip::WeightAt(double t) const {
    if (!ActiveAt(t)) return 0;
    float w = 1;
    const auto since = static_cast<float>(t - start);
    const auto until = static_cast<float>(end - t);
    // The lower ramp wins: for a clip 2..6 with eases 1 and 2, t = 5.5 gives min(1, 3.5 / 1, 0.5 /
    // 2) = 0.25.
    if (easeIn > 0) w = std::min(w, since / easeIn);
    if (easeOut > 0) w = std::min(w, until / easeOut);
    return std::clamp(w, 0.0f, 1.0f);
}

void PlayableTrack::Frames(double t, std::vector<ClipFrame>& out) const {
    out.resize(clipCount());
    for (size_t i = 0; i < out.size(); ++i) {
        const PlayableClip& c = clipAt(i);
        out[i] = {c.WeightAt(t), t - c.start, c.ActiveAt(t)};
    }
}

SceneObject* PlayableTrack::Bound(const Director& director) const {
    return binding.Resolve(director.sceneObject());
}

}  // namespace engine
