#pragma once

namespace game {

class HexGameStarter;

/// What the starter does to the hex game's managers, all of which stand above it: the
/// composition root implements it (HexGameStartup) in the order the managers need.
class HexGameSteps {
public:
    static constexpr const char* kLinkName = "HexGameSteps";

    virtual ~HexGameSteps() = default;
    /// The starter was made: the statistics user id and the start-up events.
    virtual void Awake(HexGameStarter&) {}
    /// The starter's first enabled frame: every manager's Init, in order.
    virtual void Start(HexGameStarter&) {}
    /// Each frame, after VeskUpdate went out: the camera and the developer keys.
    virtual void Update(HexGameStarter&) {}
    /// The opening clip ended, the first time.
    virtual void CGPlayComplete(HexGameStarter&) {}
};

}  // namespace game
