#pragma once

#include <string>
#include <string_view>

#include "engine/platform/AndroidBridge.h"

namespace game {

/// The bridge to the app's own Android code for the advertising id. Off Android the player
/// class cannot be reached, so the id is "" after the error "Android Player Null!".
class AndroidSetting {
public:
    static constexpr std::string_view LIB_NAME_PREFIX = "tovo.android.notification.";

    /// The advertising id, kept once known.
    static std::string GetIdfa();
    static bool IsGooglePlayServiceEnabled();

    inline static engine::JavaRef activityContext;
    inline static std::string idfa;

    static void ResetState();

private:
    /// Steps shared by both calls: the activity, then the proxy class; null after the
    /// matching error line.
    static engine::JavaRef ProxyClass();
};

}  // namespace game
