#pragma once

#include <vector>

#include "engine/assets/TemplateRef.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/frame/GameEvent.h"
#include "game/services/BetterList.h"

namespace game {

class HexEventListener;

/// Boots the hex game: at creation it reports the start-up statistics, when it starts it
/// initialises the managers in their fixed order, and every frame it posts VeskUpdate.
/// The managers stand above it, so it reaches them through Link<HexGameSteps>. Carries the
/// settings the scene author gives the hex game.
class HexGameStarter : public engine::Component {
public:
    inline static float OuterRadius = 2.7712812f;  // centre to corner, world units
    inline static float InnerRadius = OuterRadius * 1.7320508f * 0.5f;  // centre to edge
    static constexpr float Sqrt3 = 1.7320508f;

    /// The last created starter, or null once it is destroyed.
    static HexGameStarter* GetInstance();
    /// The cell nearest to a world position.
    static engine::Int2 NormalizePos(engine::Vec3 inputPos);

    /// Authoring command: snaps every cell below the starter onto the lattice.
    void NormallizeAllGrid();
    /// VIDEO_PLAYEND listener: the opening video's statistic, once.
    void OnCGPlayComplete(const std::string& clip);

    engine::Ref<engine::SceneObject> GridRoot;
    engine::Ref<engine::SceneObject> Player;
    engine::TemplateRef PrefabPickItem;
    engine::TemplateRef PrefabWashBuilding;
    engine::TemplateRef PrefabClearBuilding;
    engine::TemplateRef PrefabWashGrid;
    engine::TemplateRef PrefabClearGrid;
    engine::TemplateRef BuildingBuildEffect;
    engine::TemplateRef BuildingMergeEffect;
    engine::TemplateRef BuildingMergeAnimation;
    engine::TemplateRef BuildingFixEffect;
    float FixDelay = 0;     // seconds
    engine::Int2 CameraLB;  // x: minimum world x, y: minimum world z
    engine::Int2 CameraRT;  // x: maximum world x, y: maximum world z
    std::vector<int> StartEvents;
    float PrebuildHeight = 0;
    float LandingDuration = 0;  // seconds
    std::vector<int> MergeEvents;
    std::vector<int> BuildEvents;
    BetterList<engine::Ref<HexEventListener>> EventListeners;
    bool EventCommitted = false;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// True (with an error line) when another live starter runs the hex game already.
    bool GivesWay();

    bool m_started = false;
    bool m_idle = false;  // gave way to the starter running the hex game
};

}  // namespace game
