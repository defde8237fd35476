/*
 * Ties names, as strings, to C++ classes and member pointers, so that content can create these
 * objects and fill in their fields. Components go through ComponentRegistry, while story graph
 * nodes go through RegisterEventNode, which is also given the names of their output ports. The
 * strings are independent of the C++ identifiers: renaming a member leaves its string as it was,
 * while changing a string cuts off content that still uses the old one.
 */
#include "game/city/CityComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/city/BuildingPosSetter.h"
#include "game/city/CityEditCell.h"
#include "game/city/Hand.h"
#include "game/city/SLG_BattleNode.h"
#include "game/city/SLG_BuildNode.h"
#include "game/city/SLG_CombineNode.h"
#include "game/city/SLG_EventNode.h"
#include "game/city/SLG_ForceGuide.h"
#include "game/city/SLG_ForceGuideNode.h"
#include "game/city/SLG_Ground.h"
#include "game/city/SLG_GuideNode.h"
#include "game/city/SLG_LoadUINode.h"
#include "game/city/SLG_UpLevelNode.h"
#include "game/city/SLG_WeakGuideNode.h"
#include "game/city/SceneEventListener2.h"
#include "game/story/StoryNodeKinds.h"

namespace game {

// Run-time state such as isPlayingAni, AnimationTime or InstantObj is not bound here; the nodes
// clear it in ResetRunTime on entry. A new field that content should set needs its own Field call.
// The port names BuildSuccess and BuildFail have to match the literals SLG_BuildNode passes to
// SelectExit, which looks the port up by name.
void RegisterCityComponents() {
    using engine::ComponentRegistry;
    // BuildingId and curOperation are starting values: SLG_BuildNode overwrites both on a building
    // it places, and the battle and combine nodes change curOperation on their targets.
    ComponentRegistry::Register<SceneEventListener2>("SceneEventListener2")
        .Field("CenterPos", &SceneEventListener2::CenterPos)
        .Field("xSize", &SceneEventListener2::xSize)
        .Field("ySize", &SceneEventListener2::ySize)
        .Field("BuildingId", &SceneEventListener2::BuildingId)
        .Field("OperationUIRoot", &SceneEventListener2::OperationUIRoot)
        .Field("curOperation", &SceneEventListener2::curOperation)
        .Field("is2D", &SceneEventListener2::is2D);
    // ViewLeftBotton and ViewRightUp limit where the camera's middle point may lie on the ground,
    // their y standing for world z, and canDragCamera gates that panning. BuildingRoot becomes the
    // parent of the buildings SLG_BuildNode places.
    ComponentRegistry::Register<SLG_Ground>("SLG_Ground")
        .Field("GroundWidth", &SLG_Ground::GroundWidth)
        .Field("GroundHeight", &SLG_Ground::GroundHeight)
        .Field("BuildingRoot", &SLG_Ground::BuildingRoot)
        .Field("canDragCamera", &SLG_Ground::canDragCamera)
        .Field("StartPosition", &SLG_Ground::StartPosition)
        .Field("StartRotation", &SLG_Ground::StartRotation)
        .Field("ViewLeftBotton", &SLG_Ground::ViewLeftBotton)
        .Field("ViewRightUp", &SLG_Ground::ViewRightUp)
        .Field("CommonBuildUpLevelUI", &SLG_Ground::CommonBuildUpLevelUI)
        .Field("CommonBuildBattleUI", &SLG_Ground::CommonBuildBattleUI)
        .Field("CommonBuildDestoryUI", &SLG_Ground::CommonBuildDestoryUI)
        .Field("CommonBuildBuildUI", &SLG_Ground::CommonBuildBuildUI);
    ComponentRegistry::Register<BuildingPosSetter>("BuildingPosSetter")
        .Field("CenterPos", &BuildingPosSetter::CenterPos)
        .Field("xSize", &BuildingPosSetter::xSize)
        .Field("ySize", &BuildingPosSetter::ySize);
    // Nothing to bind: its one data member is the creation frame, set in Awake.
    ComponentRegistry::Register<Hand>("Hand");
    ComponentRegistry::Register<SLG_ForceGuide>("SLG_ForceGuide")
        .Field("Btn", &SLG_ForceGuide::Btn);
    ComponentRegistry::Register<CityEditCell>("CityEditCell");

    // The city guide's node kinds, for graphs of kind SLG_Graph.
    RegisterEventNode<SLG_BuildNode>("SLG_BuildNode")
        .Field("BuildPrefab", &SLG_BuildNode::BuildPrefab)
        .Field("BuildingId", &SLG_BuildNode::BuildingId)
        .Field("BuildPos", &SLG_BuildNode::BuildPos)
        .Field("BuildAnimation", &SLG_BuildNode::BuildAnimation)
        .Field("BuildDuration", &SLG_BuildNode::BuildDuration)
        .Output("BuildSuccess")
        .Output("BuildFail");
    RegisterEventNode<SLG_UpLevelNode>("SLG_UpLevelNode")
        .Field("TargetId", &SLG_UpLevelNode::TargetId)
        .Field("UpLevelAnimation", &SLG_UpLevelNode::UpLevelAnimation)
        .Field("AnimationDuration", &SLG_UpLevelNode::AnimationDuration)
        .Field("TargetNewPrefab", &SLG_UpLevelNode::TargetNewPrefab)
        .Output("exit");
    // The node starts only when both target buildings are found. AnimationDuration, not the length
    // of the animation state, decides when the replacement is made.
    RegisterEventNode<SLG_CombineNode>("SLG_CombineNode")
        .Field("TargetId1", &SLG_CombineNode::TargetId1)
        .Field("TargetId2", &SLG_CombineNode::TargetId2)
        .Field("CombineAnimation", &SLG_CombineNode::CombineAnimation)
        .Field("AnimationDuration", &SLG_CombineNode::AnimationDuration)
        .Field("CombineNewPrefab", &SLG_CombineNode::CombineNewPrefab)
        .Field("NewBuildId", &SLG_CombineNode::NewBuildId)
        .Output("exit");
    // Here too the finish is timed by AnimationDuration alone; the animator is not asked.
    RegisterEventNode<SLG_BattleNode>("SLG_BattleNode")
        .Field("TargetId", &SLG_BattleNode::TargetId)
        .Field("BattleAnimation", &SLG_BattleNode::BattleAnimation)
        .Field("AnimationDuration", &SLG_BattleNode::AnimationDuration)
        .Output("exit");
    RegisterEventNode<SLG_GuideNode>("SLG_GuideNode")
        .Field("TargetId", &SLG_GuideNode::TargetId)
        .Field("ObjectName", &SLG_GuideNode::ObjectName)
        .Field("GuidePrefab", &SLG_GuideNode::GuidePrefab)
        .Output("exit");
    RegisterEventNode<SLG_WeakGuideNode>("SLG_WeakGuideNode")
        .Field("TargetId", &SLG_WeakGuideNode::TargetId)
        .Field("GuidePrefab", &SLG_WeakGuideNode::GuidePrefab)
        .Output("exit");
    RegisterEventNode<SLG_ForceGuideNode>("SLG_ForceGuideNode")
        .Field("GuidePrefab", &SLG_ForceGuideNode::GuidePrefab)
        .Output("exit");
    RegisterEventNode<SLG_LoadUINode>("SLG_LoadUINode")
        .Field("TargetId", &SLG_LoadUINode::TargetId)
        .Field("UIPrefab", &SLG_LoadUINode::UIPrefab)
        .Field("Duration", &SLG_LoadUINode::Duration)
        .Output("exit");
    // No fields of its own: it finishes as soon as its enter events have come.
    RegisterEventNode<SLG_EventNode>("SLG_EventNode").Output("exit");
}

}  // namespace game
