/*
 * Plays a guide dialogue from the talk table, step by step. Update waits for the entrance
 * animation and calls StartTalk; PlayStep then takes the steps in order, moving an actor or
 * letting one speak, and the end of the delay or of the text asks for the next. When no step is
 * left, or an actor cannot be made, PlayExitAnimation runs the animation backwards, and Update
 * calls Finish, which tells the subscribers and destroys the dialogue. ActorMap keeps the actors
 * between steps by their id, and CurrentActor is the last to speak or, before that, the first one
 * made.
 */
#include "game/ui/GuideTalkController.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/assets/Templates.h"
#include "engine/core/Log.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneObject.h"
#include "game/config/CsvManager.h"
#include "game/config/CsvTalkConfig.h"
#include "game/hexmap/HexMapStat.h"
#include "game/presentation/SoundManager.h"
#include "game/ui/GuideTalkActor.h"
#include "game/ui/GuideTalkText.h"

namespace game {

int GuideTalkController::AddEndAnimationComplete(std::function<void()> call) {
    m_endComplete.emplace_back(m_nextToken, std::move(call));
    return m_nextToken++;
}

void GuideTalkController::RemoveEndAnimationComplete(int token) {
    std::erase_if(m_endComplete, [token](const auto& e) { return e.first == token; });
}

void GuideTalkController::Awake() {
    ActorMap.clear();
    NameTagMap.clear();
    if (GuideTalkText* text = talkText.Get()) {
        const engine::Ref<GuideTalkController> self(this);
        text->OnTalkComplete = [self] {
            if (GuideTalkController* c = self.Get()) c->OnActorTalkComplete();
        };
    }
}

void GuideTalkController::Start() {
    StepIndex = 0;
    engine::SceneObject* root = sceneObject().parent();
    animator = root ? root->GetComponent<engine::Animator>() : nullptr;
    if (!animator)
        engine::Log::Error("引导对话没有动画控制器,跳过进出场动画: talk " + std::to_string(TalkId));
    ListenEnter = true;
}

void GuideTalkController::Update() {
    if (!ListenEnter && !ListenExit) return;
    const engine::Animator* a = animator.Get();
    if (ListenEnter) {
        // Without an Animator the wait is skipped and the talk begins at the first Update.
        if (a && a->normalizedTime() < 1) return;
        ListenEnter = false;
        StartTalk();
    } else if (ListenExit) {
        // The exit plays from 1 down to 0, so reaching the start means it is over.
        if (a && a->normalizedTime() > 0) return;
        ListenExit = false;
        Finish();
    }
}

void GuideTalkController::Finish() {
    // A copy, so a subscriber may add or remove entries while the list is gone through.
    const auto subscribers = m_endComplete;
    engine::SceneObject* root = sceneObject().parent() ? sceneObject().parent() : &sceneObject();
    // A subscriber may destroy the dialogue itself; from the loop on only locals are used, and
    // this reference tells whether the root still has to go.
    const engine::Ref<engine::SceneObject> keep(root);
    for (const auto& [token, call] : subscribers)
        if (call) call();
    if (engine::SceneObject* r = keep.Get(); r && !r->IsDestroying()) engine::Destroy(r);
}

void GuideTalkController::StartTalk() {
    config = CsvHelper::CsvManager::GetInstance().GetCsv<CsvHelper::CsvTalkConfig>(
        CsvHelper::eCsvType::TalkConfig);
    configHold = CsvHelper::CsvManager::GetInstance().Hold(CsvHelper::eCsvType::TalkConfig);
    PlayNextStep();
}

void GuideTalkController::PlayNextStep() {
    // Steps that go on at once (moves without a delay) loop here instead of nesting: a
    // long chain of them would otherwise grow the stack by a frame per step.
    if (m_stepping) {
        // A step that goes on inside PlayStep lands here: for three moves without a delay, each
        // nested call only sets the flag and returns, and the loop below plays the next step.
        m_stepAgain = true;
        return;
    }
    m_stepping = true;
    const engine::Ref<GuideTalkController> self(this);  // a step's end events may remove it
    do {
        m_stepAgain = false;
        PlayStep();
    } while (self.Get() && m_stepAgain);
    // Skipped when the step removed the controller, as its members are gone.
    if (self.Get()) m_stepping = false;
}

void GuideTalkController::PlayStep() {
    // Start sets 0 and this counts up before the lookup, so the table's steps begin at 1.
    ++StepIndex;
    const CsvHelper::TalkStepData* step = config ? config->GetData(TalkId, StepIndex) : nullptr;
    if (!step) {
        PlayExitAnimation();
        return;
    }
    GuideTalkActor* actor =
        UpdateActorObject(step->ActorId, step->ResPath, step->NameTagResPath, step->LayerIndex);
    if (!actor) return;
    if (step->TalkContent.empty())
        PlayActorMove(actor, step->position, step->duration, step->nextStepDelay);
    else
        PlayActorTalk(actor, step->TalkContent, step->AudioPath);
}

GuideTalkActor* GuideTalkController::UpdateActorObject(int actorId, const std::string& resPath,
                                                       const std::string& nameTagResPath,
                                                       int layerIndex) {
    GuideTalkActor* actor = nullptr;
    if (auto it = ActorMap.find(actorId); it != ActorMap.end()) actor = it->second.Get();
    // Also taken when the actor made for this id has since been removed; the new copy then
    // replaces it in the map.
    if (!actor) {
        engine::SceneObject* copy =
            ActorPrefab.empty() ? nullptr
                                : engine::Templates::Instantiate(ActorPrefab.path, ActorRoot.Get());
        actor = copy ? copy->GetComponentInChildren<GuideTalkActor>(true) : nullptr;
        if (!actor) {
            engine::Log::Error("引导对话的角色模板没有GuideTalkActor: " + ActorPrefab.path);
            if (copy) engine::Destroy(copy);
            PlayExitAnimation();
            return nullptr;
        }
        copy->SetName("Actor" + std::to_string(actorId));
        copy->SetLocalRotation(engine::Quat::Identity());
        copy->SetLocalScale({1, 1, 1});
        copy->SetLocalPosition({0, 0, 0});
        actor->ActorId = actorId;
        actor->controller = this;
        ActorMap[actorId] = actor;
        // The first actor starts highlighted and counts as current, so PlayActorTalk can end its
        // turn when another actor is the first to speak.
        if (ActorMap.size() == 1) {
            actor->PlayHighlight(true);
            CurrentActor = actor;
        } else {
            actor->PlayHighlightReverse(true);
        }
    }
    // Done for reused actors too, as each step may bring another layer, picture or name tag.
    actor->SetLayerIndex(layerIndex);
    actor->UpdateImage(actor->ImageActor.Get(), resPath);
    actor->UpdateNameTagImage(nameTagResPath);
    return actor;
}

void GuideTalkController::PlayActorMove(GuideTalkActor* actor, engine::Vec3 pos, float duration,
                                        float waittime) {
    if (duration != 0)
        engine::Tweens::MoveLocal(&actor->sceneObject(), pos, duration);
    else
        actor->sceneObject().SetLocalPosition(pos);
    // The delay is counted beside the move, not after it: duration 2 with delay 0.5 asks for the
    // next step after 0.5 seconds.
    if (waittime != 0)
        HandleMovePlayNext(waittime);
    else
        PlayNextStep();
}

void GuideTalkController::HandleMovePlayNext(float waittime) {
    const engine::Ref<GuideTalkController> self(this);
    engine::Tweens::Delay(&sceneObject(), waittime).OnComplete([self] {
        if (GuideTalkController* c = self.Get()) c->PlayNextStep();
    });
}

void GuideTalkController::PlayActorTalk(GuideTalkActor* actor, const std::string& textContent,
                                        const std::string& audioPath) {
    if (GuideTalkActor* current = CurrentActor.Get(); current && current != actor)
        current->OnTalkComplete();
    CurrentActor = actor;
    actor->PlayTalkAnimation();
    if (GuideTalkText* text = talkText.Get()) text->StartTalk(textContent);
    if (!audioPath.empty()) HexProject::SoundManager::GetInstance().PlayEffect(audioPath);
}

void GuideTalkController::OnActorTalkComplete() {
    if (GuideTalkActor* current = CurrentActor.Get()) current->OnTalkComplete();
    PlayNextStep();
}

void GuideTalkController::PlayExitAnimation() {
    // Both the end of the steps and a failed actor lead here; the first call wins, so the event is
    // tracked and the animation started once.
    if (m_exiting) return;
    m_exiting = true;
    engine::Log::Info("播放完毕");
    using TovoGame::StatEvent;
    if (TalkId == 1) HexMapStat::TrackFacebookEvent(StatEvent::CONVERSATION_END_1);
    if (TalkId == 2) HexMapStat::TrackFacebookEvent(StatEvent::CONVERSATION_END_2);
    if (TalkId == 3) HexMapStat::TrackFacebookEvent(StatEvent::CONVERSATION_END_3);
    if (engine::Animator* a = animator.Get()) {
        a->speed = -1;
        a->Play("Heimu", 1);
    }
    ListenExit = true;
}

}  // namespace game
