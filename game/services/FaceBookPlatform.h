#pragma once

#include "game/frame/BaseSingleton.h"

namespace game {

/// Initialises the analytics SDK once per process.
class FaceBookPlatform : public game::BaseSingleton<FaceBookPlatform> {
public:
    void Init() override;

private:
    friend class game::BaseSingleton<FaceBookPlatform>;
    FaceBookPlatform() = default;
};

}  // namespace game
