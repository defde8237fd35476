/*
 * Builds the table that links names in scene data to the game's component classes. One function
 * does it all: it installs the game links, calls the registration functions of the larger modules,
 * and then lists the remaining components itself. Each entry pairs a text name with a class, and
 * each field name with a pointer to the member that receives the value. Nothing is created here;
 * the entries only describe what a scene may contain.
 */
#include "game/frame/GameComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/buildings/GuideMergeBuilding.h"
#include "game/buildings/UIBuildCost.h"
#include "game/buildings/UIFixCost.h"
#include "game/buildings/UIProduceBubble.h"
#include "game/city/CityComponents.h"
#include "game/city/GlobalTouchEvent.h"
#include "game/fight/FightComponents.h"
#include "game/frame/GameLinks.h"
#include "game/frame/HexGameStarter.h"
#include "game/hexmap/HexEventListener.h"
#include "game/hexmap/InputMgr.h"
#include "game/presentation/UIClickListener.h"
#include "game/presentation/UIDragComponent.h"
#include "game/resources/SLG_ResItem.h"
#include "game/services/FramesPerSecond.h"
#include "game/services/global/LogManager.h"
#include "game/story/StoryComponents.h"
#include "game/ui/CommonBuildingUI.h"
#include "game/ui/GuideTalk.h"
#include "game/ui/UIBtnEvent.h"
#include "game/ui/UIButtonLook.h"
#include "game/ui/UIComponent.h"
#include "game/ui/UIFitWidth.h"
#include "game/ui/UIFollow.h"
#include "game/ui/UIGuideHand.h"
#include "game/ui/UIPanelLoading.h"
#include "game/ui/UISettingsPanel.h"
#include "game/ui/UISingleButton.h"

