/*
 * Maps the names of custom track kinds to factories; Register fills the map, and Make looks a name
 * up and runs its factory.
 */
#include "engine/timeline/TrackKinds.h"

#include <map>

#include "engine/timeline/PlayableTrack.h"

namespace engine {
namespace {

std::map<std::string, TrackKinds::Factory, std::less<>>& Kinds() {
    // Built on first use, so registering during static initialization works too.
    static std::map<std::string, TrackKinds::Factory, std::less<>> kinds;
    return kinds;
}

}  // namespace

void TrackKinds::Register(std::string kind, Factory make) {
    // Registering a name again replaces its factory.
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
