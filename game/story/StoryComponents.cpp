/*
 * Ties the names used in authored data to the story's C++ types and members, in one pass over four
 * groups: components, payload records, graph kinds and node kinds. Components and records expose
 * fields, and some components also expose methods that can be called by name. Node kinds add
 * ports, whose connections StoryGraph follows when a node finishes. The name strings are separate
 * from the C++ identifiers, so renaming a member leaves the data valid as long as its string stays
 * the same.
 */
#include "game/story/StoryComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/graph/GraphRef.h"
#include "engine/graph/GraphRegistry.h"
#include "engine/graph/OptionalField.h"
#include "engine/ui/Graphic.h"
#include "engine/video/VideoPlayer.h"
#include "game/story/ChangeGraphNode.h"
#include "game/story/FightGameNode.h"
#include "game/story/GameEventField.h"
#include "game/story/HexGameNode.h"
#include "game/story/HexMoveCameraNode.h"
#include "game/story/LoadResNode.h"
#include "game/story/OptionEventListener.h"
#include "game/story/OptionNode.h"
#include "game/story/StartNode.h"
#include "game/story/StoryAnimationEvent.h"
#include "game/story/StoryGameMgr.h"
#include "game/story/StoryGraph.h"
#include "game/story/StoryNodeKinds.h"
#include "game/story/StoryVideoSkip.h"
#include "game/story/SwitchGameMgr.h"
#include "game/story/SwitchSceneNode.h"
#include "game/story/TalkNode.h"
#include "game/story/TimelineNode.h"
#include "game/story/UITalk.h"
#include "game/story/VideoNode.h"
#include "game/story/WaitNode.h"

