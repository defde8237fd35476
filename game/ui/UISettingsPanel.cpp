/*
 * Keeps the panel's widgets in step with GameSettings. Show copies the stored settings into the
 * widgets. Start calls it once, then adds listeners that write a user's change to GameSettings and
 * call Show again, so what appears is the stored, rounded value. Widgets that are not set are
 * skipped.
 */
#include "game/ui/UISettingsPanel.h"

#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/GameSettings.h"

namespace game {

void UISettingsPanel::ShowFill(engine::Slider* slider) {
    engine::SceneObject* fill = slider ? slider->sceneObject().Find("Fill") : nullptr;
    auto* rect = fill ? fill->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    // The anchors cover the left part of the parent: a normalized value of 0.3 puts them at 0 and
    // 30% of its width.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {slider->normalizedValue(), 1};
}

void UISettingsPanel::Show() {
    // Set without notifying, because the listeners added in Start call Show themselves and would
    // be triggered again from here.
    if (engine::Slider* s = MusicSlider.Get())
        s->SetValueWithoutNotify(static_cast<float>(GameSettings::Music()) / 100);
    if (engine::Slider* s = SoundSlider.Get())
        s->SetValueWithoutNotify(static_cast<float>(GameSettings::Sound()) / 100);
    ShowFill(MusicSlider.Get());
    ShowFill(SoundSlider.Get());
    if (engine::Text* label = MuteLabel.Get())
        label->text = GameSettings::Muted() ? MutedText : SoundOnText;
}

void UISettingsPanel::Start() {
    Show();
    const engine::Ref<UISettingsPanel> self(this);
    // Rounds to the nearest whole percent: 0.456 becomes 46, where a bare cast would give 45.
    const auto percent = [](float v) { return static_cast<int>(std::lround(v * 100)); };
    if (engine::Slider* s = MusicSlider.Get())
        s->onValueChanged.AddListener([self, percent](float v) {
            GameSettings::SetMusic(percent(v));
            // The panel may be gone by now; the setting is stored either way.
            if (UISettingsPanel* p = self.Get()) p->Show();
        });
    if (engine::Slider* s = SoundSlider.Get())
        s->onValueChanged.AddListener([self, percent](float v) {
            GameSettings::SetSound(percent(v));
            if (UISettingsPanel* p = self.Get()) p->Show();
        });
    if (engine::Button* b = MuteButton.Get())
        b->onClick.AddListener([self] {
            GameSettings::SetMuted(!GameSettings::Muted());
            if (UISettingsPanel* p = self.Get()) p->Show();
        });
}

}  // namespace game
