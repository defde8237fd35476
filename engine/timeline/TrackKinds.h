#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class PlayableTrack;

/// The custom track kinds by name.
class TrackKinds {
public:
    using Factory = std::function<std::shared_ptr<PlayableTrack>()>;
    static void Register(std::string kind, Factory make);
    /// A new track of `kind`, or null when no such kind is registered.
    static std::shared_ptr<PlayableTrack> Make(std::string_view kind);
    static void Clear();
};

}  // namespace engine
