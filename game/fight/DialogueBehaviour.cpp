/*
 * ProcessFrame sends the line to the UI on the first frame with weight and may schedule a pause,
 * which OnBehaviourPause uses up at the clip's end. Both flags are clear after that, so the clip
 * can play again.
 */
#include "game/fight/DialogueBehaviour.h"

#include "game/fight/GameManager.h"
#include "game/fight/UIManager.h"

namespace game {

DialogueBehaviour::DialogueBehaviour(const DialogueClip& clip)
    : characterName(clip.characterName),
      dialogueLine(clip.dialogueLine),
      dialogueSize(clip.dialogueSize),
      hasToPause(clip.hasToPause) {}

void DialogueBehaviour::ProcessFrame(float weight) {
    if (!clipPlayed && weight > 0) {
        if (UIManager* ui = UIManager::Instance())
            ui->SetDialogue(characterName, dialogueLine, dialogueSize);
        if (hasToPause) pauseScheduled = true;
        clipPlayed = true;
    }
}

void DialogueBehaviour::OnBehaviourPause() {
    if (pauseScheduled) {
        // Cleared before pausing, so a further call without a new showing hides the panel instead
        // of pausing again.
        pauseScheduled = false;
        if (GameManager* gm = GameManager::Instance()) gm->PauseTimeline(director.Get());
    } else if (UIManager* ui = UIManager::Instance()) {
        ui->ToggleDialoguePanel(false);
    }
    clipPlayed = false;
}

}  // namespace game
