#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/services/CreateUIDJsonParam.h"

namespace TovoGame {

enum class StatEvent : int {
    CreateUId = 0,
    LOADING_END = 1,
    CG_END_1 = 2,
    CONVERSATION_END_1 = 3,
    REPAIR_MAINCITY_FINISH_1 = 4,
    REPAIR_OCTOPUSCAR_FINISH_1 = 5,
    BUILD_OCTOPUSCAR_FINISH_1 = 6,
    COMPOSE_OCTOPUSCAR_FINISH_1 = 7,
    CONVERSATION_END_2 = 8,
    GUIDE_HALFPOLLUTION_1 = 9,
    GUIDE_GREENING_1 = 10,
    CONVERSATION_END_3 = 11,
    BUILD_CAMP_FINISH_1 = 12,
    CLOUD_CLICK_X_Y = 13,
    CLOUD_CLEAR_X_Y = 14,
    GREENING_X_Y = 15,
};

/// The member name of an event ("LOADING_END"); "" for a value outside the enumeration.
std::string_view StatEventName(StatEvent statEvent);

/// The game's statistics service: keeps the device's user id and sends every statistics
/// event as a remote log record. Main thread only.
class Stat {
public:
    static constexpr const char* STAT_INDEX = "statIndex_";

    /// Reads the user id from the preference "ZellikUID", or makes and stores a new one.
    static void InitUID();
    /// Null until InitUID.
    static const std::optional<std::string>& GetUID();
    static std::string GetKey(StatEvent statEvent);
    /// `param_content`: null or a JSON object text with at least one member.
    static void TrackFacebookEvent(StatEvent statEvent,
                                   std::optional<std::string_view> param_content);

    /// Told of every event as it is handed to the log collector (the runner's stat lines).
    using Listener =
        std::function<void(std::string_view name, std::optional<std::string_view> param)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int token);
};

}  // namespace TovoGame
