#pragma once

#include "game/city/CityGuideNode.h"

namespace game {

/// A relay: waits for its enter events, then finishes and posts its send events.
class SLG_EventNode : public CityGuideNode {
protected:
    bool TryStart() override {
        OnFinish();
        return true;
    }
};

}  // namespace game
