/*
 * Passes two platform requests straight on, one to the settings class and one to the engine.
 */
#include "game/services/ExportFunction.h"

#include "engine/app/Application.h"
#include "game/services/AndroidSetting.h"

namespace game {

std::string ExportFunction::AdvertiseId() {
    return AndroidSetting::GetIdfa();
}

void ExportFunction::SafeExit() {
    engine::Application::Quit();
}

}  // namespace game
