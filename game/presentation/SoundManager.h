#pragma once

#include "game/frame/BaseSingleton.h"

namespace HexProject {

/// Background music and one-shot sound effects.
class SoundManager : public game::BaseSingleton<SoundManager> {
public:
    void Init() override;

private:
    friend class game::BaseSingleton<SoundManager>;
    SoundManager() = default;
};

}  // namespace HexProject
