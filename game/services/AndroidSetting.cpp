/*
 * Gets an identifier string through a Java proxy class and keeps it after the first success.
 * ProxyClass fills activityContext on its way to the proxy, so it has to run before any call that
 * passes that context. The engine's reset at the Game stage drops both cached values.
 */
#include "game/services/AndroidSetting.h"

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"

namespace game {
namespace {

using engine::AndroidBridge;
using engine::JavaRef;

// The constant is there for its initialiser, which registers the reset during static
// initialisation.
const bool kResetRegistered =
    engine::EngineContext::OnReset(engine::ResetStage::Game, [] { AndroidSetting::ResetState(); });

}  // namespace

void AndroidSetting::ResetState() {
    activityContext = {};
    idfa.clear();
}

// Only the activity is cached; the proxy class is looked up on each call. An empty reference means
// a step failed, and the log says which.
JavaRef AndroidSetting::ProxyClass() {
    if (!activityContext) {
        const JavaRef player = AndroidBridge::FindClass(AndroidBridge::kPlayerClass);
        if (!player) {
            engine::Log::Error("Android Player Null!");
            return {};
        }
        activityContext =
            AndroidBridge::GetStaticObjectField(player, AndroidBridge::kActivityField);
    }
    if (!activityContext) {
        engine::Log::Error("Android Context Null!");
        return {};
    }
    const JavaRef proxy =
        AndroidBridge::FindClass(std::string(LIB_NAME_PREFIX) + "GooglePlayServiceProxy");
    if (!proxy) engine::Log::Error("Android GooglePlayServiceProxy NULL!");
    return proxy;
}

std::string AndroidSetting::GetIdfa() {
    if (!idfa.empty()) return idfa;
    try {
        const JavaRef proxy = ProxyClass();
        if (!proxy) return {};
        if (AndroidBridge::CallStaticBool(proxy, "IsGooglePlayServicescEnable", activityContext))
            idfa = AndroidBridge::CallStaticString(proxy, "GetIdfa", activityContext);
        else
            idfa = engine::DeviceInfo::Get().uniqueIdentifier;
    } catch (const engine::JavaException& e) {
        engine::Log::Error(std::string("[AndroidSetting] GetIdfa java exception: ") + e.what());
        // The cache is still empty at this point, so the next call tries again.
        return {};
    }
    // An error text can arrive as an ordinary string. Clearing it returns an empty result and
    // makes the next call ask again.
    if (idfa.find("Exception") != std::string::npos) idfa.clear();
    return idfa;
}

// False also covers a missing activity or proxy. A JavaException is not caught here and would
// reach the caller.
bool AndroidSetting::IsGooglePlayServiceEnabled() {
    const JavaRef proxy = ProxyClass();
    if (!proxy) return false;
    return AndroidBridge::CallStaticBool(proxy, "IsGooglePlayServicescEnable", activityContext);
}

}  // namespace game
