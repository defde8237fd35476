#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace game {

/// The settings panel: two sliders (0 to 1) for the music and sound volumes and a mute
/// button, showing and changing the stored settings (GameSettings). Each slider's child
/// "Fill" (a RectTransform) is stretched to the slider's value; `MuteLabel` reads
/// `MutedText` or `SoundOnText`.
class UISettingsPanel : public engine::Component {
public:
    engine::Ref<engine::Slider> MusicSlider;
    engine::Ref<engine::Slider> SoundSlider;
    engine::Ref<engine::Button> MuteButton;
    engine::Ref<engine::Text> MuteLabel;
    std::string MutedText = "静音：开";
    std::string SoundOnText = "静音：关";

    /// The sliders, fills and label from the stored settings.
    void Show();

protected:
    void Start() override;

private:
    static void ShowFill(engine::Slider* slider);
};

}  // namespace game
