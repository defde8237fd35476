#include "game/ui/GuideTalkActor.h"

#include "engine/anim/Tween.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "game/ui/GuideTalkController.h"

namespace game {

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

}  // namespace game
