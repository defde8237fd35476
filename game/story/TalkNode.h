#pragma once

#include "engine/assets/TemplateRef.h"
#include "engine/scene/Object.h"
#include "game/story/BaseEventNode.h"

namespace engine {
class SceneObject;
}

namespace game {

/// After its enter events, shows the talk panel `talkContext`; finishes at the Talk_End
/// its panel reports.
class TalkNode : public BaseEventNode {
public:
    engine::TemplateRef talkContext;
    engine::Ref<engine::SceneObject> curTalkGo;

    void OnEnter() override;
    void OnTalkEnd(int button);
    void OnFinish() override;

protected:
    void OnEnterConditionMet() override;

private:
    FGEventDelegate<GameEvent::Talk_End> Listener() {
        return FGEventDelegate<GameEvent::Talk_End>::Of<&TalkNode::OnTalkEnd>(this);
    }
};

}  // namespace game
