#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace game {

class UIClickListener;

/// The text box of a guide dialogue: reveals its line character by character and, once the
/// line is complete, a tap on it goes on (`OnTalkComplete`).
class GuideTalkText : public engine::Component, public engine::IPointerClickHandler {
public:
    std::function<void()> OnTalkComplete;
    engine::Ref<engine::Text> ContextText;
    float SpreadSpeed = 0;  // seconds per character; 0 means 0.2
    engine::Ref<engine::SceneObject> ClickTip;
    engine::Ref<UIClickListener> clickGO;

    std::string ContextStr;
    float totalTime = 0;
    int curShowLength = 0;
    bool playing = false;
    bool showing = false;

    void StartTalk(const std::string& str);
    void Reset();
    void OnPlayComplete();
    void HandleClick();
    /// Advances the reveal by `seconds` (Update does this with the frame time).
    void Step(float seconds);
    bool complete() const { return showing && !playing; }

    void OnPointerClick(engine::PointerEventData& e) override;

protected:
    void Start() override;
    void Update() override;

private:
    size_t m_length = 0;  // characters of ContextStr
    bool m_started = false;
};

}  // namespace game
