/*
 * Holds the settings and the running state of a timed panel.
 */
#pragma once

#include "engine/assets/TemplateRef.h"
#include "engine/scene/Object.h"
#include "game/city/CityGuideNode.h"

namespace game {

/// A panel over a building for `Duration` seconds.
class SLG_LoadUINode : public CityGuideNode {
public:
    int TargetId = 0;
    engine::TemplateRef UIPrefab;
    float Duration = 0;
    // Lets Tick run; set by TryStart.
    bool isPlayingAni = false;
    // Seconds added up by Tick, compared with Duration.
    float alreadyPlayTime = 0;
    engine::Ref<engine::SceneObject> instantObject;
    // The building's OperationUIRoot, which Place follows.
    engine::Ref<engine::SceneObject> followTrans;

protected:
    void ResetRunTime() override;
    bool TryStart() override;
    void Tick(float time) override;

private:
    void Place();
};

}  // namespace game
