#pragma once

#include "game/frame/BaseSingleton.h"

namespace game {

/// The placement preview and the guided merge.
class PreBuildMgr : public game::BaseSingleton<PreBuildMgr> {
public:
    void Init() override;

private:
    friend class game::BaseSingleton<PreBuildMgr>;
    PreBuildMgr() = default;
};

}  // namespace game
