/*
 * Shows one speaker of a dialogue by swapping its sprites, growing and brightening it while it
 * speaks, and keeping a name tag above or below it. The controller sets the layer and images
 * first, then calls PlayTalkAnimation when a line begins and OnTalkComplete when it ends. Both go
 * through the highlight methods, which share isHighlight so that a tween starts only on a real
 * change of state. The name tag lives under the controller's root rather than under the portrait,
 * so LateUpdate has to carry it along.
 */
#include "game/ui/GuideTalkActor.h"

#include "engine/anim/Tween.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/GuideTalkController.h"

namespace game {

void GuideTalkActor::UpdateActorImage(const std::string& resPath) {
    UpdateImage(ImageActor.Get(), resPath);
}

void GuideTalkActor::UpdateNameTagImage(const std::string& resPath) {
    // The tag object is made once, on the first call that has a controller, and starts inactive so
    // it stays hidden until the actor speaks.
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
    // An empty path means no change, so a step can leave the sprite as it is.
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
    // Without an image the component's own object is scaled instead, and the tint is skipped.
    engine::SceneObject* target = image ? &image->sceneObject() : &sceneObject();
    // Running tweens are stopped first; otherwise a fade still in progress would keep writing its
    // own scale and colour over the new ones.
    engine::Tweens::KillAll(target);
    if (immediately || Duration <= 0) {
        target->SetLocalScale(scale);
        if (image) image->color = tint;
        return;
    }
    engine::Tweens::ScaleLocal(target, scale, Duration);
    if (image) {
        // The start colour is read now, so a fade interrupted halfway continues from the shade on
        // screen. From 0.5 to 1, k = 0.5 gives 0.75. The lambda holds a Ref because the image may
        // be destroyed before the tween ends.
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
    // The speaker goes to the end of the sibling order on each call, even when it is already
    // highlighted and no tween is started.
    sceneObject().SetAsLastSibling();
    if (immediately)
        Animate({1, 1, 1}, engine::Color::White(), true);
    else if (!isHighlight)
        Animate({1, 1, 1}, engine::Color::White(), false);
    isHighlight = true;
}

void GuideTalkActor::PlayHighlightReverse(bool immediately) {
    // Gives back the place among the siblings that PlayHighlight took away, using the last index
    // set through SetLayerIndex.
    sceneObject().SetSiblingIndex(SiblingIndexCache);
    const engine::Vec3 normal{ScaleNormal, ScaleNormal, ScaleNormal};
    if (immediately)
        Animate(normal, ColorNormal, true);
    else if (isHighlight)
        Animate(normal, ColorNormal, false);
    isHighlight = false;
}

void GuideTalkActor::SetLayerIndex(int index) {
    // Zero means the step names no layer, so the earlier index stays. For a highlighted actor a
    // new index is only stored, and takes effect when the highlight is reversed.
    if (index == 0) return;
    SiblingIndexCache = index;
    if (!isHighlight) sceneObject().SetSiblingIndex(index);
}

void GuideTalkActor::PlayTalkAnimation() {
    PlayHighlight(false);
    engine::SceneObject* tag = NameTag ? &NameTag->sceneObject() : nullptr;
    if (!tag) return;
    tag->SetActive(true);
    PlaceNameTag();
}

void GuideTalkActor::LateUpdate() {
    // A line often starts while the portrait is still moving in, so the tag follows it
    // after the frame's tweens until the move ends.
    if (NameTag && NameTag->sceneObject().activeSelf()) PlaceNameTag();
}

// Callers check NameTag first, as it is dereferenced here without a test.
void GuideTalkActor::PlaceNameTag() {
    engine::SceneObject& tag = NameTag->sceneObject();
    const engine::SceneObject* root = controller ? controller->NameTagRoot.Get() : nullptr;
    engine::UIFrame portrait, tags;
    // The canvas draws in screen space: its camera maps canvas units to pixels by its scale
    // alone, so the portrait's pivot goes straight from canvas units into the root's frame.
    if (!root || !engine::UIFrame::Of(sceneObject(), portrait) || !engine::UIFrame::Of(*root, tags))
        return;
    const engine::Vec2 local = tags.ToLocal(portrait.ToCanvas(portrait.Pivot(sceneObject())));
    const auto* rt = tag.GetComponent<engine::RectTransform>();
    const float anchorX = rt ? rt->anchorMin.x : 0.5f;
    // A local position counts from the tag's anchor, so the anchor's place in the root is
    // subtracted. With tags.local.x = -400, width 800 and local.x = 120, a 0.5 anchor gives 120
    // and a 0 anchor gives 520.
    const float x = local.x - (tags.local.x + anchorX * tags.local.width);
    const float y = controller->NameTagY;
    const engine::Vec3 old = tag.localPosition();
    // Writes only when something differs, so a portrait at rest causes no position change each
    // frame.
    if (old.x != x || old.y != y || old.z != 0) tag.SetLocalPosition({x, y, 0});
}

void GuideTalkActor::OnTalkComplete() {
    PlayHighlightReverse(false);
    if (engine::Image* tag = NameTag.Get()) tag->sceneObject().SetActive(false);
}

}  // namespace game