namespace game {

void RegisterStoryComponents() {
    using engine::ComponentRegistry;
    // The data key "curGraph" fills curGraphPath, not the pointer member curGraph; the manager's
    // Awake or Start resolves the path into that pointer.
    ComponentRegistry::Register<StoryGameMgr>("StoryGameMgr")
        .Field("curGraph", &StoryGameMgr::curGraphPath, "graph")
        .Field("videoPlayer", &StoryGameMgr::videoPlayer)
        .Field("uiRoot", &StoryGameMgr::uiRoot)
        .Field("videoImage", &StoryGameMgr::videoImage)
        .Field("videoRoot", &StoryGameMgr::videoRoot);
    // No fields are exposed: the manager fills its state at run time.
    ComponentRegistry::Register<SwitchGameMgr>("SwitchGameMgr");
    ComponentRegistry::Register<OptionEventListener>("OptionEventListener")
        .Field("root", &OptionEventListener::root)
        .Field("eventType", &OptionEventListener::eventType)
        .Field("eventIndex", &OptionEventListener::eventIndex)
        .Field("delayTime", &OptionEventListener::delayTime);
    // These are registered as methods because they are called by name with a text argument; the
    // component has no data to set here.
    ComponentRegistry::Register<StoryAnimationEvent>("StoryAnimationEvent")
        .Method("SendEvent", &StoryAnimationEvent::SendEvent)
        .Method("StopTimeline", &StoryAnimationEvent::StopTimeline);
    // DisplayPercent is reachable both as a plain field and through its setter method, under two
    // different names.
    ComponentRegistry::Register<UITalk>("UITalk")
        .Field("ContextText", &UITalk::ContextText)
        .Field("DisplayPercent", &UITalk::DisplayPercent)
        .Method("SetDisplayPercent", &UITalk::SetDisplayPercent);
    ComponentRegistry::Register<StoryVideoSkip>("StoryVideoSkip");

    // Payload records: only what authors set; lengths and progress are worked out.
    using engine::TypeRegistry;
    // The first string names the record type and the following ones its keys. A member left out
    // here, such as a computed length, cannot be set through this registration.
    TypeRegistry::Register<WaitData>("WaitData").Field("waitTime", &WaitData::waitTime);
    TypeRegistry::Register<VideoData>("VideoData").Field("clip", &VideoData::clip, "video");
    TypeRegistry::Register<TimelineData>("TimelineData")
        .Field("TimelinePrefab", &TimelineData::TimelinePrefab);
    TypeRegistry::Register<TL_ContinueData>("TL_ContinueData")
        .Field("ContinueNeedsEvents", &TL_ContinueData::ContinueNeedsEvents);
    TypeRegistry::Register<OptionData>("OptionData").Field("Description", &OptionData::Description);
    TypeRegistry::Register<FightGameData>("FightGameData")
        .Field("ScenePath", &FightGameData::ScenePath, "scene");
    TypeRegistry::Register<MoveCameraData>("MoveCameraData")
        .Field("POS", &MoveCameraData::POS)
        .Field("durationMS", &MoveCameraData::durationMS);

    // Both names create the same class, so a graph of either kind passes the dynamic_cast to
    // StoryGraph in StoryBaseNode::Init and in StoryGameMgr.
    engine::GraphRegistry::RegisterGraph<StoryGraph>("StoryGraph");
    // A city guide graph is a story graph with no additions.
    engine::GraphRegistry::RegisterGraph<StoryGraph>("SLG_Graph");

    // It has no input port because StoryGraph::StartPlay finds start nodes by type and enters them
    // itself.
    RegisterStoryNode<StartNode>("StartNode").Output("exit");
    RegisterStoryNode<WaitNode>("WaitNode")
        .Input("enter")
        .Field("data", &WaitNode::data)
        .Output("exit");
    RegisterStoryNode<VideoNode>("VideoNode")
        .Input("enter")
        .Field("data", &VideoNode::data)
        .Field("HideVideoOnEnd", &VideoNode::HideVideoOnEnd)
        .Output("exit");
    RegisterStoryNode<TimelineNode>("TimelineNode")
        .Input("enter")
        .Field("TimelineInfo", &TimelineNode::TimelineInfo)
        .Field("ContinueList", &TimelineNode::ContinueList)
        .Output("exit");
    // The exits are a list held in exitList instead of one fixed port, so their number can differ
    // from node to node.
    RegisterStoryNode<OptionNode>("OptionNode")
        .Input("enter")
        .Field("UIPrefab", &OptionNode::UIPrefab)
        .OutputList("exitList", &OptionNode::exitList);
    // No output is declared, so this kind has no exit port for the graph to follow; the story goes
    // on in another graph.
    RegisterStoryNode<ChangeGraphNode>("ChangeGraphNode")
        .Input("enter")
        .Field("GraphPrefab", &ChangeGraphNode::GraphPrefab);
    // These two kinds declare ports but no fields of their own, so there is nothing to set on them
    // here.
    RegisterStoryNode<FightGameNode>("FightGameNode").Input("enter").Output("exit");
    RegisterStoryNode<HexGameNode>("HexGameNode").Input("enter").Output("exit");
    RegisterStoryNode<SwitchSceneNode>("SwitchSceneNode")
        .Input("enter")
        .Field("FightGameInfo", &SwitchSceneNode::FightGameInfo)
        .Output("exit");
    // From here on RegisterEventNode has already added the "enter" port and the EnterEvents and
    // SendEvents fields. Only what is particular to the kind follows; declaring "enter" again
    // would repeat the shared part.
    RegisterEventNode<TalkNode>("TalkNode")
        .Field("talkContext", &TalkNode::talkContext)
        .Output("exit");
    RegisterEventNode<LoadResNode>("LoadResNode")
        .Field("ResPrefab", &LoadResNode::ResPrefab)
        .Output("exit");
    RegisterEventNode<HexMoveCameraNode>("HexMoveCameraNode")
        .Field("MoveCameraInfo", &HexMoveCameraNode::MoveCameraInfo)
        .Output("exit");
}

}  // namespace game
