/*
 * Loads the guide panel through the graph and hangs the end of the node on its FinishEvent.
 */
#include "game/city/SLG_ForceGuideNode.h"

#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneObject.h"
#include "game/city/SLG_ForceGuide.h"
#include "game/story/StoryGraph.h"

namespace game {

bool SLG_ForceGuideNode::TryStart() {
    if (!curGraph) return true;
    instantObject = curGraph->LoadUIPrefab(GuidePrefab);
    engine::SceneObject* panel = instantObject.Get();
    auto* guide = panel ? panel->GetComponentInChildren<SLG_ForceGuide>(true) : nullptr;
    if (!guide) return true;
    // Runs on the button press: the panel is removed first, then the node is finished.
    guide->FinishEvent = [this] {
        if (engine::SceneObject* o = instantObject.Get()) engine::Destroy(o);
        OnFinish();
    };
    return true;
}

}  // namespace game