namespace game {

// To add a component, register its class here or in its module's function, and list each member a
// scene should be able to set. The compiler checks the member pointers but not the texts: renaming
// a member in C++ is caught here, while changing a text breaks the scene data that uses the old
// name.
void RegisterGameComponents() {
    using engine::ComponentRegistry;
    GameLinks::Install();
    // These three calls keep the guide talk, fight and story registrations beside their own code;
    // the classes they cover do not appear in the list below.
    RegisterGuideTalkComponents();
    RegisterFightComponents();
    RegisterStoryComponents();
    // Goes to TypeRegistry rather than ComponentRegistry because it is plain data held in fields,
    // not something attached to a scene object. UnitTemplate is registered the same way.
    engine::TypeRegistry::Register<HexEventData>("HexEventData")
        .Field("eventId", &HexEventData::eventId)
        .Field("animationName", &HexEventData::animationName);
    // The three event lists pass the extra tag "gridEvents", which the other fields of this entry
    // do not. The event lists of UISingleButton, UIBtnEvent and UIBuildCost below carry it as
    // well, so keep it when moving or copying such a field.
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
    // An entry without fields is still needed: the name lets a scene attach the component, though
    // it offers no values to set. The same holds for GlobalTouchEvent and LogManager.
    ComponentRegistry::Register<InputMgr>("InputMgr");
    ComponentRegistry::Register<GlobalTouchEvent>("GlobalTouchEvent");
    // The city's components are registered in a function of their own, like those of the modules
    // above.
    RegisterCityComponents();
    // The frame-rate label's text target is set by the label it sits on, not by a file.
    ComponentRegistry::Register<FramesPerSecond>("FramesPerSecond")
        .Field("updateInterval", &FramesPerSecond::updateInterval);
    ComponentRegistry::Register<LogManager>("LogManager");  // the device's outlog.txt
    ComponentRegistry::Register<SLG_ResItem>("SLG_ResItem")
        .Field("BindResType", &SLG_ResItem::BindResType)
        .Field("ShowText", &SLG_ResItem::ShowText);
    ComponentRegistry::Register<UIFollow>("UIFollow")
        .Field("TargetFollow", &UIFollow::TargetFollow);
    // RefuseEvents is registered separately for this class and for UIBuildCost; the entries share
    // a field name but point at different members, so a change to one leaves the other alone.
    ComponentRegistry::Register<UISingleButton>("UISingleButton")
        .Field("RefuseEvents", &UISingleButton::RefuseEvents, "gridEvents");
    ComponentRegistry::Register<UIPanelLoading>("UIPanelLoading")
        .Field("text", &UIPanelLoading::text);
    ComponentRegistry::Register<UIBtnEvent>("UIBtnEvent")
        .Field("clickEvents", &UIBtnEvent::clickEvents, "gridEvents");
    // Two event lists sit side by side here, RefuseEvents and CapEvents, and each needs its own
    // tag.
    ComponentRegistry::Register<UIBuildCost>("UIBuildCost")
        .Field("BuildId", &UIBuildCost::BuildId)
        .Field("Level", &UIBuildCost::Level)
        .Field("PoorTint", &UIBuildCost::PoorTint)
        .Field("RefuseEvents", &UIBuildCost::RefuseEvents, "gridEvents")
        .Field("CapText", &UIBuildCost::CapText)
        .Field("CapEvents", &UIBuildCost::CapEvents, "gridEvents");
    ComponentRegistry::Register<UIButtonLook>("UIButtonLook")
        .Field("Tint", &UIButtonLook::Tint)
        .Field("PressScale", &UIButtonLook::PressScale)
        .Field("RefuseSound", &UIButtonLook::RefuseSound)
        .Field("ShakeOnRefuse", &UIButtonLook::ShakeOnRefuse);
    ComponentRegistry::Register<UIFixCost>("UIFixCost")
        .Field("Label", &UIFixCost::Label)
        .Field("PoorColor", &UIFixCost::PoorColor);
    // The two sliders, the mute button and its label are named by the scene, as are both texts of
    // the label, so the wording can change without touching code.
    ComponentRegistry::Register<UISettingsPanel>("UISettingsPanel")
        .Field("MusicSlider", &UISettingsPanel::MusicSlider)
        .Field("SoundSlider", &UISettingsPanel::SoundSlider)
        .Field("MuteButton", &UISettingsPanel::MuteButton)
        .Field("MuteLabel", &UISettingsPanel::MuteLabel)
        .Field("MutedText", &UISettingsPanel::MutedText)
        .Field("SoundOnText", &UISettingsPanel::SoundOnText);
    ComponentRegistry::Register<UIGuideHand>("UIGuideHand")
        .Field("From", &UIGuideHand::From)
        .Field("To", &UIGuideHand::To)
        .Field("Duration", &UIGuideHand::Duration)
        .Field("Height", &UIGuideHand::Height)
        .Field("Trail", &UIGuideHand::Trail)
        .Field("TrailSprite", &UIGuideHand::TrailSprite);
    ComponentRegistry::Register<UIFitWidth>("UIFitWidth")
        .Field("DesignWidth", &UIFitWidth::DesignWidth);
    ComponentRegistry::Register<UIProduceBubble>("UIProduceBubble")
        .Field("Icon", &UIProduceBubble::Icon)
        .Field("Label", &UIProduceBubble::Label)
        .Field("IconSprites", &UIProduceBubble::IconSprites)
        .Field("CollectSound", &UIProduceBubble::CollectSound)
        .Field("FlyDuration", &UIProduceBubble::FlyDuration);
    // The texts follow the members' own spelling, capitals included: BtnRoot beside allBtns and
    // drag. Scene data has to match them as written here.
    ComponentRegistry::Register<UIComponent>("UIComponent")
        .Field("BtnRoot", &UIComponent::BtnRoot)
        .Field("allBtns", &UIComponent::allBtns)
        .Field("BtnRefuses", &UIComponent::BtnRefuses)
        .Field("drag", &UIComponent::drag);
    // The field is root in lower case, here and in UIDragComponent, whereas the building panels
    // use BtnRoot.
    ComponentRegistry::Register<UIClickListener>("UIClickListener")
        .Field("PassEventDown", &UIClickListener::PassEventDown)
        .Field("root", &UIClickListener::root);
    ComponentRegistry::Register<UIDragComponent>("UIDragComponent")
        .Field("EndPoint", &UIDragComponent::EndPoint)
        .Field("root", &UIDragComponent::root);
    // Start is a data member of this class, not the Start method that components such as Unit
    // override; C++ does not let one class declare both under one name.
    ComponentRegistry::Register<GuideMergeBuilding>("GuideMergeBuilding")
        .Field("Start", &GuideMergeBuilding::Start)
        .Field("End", &GuideMergeBuilding::End);
    // The animation is given by name and duration as scene values, so both can be tuned per panel
    // without a rebuild.
    ComponentRegistry::Register<CommonBuildingUI>("CommonBuildingUI")
        .Field("BtnRoot", &CommonBuildingUI::BtnRoot)
        .Field("BtnConfirm", &CommonBuildingUI::BtnConfirm)
        .Field("BtnRefuse", &CommonBuildingUI::BtnRefuse)
        .Field("AnimationName", &CommonBuildingUI::AnimationName)
        .Field("AnimationDuration", &CommonBuildingUI::AnimationDuration);
}

}  // namespace game
