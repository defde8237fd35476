#include "engine/timeline/PlayableTrack.h"

#include <algorithm>
#include <map>

#include "engine/core/EngineContext.h"
#include "engine/timeline/Director.h"

namespace engine {
namespace {

std::map<std::string, TrackKinds::Factory, std::less<>>& Kinds() {
    static std::map<std::string, TrackKinds::Factory, std::less<>> kinds;
    return kinds;
}

}  // namespace

float PlayableClip::WeightAt(double t) const {
    if (!ActiveAt(t)) return 0;
    float w = 1;
    const auto since = static_cast<float>(t - start);
    const auto until = static_cast<float>(end - t);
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

void TrackKinds::Register(std::string kind, Factory make) {
    Kinds()[std::move(kind)] = std::move(make);
}

std::shared_ptr<PlayableTrack> TrackKinds::Make(std::string_view kind) {
    const auto it = Kinds().find(kind);
    if (it == Kinds().end()) return nullptr;
    auto track = it->second();
    if (track) track->kind = std::string(kind);
    return track;
}

void TrackKinds::Clear() {
    Kinds().clear();
}

}  // namespace engine
