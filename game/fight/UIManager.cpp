/*
 * Switches parts of the fight's screen on and off and fills in the dialogue text. Every toggle
 * goes through one helper that skips missing objects, so a scene may leave references unset.
 * Placing the selection rectangle and showing it are separate calls, while setting a dialogue line
 * also opens its panel.
 */
#include "game/fight/UIManager.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/fight/GameManager.h"

namespace game {
namespace {

// Compares with the object's own flag, not its parents', so repeated calls cost no further
// SetActive.
void Show(engine::SceneObject* o, bool show) {
    if (o && o->activeSelf() != show) o->SetActive(show);
}

}  // namespace

void UIManager::Start() {
    // Only these two are hidden here; the dialogue panel and the space hint keep the state the
    // scene gave them.
    ToggleSelectionRectangle(false);
    ToggleCameraLockedIcon(false);
    // On a phone there is no space key: a tap on the hint goes on instead.
    if (engine::SceneObject* hint = toggleSpacebarMessage.Get())
        if (auto* button = hint->GetComponent<engine::Button>())
            button->onClick.AddListener([] {
                // Looked up at each tap, so the manager need not exist yet when Start runs.
                // Outside a dialogue moment the tap does nothing.
                GameManager* gm = GameManager::Instance();
                if (gm && gm->gameMode == GameManager::GameMode::DialogueMoment)
                    gm->ResumeTimeline();
            });
}

void UIManager::ToggleSelectionRectangle(bool show) {
    if (selectionRectangle) Show(&selectionRectangle->sceneObject(), show);
}

void UIManager::ToggleCameraLockedIcon(bool show) {
    if (cameraLockedIcon) Show(&cameraLockedIcon->sceneObject(), show);
}

void UIManager::ToggleDialoguePanel(bool show) {
    Show(dialoguePanel.Get(), show);
}

void UIManager::TogglePressSpacebarMessage(bool show) {
    Show(toggleSpacebarMessage.Get(), show);
}

// Moves and sizes the image without showing it. With a canvas scale of 2, a rect 200 by 100 pixels
// centred on (200, 150) gives a size of (100, 50) at (100, 75).
void UIManager::SetSelectionRectangle(engine::Rect rect) {
    engine::Image* image = selectionRectangle.Get();
    if (!image) return;
    engine::SceneObject& o = image->sceneObject();
    auto* rt = o.GetComponent<engine::RectTransform>();
    if (!rt) rt = o.AddComponent<engine::RectTransform>();
    const engine::Canvas* canvas = o.GetComponentInParent<engine::Canvas>();
    // Falls back to 1 without a canvas or with a scale of zero or less, so the divisions below
    // stay valid.
    const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;
    // Anchored at the bottom left of a parent that fills the screen: pixels over scale.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {0, 0};
    // The middle pivot must match the use of the rect's centre as position below.
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {rect.width / scale, rect.height / scale};
    const engine::Vec2 c = rect.center();
    rt->SetAnchoredPosition({c.x / scale, c.y / scale});
}

void UIManager::SetDialogue(const std::string& charName, const std::string& lineOfDialogue,
                            int sizeOfDialogue) {
    if (charNameText) charNameText->text = charName;
    if (dialogueLineText) {
        dialogueLineText->text = lineOfDialogue;
        dialogueLineText->fontSize = sizeOfDialogue;
    }
    // Opened last, so the panel never appears with the previous line. Hiding it again is left to
    // the caller.
    ToggleDialoguePanel(true);
}

}  // namespace game
