/*
 * Drives a confirm/refuse widget from set-up to its one answer. SetBtnInfo ties the buttons to the
 * click handlers and stores the callbacks; a refusal answers within the click, while a
 * confirmation only starts a countdown that Update runs down before OnAinmationPlayEnd answers.
 * isClickBtn marks the countdown and m_answered the answer given, and together they decide which
 * later clicks still count.
 */
#include "game/ui/CommonBuildingUI.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/frame/Link.h"
#include "game/presentation/UIClickListener.h"
#include "game/ui/WidgetPlacer.h"

namespace game {
namespace {

UIClickListener* ListenerOf(engine::SceneObject* button) {
    if (!button) return nullptr;
    auto* l = button->GetComponent<UIClickListener>();
    return l ? l : button->AddComponent<UIClickListener>();
}

}  // namespace

void CommonBuildingUI::SetBtnInfo(engine::SceneObject* target, std::function<void()> successCb,
                                  std::function<void()> failCb) {
    sceneObject().SetLocalPosition({0, 0, 0});
    sceneObject().SetLocalScale({1, 1, 1});
    targetTrans = target;
    // The callbacks hold a reference that is looked up at each click, not a plain pointer, so a
    // click after the widget is gone does nothing.
    const engine::Ref<CommonBuildingUI> self(this);
    if (UIClickListener* l = ListenerOf(BtnConfirm.Get())) {
        l->SetRoot(&sceneObject());
        l->SetCallBack([self] {
            if (CommonBuildingUI* w = self.Get()) w->OnClickConfirm();
        });
    }
    if (UIClickListener* l = ListenerOf(BtnRefuse.Get())) {
        l->SetRoot(&sceneObject());
        l->SetCallBack([self] {
            if (CommonBuildingUI* w = self.Get()) w->OnClickRefuse();
        });
    }
    successAction = std::move(successCb);
    failAction = std::move(failCb);
}

void CommonBuildingUI::SetConfirmBtnEnabe(bool enable) {
    engine::SceneObject* button = BtnConfirm.Get();
    if (!button) return;
    if (auto* image = button->GetComponent<engine::Image>()) image->raycastTarget = enable;
    if (auto* b = button->GetComponent<engine::Button>()) b->interactable = enable;
}

// Reads the image alone, so a button without an Image counts as disabled here even when its Button
// is interactable.
bool CommonBuildingUI::ConfirmEnabled() const {
    const engine::SceneObject* button = BtnConfirm.Get();
    const auto* image = button ? button->GetComponent<engine::Image>() : nullptr;
    return image && image->raycastTarget;
}

void CommonBuildingUI::OnClickConfirm() {
    if (m_answered) return;  // it answered already and is going
    // A second confirm before the answer starts the wait again.
    isClickBtn = true;
    if (!AnimationName.empty()) {
        if (auto* animator = sceneObject().GetComponent<engine::Animator>())
            animator->Play(AnimationName);
        // Set even when no Animator is found. With 0.5 seconds and frames of 0.25 the second
        // Update answers; the 0 in the other branch answers at the next Update, not inside the
        // click.
        delayTime = AnimationDuration;
    } else {
        delayTime = 0;
    }
}

void CommonBuildingUI::OnClickRefuse() {
    // Once confirm is pressed a refusal is ignored, even while the countdown still runs.
    if (isClickBtn || m_answered) return;
    m_answered = true;
    if (failAction) {
        auto cb = failAction;
        cb();
    }
    engine::Destroy(&sceneObject());
}

void CommonBuildingUI::OnAinmationPlayEnd() {
    if (m_answered) return;
    // Set before the callback, so a click handled inside it cannot answer again.
    m_answered = true;
    if (successAction) {
        // Runs a copy, so the function stays alive if the callback replaces successAction.
        auto cb = successAction;
        cb();
    }
    engine::Destroy(&sceneObject());
}

void CommonBuildingUI::OnBtnChanged() {
    ListenerOf(BtnConfirm.Get());
    ListenerOf(BtnRefuse.Get());
}

void CommonBuildingUI::Update() {
    if (!isClickBtn || m_answered) return;
    delayTime -= engine::Time::deltaTime();
    if (delayTime <= 0) OnAinmationPlayEnd();
}

void CommonBuildingUI::LateUpdate() {
    engine::SceneObject* root = BtnRoot.Get();
    const engine::SceneObject* target = targetTrans.Get();
    if (root && target) Link<WidgetPlacer>::Get().Follow(*root, *target);
}

}  // namespace game
