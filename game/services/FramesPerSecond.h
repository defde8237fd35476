#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace game {

/// Shows the frame rate, refreshed every updateInterval seconds: the mean of
/// time scale / frame time over the frames of the interval, as a whole number.
class FramesPerSecond : public engine::Component {
public:
    float updateInterval = 0.1f;
    /// The label the rate is shown in (the scene's text label sets it).
    std::function<void(std::string_view)> textDisplay;

    /// What the label shows now.
    const std::string& displayedText() const { return m_shown; }

protected:
    void Start() override;
    void Update() override;

private:
    float accum = 0;
    int frames = 0;
    float timeleft = 0;
    std::string m_shown;
};

}  // namespace game
