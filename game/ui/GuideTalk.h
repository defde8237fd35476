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
#include "engine/ui/PointerEvents.h"

namespace engine {
class Animator;
}
namespace CsvHelper {
class CsvTalkConfig;
}

namespace game {

class GuideTalkController;
class UIClickListener;

/// The text box of a guide dialogue: reveals its line character by character and, once the
/// line is complete, a tap on it goes on (`OnTalkComplete`).
class GuideTalkText : public engine::Component, public engine::IPointerClickHandler {
public:
    std::function<void()> OnTalkComplete;
    engine::Ref<engine::Text> ContextText;
    float SpreadSpeed = 0;  // seconds per character; 0 means 0.2
    engine::Ref<engine::SceneObject> ClickTip;
    engine::Ref<UIClickListener> clickGO;

    std::string ContextStr;
    float totalTime = 0;
    int curShowLength = 0;
    bool playing = false;
    bool showing = false;

    void StartTalk(const std::string& str);
    void Reset();
    void OnPlayComplete();
    void HandleClick();
    /// Advances the reveal by `seconds` (Update does this with the frame time).
    void Step(float seconds);
    bool complete() const { return showing && !playing; }

    void OnPointerClick(engine::PointerEventData& e) override;

protected:
    void Start() override;
    void Update() override;

private:
    size_t m_length = 0;  // characters of ContextStr
    bool m_started = false;
};

/// One portrait of a guide dialogue, highlighted while its actor speaks, with a name tag.
class GuideTalkActor : public engine::Component {
public:
    engine::Color ColorNormal{0.5f, 0.5f, 0.5f, 1};
    float ScaleNormal = 0.9f;
    float Duration = 0.2f;
    engine::Ref<engine::Image> ImageActor;
    engine::Ref<engine::SceneObject> NameTagRoot;  // unused: the controller's root is used

    GuideTalkController* controller = nullptr;
    int ActorId = 0;
    std::string ResPath;
    int SiblingIndexCache = 0;
    engine::Ref<engine::Image> NameTag;
    bool isHighlight = false;

    void UpdateActorImage(const std::string& resPath);
    void UpdateNameTagImage(const std::string& resPath);
    void UpdateImage(engine::Image* image, const std::string& resPath);
    void PlayTalkAnimation();
    void OnTalkComplete();
    void PlayHighlight(bool immediately);
    void PlayHighlightReverse(bool immediately);
    void SetLayerIndex(int index);

private:
    void Animate(engine::Vec3 scale, engine::Color tint, bool immediately);
};

/// A scripted conversation: portraits enter, move and speak in turn from the talk table;
/// when the script runs out the curtain plays backwards and the dialogue removes itself.
class GuideTalkController : public engine::Component {
public:
    engine::Ref<GuideTalkText> talkText;
    engine::TemplateRef ActorPrefab;
    engine::Ref<engine::SceneObject> ActorRoot;
    engine::Ref<engine::SceneObject> NameTagRoot;
    float NameTagY = 0;

    engine::Ref<engine::Animator> animator;
    bool ListenExit = false;
    bool ListenEnter = false;
    int TalkId = 0;
    int StepIndex = 0;
    const CsvHelper::CsvTalkConfig* config = nullptr;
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
    std::vector<std::pair<int, std::function<void()>>> m_endComplete;
    int m_nextToken = 1;
    bool m_exiting = false;
};

/// Registers the guide dialogue's components for templates.
void RegisterGuideTalkComponents();

}  // namespace game
