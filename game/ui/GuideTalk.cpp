/*
 * Makes the three guide dialogue components known to the component registry under their string
 * names. The text box exposes its label, reveal speed, tip and click target; the actor exposes its
 * dimmed look, timing and image slots; the controller exposes the links that tie the other two
 * together, plus three methods callable by name.
 */
#include "game/ui/GuideTalk.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/presentation/UIClickListener.h"
#include "game/ui/GuideTalkActor.h"
#include "game/ui/GuideTalkController.h"
#include "game/ui/GuideTalkText.h"

namespace game {

void RegisterGuideTalkComponents() {
    using engine::ComponentRegistry;
    // The strings are the lookup names, so renaming one here breaks the templates that use it even
    // though the code still compiles.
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
    // The three method names are separate entry points with one effect, since each of them
    // forwards to StartTalk.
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
