#pragma once

#include <vector>

#include "engine/assets/TemplateRef.h"
#include "engine/scene/Object.h"
#include "game/frame/GameEvent.h"
#include "game/story/OptionData.h"
#include "game/story/StoryBaseNode.h"

namespace engine {
class SceneObject;
}

namespace game {

/// Shows a choice panel and, when SELECT_OPTION brings a choice index, enters only the
/// nodes connected to that choice's port ("exitList i").
class OptionNode : public StoryBaseNode {
public:
    engine::TemplateRef UIPrefab;
    std::vector<OptionData> exitList;
    engine::Ref<engine::SceneObject> curUIGo;

    void OnEnter() override;
    void OnSelectOption(int index);
    void OnFinish() override;

protected:
    void Init() override;

private:
    FGEventDelegate<GameEvent::SELECT_OPTION> Listener() {
        return FGEventDelegate<GameEvent::SELECT_OPTION>::Of<&OptionNode::OnSelectOption>(this);
    }
};

}  // namespace game
