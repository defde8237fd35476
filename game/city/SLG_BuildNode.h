#pragma once

#include <string>

#include "engine/assets/TemplateRef.h"
#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "game/city/CityGuideNode.h"

namespace game {

/// Places a building and waits for the player's answer on its build bar: confirmed, it is
/// registered and the nodes behind BuildSuccess start, then SendEvents go out; refused,
/// it is removed and the nodes behind BuildFail start, with no events.
class SLG_BuildNode : public CityGuideNode {
public:
    engine::TemplateRef BuildPrefab;
    int BuildingId = 0;
    engine::Vec2 BuildPos;
    std::string BuildAnimation;  // kept for content; nothing plays it
    float BuildDuration = 0;     // likewise
    engine::Ref<engine::SceneObject> InstantObj;
    engine::Ref<SceneEventListener2> eventlistener;

protected:
    void ResetRunTime() override;
    bool TryStart() override;

private:
    void OnConfirm();
    void OnCancel();
    void SelectExit(const std::string& port);
};

}  // namespace game
