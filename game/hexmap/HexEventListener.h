#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace game {

/// One animator grid event and the state it switches to.
struct HexEventData {
    int eventId = 0;
    std::string animationName;
};

/// An animated model of the scene that plays states when animator grid events arrive.
/// It registers itself with the hex game starter when it starts.
class HexEventListener : public engine::Component {
public:
    /// Every entry of the id switches the animator at once, in order: the last one shows.
    void OnEvent(int eventId);

    std::vector<HexEventData> DataList;

protected:
    void Start() override;

private:
    // Switches the first animation controller on this object or below to the state.
    void PlayState(const std::string& state);
};

}  // namespace game
