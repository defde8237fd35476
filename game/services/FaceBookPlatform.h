#pragma once

#include "game/frame/BaseSingleton.h"

namespace game {

/// Initialises the analytics SDK once per process; no event is sent to it.
class FaceBookPlatform : public BaseSingleton<FaceBookPlatform> {
public:
    void Init() override;

    bool Inited = false;

private:
    friend class BaseSingleton<FaceBookPlatform>;
    FaceBookPlatform() = default;
};

}  // namespace game
