#include "game/story/StoryComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/graph/GraphRef.h"
#include "engine/graph/GraphRegistry.h"
#include "engine/video/VideoPlayer.h"
#include "game/story/StartNode.h"
#include "game/story/StoryGameMgr.h"
#include "game/story/StoryGraph.h"
#include "game/story/StoryNodeKinds.h"
#include "game/story/SwitchGameMgr.h"

namespace game {

void RegisterStoryComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<StoryGameMgr>("StoryGameMgr")
        .Field("curGraph", &StoryGameMgr::curGraphPath, "graph")
        .Field("videoPlayer", &StoryGameMgr::videoPlayer)
        .Field("uiRoot", &StoryGameMgr::uiRoot)
        .Field("videoImage", &StoryGameMgr::videoImage)
        .Field("videoRoot", &StoryGameMgr::videoRoot);
    ComponentRegistry::Register<SwitchGameMgr>("SwitchGameMgr");

    engine::GraphRegistry::RegisterGraph<StoryGraph>("StoryGraph");
    // A city guide graph is a story graph with no additions.
    engine::GraphRegistry::RegisterGraph<StoryGraph>("SLG_Graph");

    RegisterStoryNode<StartNode>("StartNode").Output("exit");
}

}  // namespace game
