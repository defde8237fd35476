#pragma once

#include "engine/scene/Component.h"

namespace game {

/// Scales its element down, about its pivot, so that a layout made `DesignWidth` canvas
/// units wide fits its parent's width on a narrow (portrait) screen; never scales up.
class UIFitWidth : public engine::Component {
public:
    float DesignWidth = 1280;

    void Fit();

protected:
    void OnEnable() override { Fit(); }
    void Update() override { Fit(); }
};

}  // namespace game
