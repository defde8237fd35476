#include "game/frame/GameComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/frame/HexGameStarter.h"
#include "game/hexmap/HexEventListener.h"

namespace game {

void RegisterGameComponents() {
    using engine::ComponentRegistry;
    engine::TypeRegistry::Register<HexEventData>("HexEventData")
        .Field("eventId", &HexEventData::eventId)
        .Field("animationName", &HexEventData::animationName);
    ComponentRegistry::Register<HexGameStarter>("HexGameStarter")
        .Field("GridRoot", &HexGameStarter::GridRoot)
        .Field("Player", &HexGameStarter::Player)
        .Field("PrefabPickItem", &HexGameStarter::PrefabPickItem)
        .Field("PrefabWashBuilding", &HexGameStarter::PrefabWashBuilding)
        .Field("PrefabClearBuilding", &HexGameStarter::PrefabClearBuilding)
        .Field("PrefabWashGrid", &HexGameStarter::PrefabWashGrid)
        .Field("PrefabClearGrid", &HexGameStarter::PrefabClearGrid)
        .Field("BuildingBuildEffect", &HexGameStarter::BuildingBuildEffect)
        .Field("BuildingMergeEffect", &HexGameStarter::BuildingMergeEffect)
        .Field("BuildingMergeAnimation", &HexGameStarter::BuildingMergeAnimation)
        .Field("BuildingFixEffect", &HexGameStarter::BuildingFixEffect)
        .Field("FixDelay", &HexGameStarter::FixDelay)
        .Field("CameraLB", &HexGameStarter::CameraLB)
        .Field("CameraRT", &HexGameStarter::CameraRT)
        .Field("StartEvents", &HexGameStarter::StartEvents, "gridEvents")
        .Field("PrebuildHeight", &HexGameStarter::PrebuildHeight)
        .Field("LandingDuration", &HexGameStarter::LandingDuration)
        .Field("MergeEvents", &HexGameStarter::MergeEvents, "gridEvents")
        .Field("BuildEvents", &HexGameStarter::BuildEvents, "gridEvents");
    ComponentRegistry::Register<HexEventListener>("HexEventListener")
        .Field("DataList", &HexEventListener::DataList);
}

}  // namespace game
