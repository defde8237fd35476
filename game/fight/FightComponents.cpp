/*
 * Ties C++ classes to the text names that scene and cut-scene data use for them. Components come
 * first, each with the fields and methods it exposes, then the clip types with their fields, then
 * a factory for each track kind. The calls are chained, so every Field or Method belongs to the
 * Register or RegisterClip that starts its statement. The strings are the contract with the data:
 * a C++ member can be renamed freely, but changing a string cuts off data that still uses the old
 * one.
 */
#include "game/fight/FightComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/fight/AICommandTrack.h"
#include "game/fight/CameraManager.h"
#include "game/fight/DialogueTrack.h"
#include "game/fight/FallOver.h"
#include "game/fight/FollowObject.h"
#include "game/fight/GameManager.h"
#include "game/fight/InputManager.h"
#include "game/fight/LightningStrike.h"
#include "game/fight/Platoon.h"
#include "game/fight/TimeMachineTrack.h"
#include "game/fight/UIManager.h"
#include "game/fight/Unit.h"
#include "game/story/LightTrack.h"
#include "game/story/RichTextSwitcherTrack.h"
#include "game/story/SimpleTrack.h"

namespace game {

void RegisterFightComponents() {
    using engine::ComponentRegistry;
    RegisterUnitTemplate();
    // The third argument of Field appears on just two component fields, this one and thunders
    // below; both hold asset paths, and the argument names the kind of asset. Leave it in place
    // when editing these lines.
    ComponentRegistry::Register<Unit>("Unit")
        .Field("template", &Unit::templatePath, "unitTemplate")
        .Method("Damage", &Unit::Damage);
    // tempPositions is left out because GetFormationPositions overwrites it on every call, so a
    // value from data would be lost.
    ComponentRegistry::Register<Platoon>("Platoon")
        .Field("units", &Platoon::units)
        .Field("formationOffset", &Platoon::formationOffset);
    // pitch is not a field here, as Start draws a new one each time.
    ComponentRegistry::Register<LightningStrike>("LightningStrike")
        .Field("thunders", &LightningStrike::thunders, "audioClips");
    ComponentRegistry::Register<FollowObject>("FollowObject")
        .Field("target", &FollowObject::target)
        .Field("offset", &FollowObject::offset);
    ComponentRegistry::Register<FallOver>("FallOver")
        .Field("target", &FallOver::target)
        .Field("seconds", &FallOver::seconds)
        .Method("Fall", &FallOver::Fall);
    // No fields: the mode and the active director change as the fight runs, and Awake finds or
    // adds the platoon that holds the selection.
    ComponentRegistry::Register<GameManager>("GameManager");
    // groundPlane is not exposed, so data cannot tilt or raise it; unless code changes it,
    // right-click destinations lie on the plane y = 0. The other members left out are the state of
    // the gesture in progress.
    ComponentRegistry::Register<InputManager>("InputManager")
        .Field("mouseMovesCamera", &InputManager::mouseMovesCamera)
        .Field("mouseDeadZone", &InputManager::mouseDeadZone)
        .Field("keyboardSpeed", &InputManager::keyboardSpeed)
        .Field("mouseSpeed", &InputManager::mouseSpeed)
        .Field("unitsLayerMask", &InputManager::unitsLayerMask)
        .Field("enemiesLayerMask", &InputManager::enemiesLayerMask)
        .Field("mainCamera", &InputManager::mainCamera);
    ComponentRegistry::Register<CameraManager>("CameraManager")
        .Field("gameplayDummy", &CameraManager::gameplayDummy)
        .Field("brain", &CameraManager::brain)
        .Field("dummyFreeLook", &CameraManager::dummyFreeLook)
        .Field("targetGroup", &CameraManager::targetGroup);
    ComponentRegistry::Register<UIManager>("UIManager")
        .Field("selectionRectangle", &UIManager::selectionRectangle)
        .Field("cameraLockedIcon", &UIManager::cameraLockedIcon)
        .Field("charNameText", &UIManager::charNameText)
        .Field("dialogueLineText", &UIManager::dialogueLineText)
        .Field("toggleSpacebarMessage", &UIManager::toggleSpacebarMessage)
        .Field("dialoguePanel", &UIManager::dialoguePanel);

    // Cut-scene tracks: {"kind": "AICommandTrack", "binding": {"ref": "Enemy"}, "clips": [...]}
    engine::RegisterClip<AICommandClip>("AICommandClip")
        .Field("commandType", &AICommandClip::commandType)
        .Field("targetPosition", &AICommandClip::targetPosition)
        .Field("targetUnit", &AICommandClip::targetUnit);
    engine::RegisterClip<DialogueClip>("DialogueClip")
        .Field("characterName", &DialogueClip::characterName)
        .Field("dialogueLine", &DialogueClip::dialogueLine)
        .Field("dialogueSize", &DialogueClip::dialogueSize)
        .Field("hasToPause", &DialogueClip::hasToPause);
    // platoon is an exposed reference, so the data does not hold the Platoon itself; OnGraphCreate
    // resolves it against the director's object.
    engine::RegisterClip<TimeMachineClip>("TimeMachineClip")
        .Field("action", &TimeMachineClip::action)
        .Field("condition", &TimeMachineClip::condition)
        .Field("markerToJumpTo", &TimeMachineClip::markerToJumpTo)
        .Field("markerLabel", &TimeMachineClip::markerLabel)
        .Field("timeToJumpTo", &TimeMachineClip::timeToJumpTo)
        .Field("platoon", &TimeMachineClip::platoon);
    engine::RegisterClip<LightClip>("LightClip")
        .Field("color", &LightClip::color)
        .Field("intensity", &LightClip::intensity);
    engine::RegisterClip<RichTextSwitcherClip>("RichTextSwitcherClip")
        .Field("color", &RichTextSwitcherClip::color)
        .Field("fontSize", &RichTextSwitcherClip::fontSize)
        .Field("text", &RichTextSwitcherClip::text);
    engine::RegisterClip<SimpleClip>("SimpleClip").Field("message", &SimpleClip::message);
    // Each factory returns a new track, so two tracks of one kind never share clips, behaviours or
    // a mixer. A new kind needs both halves: its clip type registered above and its factory here.
    engine::TrackKinds::Register("AICommandTrack",
                                 [] { return std::make_shared<AICommandTrack>(); });
    engine::TrackKinds::Register("DialogueTrack", [] { return std::make_shared<DialogueTrack>(); });
    engine::TrackKinds::Register("TimeMachineTrack",
                                 [] { return std::make_shared<TimeMachineTrack>(); });
    engine::TrackKinds::Register("LightTrack", [] { return std::make_shared<LightTrack>(); });
    engine::TrackKinds::Register("RichTextSwitcherTrack",
                                 [] { return std::make_shared<RichTextSwitcherTrack>(); });
    engine::TrackKinds::Register("SimpleTrack", [] { return std::make_shared<SimpleTrack>(); });
}

}  // namespace game
