/*
 * Hooks a click on the element's button to running its listed grid events in order.
 */
#include "game/ui/UIBtnEvent.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/frame/Link.h"
#include "game/hexmap/GridEventRunner.h"

namespace game {

void UIBtnEvent::Start() {
    // The listener holds a Ref and checks it, so a click after this component is gone does
    // nothing.
    if (auto* button = sceneObject().GetComponent<engine::Button>())
        button->onClick.AddListener([self = engine::Ref<UIBtnEvent>(this)] {
            if (UIBtnEvent* b = self.Get()) b->OnClickBuild();
        });
}

void UIBtnEvent::OnClickBuild() {
    const auto events = clickEvents;  // an event may remove the button
    for (int id : events)
        Link<GridEventRunner>::Get().DoEvent({0, 0}, id);
}

}  // namespace game
