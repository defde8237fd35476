#include "game/services/ServiceSettings.h"

namespace game {

ServiceSettings& ServiceSettings::Current() {
    static ServiceSettings settings;
    return settings;
}

void ServiceSettings::Reset() {
    Current() = ServiceSettings{};
}

}  // namespace game
