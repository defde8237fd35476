#pragma once

namespace engine {
class SceneObject;
}

namespace game {

/// Places a widget over a world object as the scene it is in lays out its UI: the town
/// sizes its canvas itself (CityUI), the hex map through UIFollow.
class WidgetPlacer {
public:
    static constexpr const char* kLinkName = "WidgetPlacer";

    virtual ~WidgetPlacer() = default;
    virtual void Follow(engine::SceneObject&, const engine::SceneObject&) {}
};

}  // namespace game
