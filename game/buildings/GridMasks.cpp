/*
 * Creates a new root with seven inactive masks on every call and refills the caller's list with
 * them.
 */
#include "game/buildings/GridMasks.h"

#include "engine/assets/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/hexmap/CameraMgr.h"

namespace game {

engine::SceneObject* MakeGridMasks(float towardCamera, std::vector<MadeMask>& out) {
    const engine::Camera* cam = CameraMgr::GetInstance().mainCam.Get();
    const engine::Vec3 forward = cam ? cam->sceneObject().forward() : engine::Vec3{0, 0, 1};
    auto* root = engine::SceneObject::Create("MaskRoot");
    // Forward points away from the camera, hence the minus: a forward of (0, 0, 1) and a distance
    // of 2 give (0, 0, -2).
    root->SetPosition(forward * -towardCamera);
    out.clear();
    for (int i = 0; i < 7; ++i) {
        engine::SceneObject* mask =
            engine::Templates::Instantiate("GridRes/GridMask/GridMask", root);
        // The list gets seven entries even without the template.
        if (!mask) mask = engine::SceneObject::Create("GridMask", root);  // error already logged
        mask->SetLocalPosition({0, 0, 0});
        mask->SetActive(false);
        out.push_back({mask, mask->GetComponentInChildren<engine::MeshRenderer>(true)});
    }
    return root;
}

}  // namespace game
