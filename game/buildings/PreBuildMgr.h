/*
 * Holds the state of the placement preview and its entry points. isPreBuild spans the whole
 * preview, while buildIsSelected spans only the touch that holds it. Scene objects are kept as
 * engine::Ref and checked before use, since they can go away while this singleton stays.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Object.h"
#include "game/frame/BaseSingleton.h"
#include "game/presentation/TouchConsumer.h"

namespace engine {
class SceneObject;
class MeshRenderer;
}  // namespace engine

namespace game {

class BuildingBase;
class CommonBuildingUI;

/// The placement preview: a raised copy of a new building that the player drags over the
/// map, with masks under it and a confirm/refuse widget following it.
class PreBuildMgr : public game::BaseSingleton<PreBuildMgr>, public TouchConsumer {
public:
    // Green and Red have the same numbers as their materials' places in MaskMatList.
    enum class MaskStatus { Green = 0, Red = 1, End = 2 };
    struct GridMaskData {
        engine::Ref<engine::SceneObject> maskGo;
        engine::Ref<engine::MeshRenderer> render;
        MaskStatus status = MaskStatus::Green;
    };

    bool isPreBuild = false;
    // The drag and release handlers test isPreBuild first, so the initial true has no effect until
    // a preview opens, and PreBuild clears it then.
    bool buildIsSelected = true;
    float MaskHeight = 0.5f;
    engine::Ref<BuildingBase> curPreBuild;
    // Preview position minus the touched ground point, taken at the press; meaningful only while
    // buildIsSelected is true.
    engine::Vec3 basePlaneOffset;
    engine::Ref<engine::SceneObject> MaskRoot;
    std::vector<GridMaskData> GridMasks;
    std::vector<std::shared_ptr<const engine::Material>> MaskMatList;
    // Null means that the next OnBuildPosChanged has to load a bar.
    engine::Ref<CommonBuildingUI> buildUI;

    void Init() override;
    bool GetIsPreBuild() const { return isPreBuild; }
    void PreBuild(int buildId, int level);
    bool prebuild(engine::Int2 gridPos, int buildingId, int level);
    void PreBuildOnGrid(int buildId, int level, engine::Int2 gridPos);
    void PreBuild(int buildId, int level, engine::Vec3 pos);

    bool HandleClickDownEvent(engine::PointerEventData& e, RayHits hits) override;
    bool HandleDragEvent(engine::PointerEventData& e) override;
    bool HandleClickUpEvent(engine::PointerEventData& e) override;
    bool ReleaseSelected() override;

    void OnBuildPosChanged(BuildingBase* building);
    void ConfirmToBuild(bool confirm);
    void InitGridMask();
    void HideAllMask();

private:
    friend class game::BaseSingleton<PreBuildMgr>;
    PreBuildMgr() = default;
    static bool FitsWhereItIs(const BuildingBase& building);
};

}  // namespace game
