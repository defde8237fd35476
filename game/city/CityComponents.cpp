#include "game/city/CityComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/city/BuildingPosSetter.h"
#include "game/city/CityEditCell.h"
#include "game/city/Hand.h"
#include "game/city/SLG_ForceGuide.h"
#include "game/city/SLG_Ground.h"
#include "game/city/SceneEventListener2.h"

namespace game {

void RegisterCityComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<SceneEventListener2>("SceneEventListener2")
        .Field("CenterPos", &SceneEventListener2::CenterPos)
        .Field("xSize", &SceneEventListener2::xSize)
        .Field("ySize", &SceneEventListener2::ySize)
        .Field("BuildingId", &SceneEventListener2::BuildingId)
        .Field("OperationUIRoot", &SceneEventListener2::OperationUIRoot)
        .Field("curOperation", &SceneEventListener2::curOperation)
        .Field("is2D", &SceneEventListener2::is2D);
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
    ComponentRegistry::Register<Hand>("Hand");
    ComponentRegistry::Register<SLG_ForceGuide>("SLG_ForceGuide")
        .Field("Btn", &SLG_ForceGuide::Btn);
    ComponentRegistry::Register<CityEditCell>("CityEditCell");
}

}  // namespace game
