#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/ui/Graphic.h"
#include "game/frame/Singleton.h"

namespace game {

/// The fight's screen furniture: the selection rectangle, the framing icon, the dialogue
/// panel and the hint that space (or a tap on the hint) goes on.
class UIManager : public Singleton<UIManager> {
public:
    engine::Ref<engine::Image> selectionRectangle;
    engine::Ref<engine::Image> cameraLockedIcon;
    engine::Ref<engine::RichText> charNameText;
    engine::Ref<engine::RichText> dialogueLineText;
    engine::Ref<engine::SceneObject> toggleSpacebarMessage;
    engine::Ref<engine::SceneObject> dialoguePanel;

    void ToggleSelectionRectangle(bool show);
    void ToggleCameraLockedIcon(bool show);
    void ToggleDialoguePanel(bool show);
    void TogglePressSpacebarMessage(bool show);
    /// `rect` in screen pixels: the rectangle image is centred on it and takes its size.
    void SetSelectionRectangle(engine::Rect rect);
    void SetDialogue(const std::string& charName, const std::string& lineOfDialogue,
                     int sizeOfDialogue);

protected:
    void Start() override;
};

}  // namespace game
