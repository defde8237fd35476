#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Text;
}

namespace game {

/// Reveals a talk panel's text: `DisplayPercent` (0 to 1, set by the panel's animation or
/// its file) of it is shown.
class UITalk : public engine::Component {
public:
    engine::Ref<engine::Text> ContextText;
    float DisplayPercent = 0;
    std::string ContextStr;
    int curShowLength = 0;

    /// For the panel's animation events: how much of the text shows.
    void SetDisplayPercent(float percent) { DisplayPercent = percent; }

protected:
    void Start() override;
    void Update() override;

private:
    bool m_hasText = false;
    std::size_t m_length = 0;  // characters of ContextStr
};

}  // namespace game
