/*
 * Takes the text already in the label as the full line, blanks the label at start and then shows
 * as many characters as DisplayPercent asks for, touching the label only when that count changes.
 */
#include "game/story/UITalk.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "game/services/Utils.h"

namespace game {

void UITalk::Start() {
    curShowLength = 0;
    if (!ContextText.Get())
        if (engine::SceneObject* found = Utils::FindTrans(&sceneObject(), "Context", true))
            ContextText = found->GetComponent<engine::Text>();
    engine::Text* label = ContextText.Get();
    if (!label) {
        engine::Log::Error("prefab:" + sceneObject().name() +
                           " 上的UITalkEventListener的ContextText未赋值");
        return;
    }
    ContextStr = label->text;
    m_length = engine::Text::VisibleLength(ContextStr, label->richText);
    m_hasText = true;
    label->text.clear();
}

void UITalk::Update() {
    engine::Text* label = ContextText.Get();
    if (!m_hasText || !label) return;
    const double share = static_cast<double>(DisplayPercent) * static_cast<double>(m_length);
    // Written as a negation so NaN is turned away along with negative shares; shares far too large
    // also go before the cast to int.
    if (!(share >= 0) || share > static_cast<double>(m_length) + 1) return;
    // Rounds down: 0.25 of 10 characters is 2.5 and shows 2.
    const int n = static_cast<int>(std::floor(share));
    if (n == curShowLength || n > static_cast<int>(m_length)) return;
    curShowLength = n;
    label->text = engine::Text::Reveal(ContextStr, static_cast<std::size_t>(n), label->richText);
}

}  // namespace game
