#pragma once

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"

namespace game {

/// Copies the game's log messages to "outlog.txt" in the persistent-data folder: errors and
/// plain messages as their text, exceptions with their stack, warnings and assertions not
/// at all. Not the remote log (TovoGame::LogManager): this one stays on the device.
class LogManager : public engine::Component {
public:
    /// The file of the live component; "" until one starts.
    inline static std::string WriteFilePath;

    ~LogManager() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnMessage(const engine::LogMessage& message);
    void Close();

    std::FILE* fs = nullptr;
    int m_logToken = 0;
    int m_quitToken = 0;
    bool m_reporting = false;  // a write error being logged comes back here: not again
};

}  // namespace game
