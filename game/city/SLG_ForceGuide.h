#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace game {

/// A full-screen guide that blocks the city until its one button is pressed.
class SLG_ForceGuide : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Btn;  // carries a UIClickListener
    std::function<void()> FinishEvent;

    void SetCallBack(std::function<void()> cb) { FinishEvent = std::move(cb); }
    void OnClickEvent();

protected:
    void Start() override;
};

}  // namespace game
