#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace game {

/// The small confirm/refuse widget over a building being placed or operated on. It
/// answers once: confirm (after its animation, if any) or refuse, then removes itself.
class CommonBuildingUI : public engine::Component {
public:
    engine::Ref<engine::SceneObject> BtnRoot;  // moved over the target on screen
    engine::Ref<engine::SceneObject> BtnConfirm;
    engine::Ref<engine::SceneObject> BtnRefuse;
    std::string AnimationName;    // state played on confirm; empty: none
    float AnimationDuration = 0;  // seconds between that state and the answer
    std::function<void()> successAction;
    std::function<void()> failAction;
    bool isClickBtn = false;
    float delayTime = 0;
    engine::Ref<engine::SceneObject> targetTrans;

    void SetBtnInfo(engine::SceneObject* target, std::function<void()> successCb,
                    std::function<void()> failCb);
    void SetConfirmBtnEnabe(bool enable);
    /// True when the confirm button takes touches (what SetConfirmBtnEnabe last set).
    bool ConfirmEnabled() const;
    void OnClickConfirm();
    void OnClickRefuse();
    void OnAinmationPlayEnd();
    /// Adds a click listener to each button that lacks one.
    void OnBtnChanged();

protected:
    void Update() override;
    void LateUpdate() override;

private:
    bool m_answered = false;
};

}  // namespace game
