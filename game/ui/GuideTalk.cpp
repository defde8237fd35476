#include "game/ui/GuideTalk.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Templates.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneObject.h"
#include "game/config/CsvManager.h"
#include "game/config/CsvTalkConfig.h"
#include "game/hexmap/HexMapStat.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/UIClickListener.h"

namespace game {

// ---- text box ----

void GuideTalkText::Start() {
    if (SpreadSpeed == 0) SpreadSpeed = 0.2f;
    if (UIClickListener* l = clickGO.Get()) {
        const engine::Ref<GuideTalkText> self(this);
        l->SetCallBack([self] {
            if (GuideTalkText* t = self.Get()) t->HandleClick();
        });
    }
    // A line given before the first frame stays.
    if (!m_started) Reset();
    m_started = true;
}

void GuideTalkText::StartTalk(const std::string& str) {
    Reset();
    ContextStr = str;
    m_length = engine::Text::VisibleLength(str, ContextText && ContextText->richText);
    playing = showing = true;
    m_started = true;
}

void GuideTalkText::Reset() {
    ContextStr.clear();
    m_length = 0;
    totalTime = 0;
    curShowLength = 0;
    playing = showing = false;
    if (engine::Text* label = ContextText.Get()) label->text.clear();
    if (engine::SceneObject* tip = ClickTip.Get()) tip->SetActive(false);
}

void GuideTalkText::Update() {
    Step(engine::Time::deltaTime());
}

void GuideTalkText::Step(float seconds) {
    if (!playing) return;
    totalTime += seconds;
    const float speed = SpreadSpeed > 0 ? SpreadSpeed : 0.2f;
    size_t n = static_cast<size_t>(totalTime / speed);
    if (n == static_cast<size_t>(curShowLength)) return;
    n = std::min(n, m_length);
    curShowLength = static_cast<int>(n);
    const bool rich = ContextText && ContextText->richText;
    if (engine::Text* label = ContextText.Get())
        label->text = engine::Text::Reveal(ContextStr, n, rich);
    if (n >= m_length) {
        playing = false;
        OnPlayComplete();
    }
}

void GuideTalkText::OnPlayComplete() {
    if (engine::SceneObject* tip = ClickTip.Get()) tip->SetActive(true);
}

void GuideTalkText::HandleClick() {
    if (!showing || playing) return;  // still revealing: the tap does nothing
    Reset();
    if (OnTalkComplete) OnTalkComplete();
}

void GuideTalkText::OnPointerClick(engine::PointerEventData&) {
    HandleClick();
}

// ---- portrait ----

void GuideTalkActor::UpdateActorImage(const std::string& resPath) {
    UpdateImage(ImageActor.Get(), resPath);
}

void GuideTalkActor::UpdateNameTagImage(const std::string& resPath) {
    if (!NameTag && controller) {
        auto* tag = engine::SceneObject::Create("名字" + std::to_string(ActorId),
                                                controller->NameTagRoot.Get());
        tag->SetActive(false);
        tag->SetLocalRotation(engine::Quat::Identity());
        tag->SetLocalScale({1, 1, 1});
        NameTag = tag->AddComponent<engine::Image>();
    }
    UpdateImage(NameTag.Get(), resPath);
}

void GuideTalkActor::UpdateImage(engine::Image* image, const std::string& resPath) {
    if (resPath.empty() || resPath == ResPath) return;
    ResPath = resPath;
    if (!image) return;
    // Sprites::Load names the path in its error line; the dialogue goes on without it.
    auto sprite = engine::Sprites::Load(resPath);
    if (!sprite) return;
    image->sprite = std::move(sprite);
    image->SetNativeSize();
}

void GuideTalkActor::Animate(engine::Vec3 scale, engine::Color tint, bool immediately) {
    engine::Image* image = ImageActor.Get();
    engine::SceneObject* target = image ? &image->sceneObject() : &sceneObject();
    engine::Tweens::KillAll(target);
    if (immediately || Duration <= 0) {
        target->SetLocalScale(scale);
        if (image) image->color = tint;
        return;
    }
    engine::Tweens::ScaleLocal(target, scale, Duration);
    if (image) {
        const engine::Color from = image->color;
        const engine::Ref<engine::Image> ref(image);
        engine::Tweens::Value(target, 0, 1, Duration, [ref, from, tint](float k) {
            if (engine::Image* i = ref.Get())
                i->color = {from.r + (tint.r - from.r) * k, from.g + (tint.g - from.g) * k,
                            from.b + (tint.b - from.b) * k, from.a + (tint.a - from.a) * k};
        });
    }
}

void GuideTalkActor::PlayHighlight(bool immediately) {
    sceneObject().SetAsLastSibling();
    if (immediately)
        Animate({1, 1, 1}, engine::Color::White(), true);
    else if (!isHighlight)
        Animate({1, 1, 1}, engine::Color::White(), false);
    isHighlight = true;
}

void GuideTalkActor::PlayHighlightReverse(bool immediately) {
    sceneObject().SetSiblingIndex(SiblingIndexCache);
    const engine::Vec3 normal{ScaleNormal, ScaleNormal, ScaleNormal};
    if (immediately)
        Animate(normal, ColorNormal, true);
    else if (isHighlight)
        Animate(normal, ColorNormal, false);
    isHighlight = false;
}

void GuideTalkActor::SetLayerIndex(int index) {
    if (index == 0) return;
    SiblingIndexCache = index;
    if (!isHighlight) sceneObject().SetSiblingIndex(index);
}

void GuideTalkActor::PlayTalkAnimation() {
    PlayHighlight(false);
    engine::SceneObject* tag = NameTag ? &NameTag->sceneObject() : nullptr;
    if (!tag) return;
    tag->SetActive(true);
    const engine::SceneObject* root = controller ? controller->NameTagRoot.Get() : nullptr;
    // The canvas draws in screen space, so the portrait's place maps straight into the root.
    const engine::Vec3 local =
        root ? root->InverseTransformPoint(sceneObject().position()) : sceneObject().position();
    tag->SetLocalPosition({local.x, controller ? controller->NameTagY : 0, 0});
}

void GuideTalkActor::OnTalkComplete() {
    PlayHighlightReverse(false);
    if (engine::Image* tag = NameTag.Get()) tag->sceneObject().SetActive(false);
}

// ---- controller ----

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
        if (a && a->normalizedTime() < 1) return;
        ListenEnter = false;
        StartTalk();
    } else if (ListenExit) {
        if (a && a->normalizedTime() > 0) return;
        ListenExit = false;
        Finish();
    }
}

