#pragma once

#include "engine/assets/TemplateRef.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace game {

/// The city scene's ground: sizes the grid, places the camera, holds the operation
/// widget templates, and lets the developer keys Q and E orbit the camera.
class SLG_Ground : public engine::Component {
public:
    inline static engine::Ref<SLG_Ground> instance;
    int GroundWidth = 0;
    int GroundHeight = 0;
    engine::Ref<engine::SceneObject> BuildingRoot;  // parent of buildings the guide makes
    bool canDragCamera = false;
    engine::Vec3 StartPosition;
    engine::Vec3 StartRotation;
    engine::Vec2 ViewLeftBotton;  // camera drag bounds: x, and z as y
    engine::Vec2 ViewRightUp;
    engine::TemplateRef CommonBuildUpLevelUI;
    engine::TemplateRef CommonBuildBattleUI;
    engine::TemplateRef CommonBuildDestoryUI;
    engine::TemplateRef CommonBuildBuildUI;
    engine::Vec2 UIScreenSize;  // size of "ui_root", taken at creation

    static SLG_Ground* GetInstance() { return instance.Get(); }
    engine::Vec2 GetUIScreenSize() const { return UIScreenSize; }
    void ResetCameraData();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool m_cameraPlaced = false;
};

}  // namespace game
