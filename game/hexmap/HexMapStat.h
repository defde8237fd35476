#pragma once

#include <functional>
#include <string>

namespace game {

/// Turns happenings of the hex game into statistics events of the statistics service.
class HexMapStat {
public:
    /// The statistics service binds itself here: the user-id set-up, and the sender of one
    /// event (name, parameter text; empty for none). Unbound, events are dropped.
    static void Bind(std::function<void()> initUid,
                     std::function<void(const std::string&, const std::string&)> track);

    /// Makes sure the device's user id exists.
    static void Init();
    static void TrackFacebookEvent(const std::string& eventName, const std::string& param = {});
};

}  // namespace game