void GuideTalkController::Finish() {
    const auto subscribers = m_endComplete;
    engine::SceneObject* root = sceneObject().parent() ? sceneObject().parent() : &sceneObject();
    const engine::Ref<engine::SceneObject> keep(root);
    for (const auto& [token, call] : subscribers)
        if (call) call();
    if (engine::SceneObject* r = keep.Get(); r && !r->IsDestroying()) engine::Destroy(r);
}

void GuideTalkController::StartTalk() {
    config = CsvHelper::CsvManager::GetInstance().GetCsv<CsvHelper::CsvTalkConfig>(
        CsvHelper::eCsvType::TalkConfig);
    PlayNextStep();
}

void GuideTalkController::PlayNextStep() {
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
        if (ActorMap.size() == 1) {
            actor->PlayHighlight(true);
            CurrentActor = actor;
        } else {
            actor->PlayHighlightReverse(true);
        }
    }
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

void RegisterGuideTalkComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<GuideTalkText>("GuideTalkText")
        .Field("ContextText", &GuideTalkText::ContextText)
        .Field("SpreadSpeed", &GuideTalkText::SpreadSpeed)
        .Field("ClickTip", &GuideTalkText::ClickTip)
        .Field("clickGO", &GuideTalkText::clickGO);
    ComponentRegistry::Register<GuideTalkActor>("GuideTalkActor")
        .Field("ColorNormal", &GuideTalkActor::ColorNormal)
        .Field("ScaleNormal", &GuideTalkActor::ScaleNormal)
        .Field("Duration", &GuideTalkActor::Duration)
        .Field("ImageActor", &GuideTalkActor::ImageActor)
        .Field("NameTagRoot", &GuideTalkActor::NameTagRoot);
    ComponentRegistry::Register<GuideTalkController>("GuideTalkController")
        .Field("talkText", &GuideTalkController::talkText)
        .Field("ActorPrefab", &GuideTalkController::ActorPrefab)
        .Field("ActorRoot", &GuideTalkController::ActorRoot)
        .Field("NameTagRoot", &GuideTalkController::NameTagRoot)
        .Field("NameTagY", &GuideTalkController::NameTagY)
        .Method("StartProcess", &GuideTalkController::StartProcess)
        .Method("PlayEnterAnimation", &GuideTalkController::PlayEnterAnimation)
        .Method("OnEnterAnimationComplete", &GuideTalkController::OnEnterAnimationComplete);
}

}  // namespace game
