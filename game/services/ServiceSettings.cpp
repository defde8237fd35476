#include "game/services/ServiceSettings.h"

#include "game/frame/ProcessState.h"

namespace game {
namespace {
bool g_resetRegistered = false;
}  // namespace

ServiceSettings& ServiceSettings::Current() {
    static ServiceSettings settings;
    if (!g_resetRegistered) {
        // A test that changes a setting gets the shipped values back afterwards.
        g_resetRegistered = true;
        ProcessState::OnReset([] { Reset(); });
    }
    return settings;
}

void ServiceSettings::Reset() {
    g_resetRegistered = false;
    Current() = ServiceSettings{};
}

}  // namespace game
