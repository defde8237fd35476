/*
 * Declares the portrait component: template settings come first, then the state that the
 * controller fills in after instantiating it.
 */
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace game {

class GuideTalkController;

/// One portrait of a guide dialogue, highlighted while its actor speaks, with a name tag.
class GuideTalkActor : public engine::Component {
public:
    engine::Color ColorNormal{0.5f, 0.5f, 0.5f, 1};
    // Uniform scale while silent; speaking brings it to 1.
    float ScaleNormal = 0.9f;
    // Seconds for the scale and tint change; zero or less applies them at once.
    float Duration = 0.2f;
    engine::Ref<engine::Image> ImageActor;
    engine::Ref<engine::SceneObject> NameTagRoot;  // unused: the controller's root is used

    // Set by UpdateActorObject; supplies the root and height for the name tag.
    GuideTalkController* controller = nullptr;
    int ActorId = 0;
    std::string ResPath;
    // Sibling index to return to when the highlight ends.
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

protected:
    void LateUpdate() override;

private:
    void PlaceNameTag();
    void Animate(engine::Vec3 scale, engine::Color tint, bool immediately);
};

}  // namespace game
