#include "game/ui/GuideTalkText.h"

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "game/presentation/UIClickListener.h"

namespace game {

void GuideTalkText::Start() {
    if (SpreadSpeed == 0) SpreadSpeed = 0.2f;
    if (UIClickListener* l = clickGO.Get()) {
        const engine::Ref<GuideTalkText> self(this);
        l->SetCallBack([self] {
            if (GuideTalkText* t = self.Get()) t->HandleClick();
        });
    }
    // A line given before the first frame stays.
    if (!m_started) Reset();
    m_started = true;
}

void GuideTalkText::StartTalk(const std::string& str) {
    Reset();
    ContextStr = str;
    m_length = engine::Text::VisibleLength(str, ContextText && ContextText->richText);
    playing = showing = true;
    m_started = true;
}

void GuideTalkText::Reset() {
    ContextStr.clear();
    m_length = 0;
    totalTime = 0;
    curShowLength = 0;
    playing = showing = false;
    if (engine::Text* label = ContextText.Get()) {
        label->text.clear();
        label->shownCharacters = -1;
    }
    if (engine::SceneObject* tip = ClickTip.Get()) tip->SetActive(false);
}

void GuideTalkText::Update() {
    Step(engine::Time::deltaTime());
}

void GuideTalkText::Step(float seconds) {
    if (!playing) return;
    totalTime += seconds;
    const float speed = SpreadSpeed > 0 ? SpreadSpeed : 0.2f;
    size_t n = static_cast<size_t>(totalTime / speed);
    if (n == static_cast<size_t>(curShowLength)) return;
    n = std::min(n, m_length);
    curShowLength = static_cast<int>(n);
    // The label holds the whole line and shows its first n characters, so the line is laid
    // out at its final width and grows in place, centred or not.
    if (engine::Text* label = ContextText.Get()) {
        label->text = ContextStr;
        label->shownCharacters = static_cast<int>(n);
    }
    if (n >= m_length) {
        playing = false;
        OnPlayComplete();
    }
}

void GuideTalkText::OnPlayComplete() {
    if (engine::SceneObject* tip = ClickTip.Get()) tip->SetActive(true);
}

void GuideTalkText::HandleClick() {
    if (!showing || playing) return;  // still revealing: the tap does nothing
    Reset();
    if (OnTalkComplete) OnTalkComplete();
}

void GuideTalkText::OnPointerClick(engine::PointerEventData&) {
    HandleClick();
}

}  // namespace game
