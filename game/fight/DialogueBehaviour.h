#pragma once

#include <string>

#include "engine/timeline/Director.h"
#include "game/fight/DialogueClip.h"

namespace game {

/// Shows its line while its clip plays; at the clip's end either pauses the cut-scene
/// through the GameManager (the line stays up) or hides the panel.
class DialogueBehaviour {
public:
    std::string characterName;
    std::string dialogueLine;
    int dialogueSize = 0;
    bool hasToPause = false;
    bool clipPlayed = false;
    bool pauseScheduled = false;
    engine::Ref<engine::Director> director;

    explicit DialogueBehaviour(const DialogueClip& clip);
    void OnPlayableCreate(engine::Director& d) { director = &d; }
    void ProcessFrame(float weight);
    void OnBehaviourPause();
};

}  // namespace game
