#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/TemplateRef.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "game/config/TableHold.h"

namespace engine {
class Animator;
}
namespace CsvHelper {
class CsvTalkConfig;
}

namespace game {

class GuideTalkActor;
class GuideTalkText;

/// A scripted conversation: portraits enter, move and speak in turn from the talk table;
/// when the script runs out the curtain plays backwards and the dialogue removes itself.
class GuideTalkController : public engine::Component {
public:
    engine::Ref<GuideTalkText> talkText;
    engine::TemplateRef ActorPrefab;
    engine::Ref<engine::SceneObject> ActorRoot;
    engine::Ref<engine::SceneObject> NameTagRoot;
    // Height given to each name tag under NameTagRoot; only x follows the portrait.
    float NameTagY = 0;

    engine::Ref<engine::Animator> animator;
    bool ListenExit = false;
    bool ListenEnter = false;
    int TalkId = 0;
    int StepIndex = 0;
    const CsvHelper::CsvTalkConfig* config = nullptr;
    CsvHelper::TableHold configHold;  // keeps config while the talk plays
    // One entry per actor id, kept so that a returning actor reuses its portrait.
    std::map<int, engine::Ref<GuideTalkActor>> ActorMap;
    std::map<int, engine::Ref<engine::Image>> NameTagMap;
    engine::Ref<GuideTalkActor> CurrentActor;

    int AddEndAnimationComplete(std::function<void()> call);
    void RemoveEndAnimationComplete(int token);

    void SetTalkId(int val) { TalkId = val; }
    void StartTalk();
    void StartProcess() { StartTalk(); }
    void PlayEnterAnimation() { StartTalk(); }
    void OnEnterAnimationComplete() { StartTalk(); }
    void PlayNextStep();
    GuideTalkActor* UpdateActorObject(int actorId, const std::string& resPath,
                                      const std::string& nameTagResPath, int layerIndex);
    void PlayActorMove(GuideTalkActor* actor, engine::Vec3 pos, float duration, float waittime);
    void PlayActorTalk(GuideTalkActor* actor, const std::string& textContent,
                       const std::string& audioPath);
    void OnActorTalkComplete();
    void PlayExitAnimation();
    void HandleMovePlayNext(float waittime);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Finish();
    void PlayStep();
    bool m_stepping = false;   // inside PlayNextStep
    bool m_stepAgain = false;  // a step asked for the next one meanwhile
    std::vector<std::pair<int, std::function<void()>>> m_endComplete;
    int m_nextToken = 1;
    bool m_exiting = false;
};

}  // namespace game
