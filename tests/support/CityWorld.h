/*
 * Builds a small city scene for tests and reads the resulting grid back as text. Constructing a
 * CityWorld writes the prefab and material files; Start then makes the package current, creates
 * the scene and fills in the ground, and Building and Story add objects to it. Each of these two
 * closes its build scope and runs one frame before returning, so the caller gets a component that
 * has started. Rows and OverlayRows read the shared SLG_GameMgr instance, not state kept here.
 */
#pragma once

#include <string>

#include "TempPackage.h"
#include "engine/anim/Animator.h"
#include "engine/app/EngineComponents.h"
#include "engine/app/FrameLoop.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/city/GlobalTouchEvent.h"
#include "game/city/SLG_GameMgr.h"
#include "game/city/SLG_Ground.h"
#include "game/city/SceneEventListener2.h"
#include "game/frame/GameComponents.h"
#include "game/story/StoryGameMgr.h"
#include "support/MapCamera.h"

namespace testing_support {

/// A city scene in a temporary package: the overlay material, the four operation widgets
/// ("UIPrefab/City/Up", "Battle", "Destroy", "Build": a CommonBuildingUI with Root/Yes and
/// Root/No), a "ui_root" canvas, a camera looking down at the grid and the touch surface.
class CityWorld {
public:
    // The four widgets differ only in name. Yes and No are 40 wide with their positions 100 apart,
    // so a tap on one does not land on the other.
    CityWorld() {
        pkg.Write("Cell_item/normal.json", R"({"shader": "Unlit/Texture"})");
        for (const char* name : {"Up", "Battle", "Destroy", "Build"})
            pkg.Write(std::string("UIPrefab/City/") + name + ".json",
                      std::string(R"({"name": ")") + name + R"(", "components": [{"kind": "Image"},
                 {"kind": "CommonBuildingUI", "fields": {"BtnRoot": {"ref": "Root"},
                  "BtnConfirm": {"ref": "Root/Yes"}, "BtnRefuse": {"ref": "Root/No"}}}],
               "children": [{"name": "Root", "components": [{"kind": "RectTransform"}],
                 "children": [
                 {"name": "Yes", "position": [-50, 0, 0], "components": [
                   {"kind": "RectTransform", "fields": {"sizeDelta": [40, 40]}}, {"kind": "Image"}]},
                 {"name": "No", "position": [50, 0, 0], "components": [
                   {"kind": "RectTransform", "fields": {"sizeDelta": [40, 40]}},
                   {"kind": "Image"}]}]}]})");
    }

    /// Opens the package and makes the scene with a `w` x `h` ground.
    void Start(int w, int h) {
        pkg.MakeCurrent();
        engine::RegisterEngineComponents();
        game::RegisterGameComponents();
        engine::Layers::SetName(21, "StoryGameObject");
        engine::SceneManager::NewScene("Scenes/City");
        cam = MakeMapCamera();
        // The scope lasts to the end of Start, so the ground gets its size, root and widget paths
        // before it starts, as it would from a scene file.
        engine::ObjectLifecycle::BuildScope build;
        engine::SceneObject::Create("ui_root")->AddComponent<engine::Canvas>();
        engine::SceneObject::Create("Touch")->AddComponent<game::GlobalTouchEvent>();
        buildingRoot = engine::SceneObject::Create("BuildingRoot");
        ground = engine::SceneObject::Create("Ground")->AddComponent<game::SLG_Ground>();
        ground->GroundWidth = w;
        ground->GroundHeight = h;
        ground->BuildingRoot = buildingRoot;
        // Read from the camera, which therefore has to be made before the ground is set up.
        ground->StartPosition = cam->sceneObject().localPosition();
        ground->StartRotation = {50, 0, 0};
        ground->CommonBuildUpLevelUI = {"UIPrefab/City/Up"};
        ground->CommonBuildBattleUI = {"UIPrefab/City/Battle"};
        ground->CommonBuildDestoryUI = {"UIPrefab/City/Destroy"};
        ground->CommonBuildBuildUI = {"UIPrefab/City/Build"};
    }

    /// A building under the building root, started (registered unless `op` is 建造).
    game::SceneEventListener2* Building(const std::string& name, int id, engine::Vec2 center,
                                        int xs = 1, int ys = 1,
                                        game::OperationType op = game::OperationType::无) {
        // Declared outside the block because the scope has to close before the frame below, while
        // the pointer is still needed after it.
        game::SceneEventListener2* l = nullptr;
        {
            engine::ObjectLifecycle::BuildScope build;
            auto* o = engine::SceneObject::Create(name, buildingRoot);
            // The layer that Start names "StoryGameObject".
            o->SetLayer(21);
            // One unit per cell, with the grid's y running along the world's z: xs = 2 and ys = 3
            // give a size of 2, 1, 3.
            o->AddComponent<engine::BoxCollider>()->size = {static_cast<float>(xs), 1,
                                                            static_cast<float>(ys)};
            engine::SceneObject::Create("OperationUIRoot", o);
            auto* animator = o->AddComponent<engine::Animator>();
            for (const char* state : {"Up", "Fight", "Merge"})
                animator->states.push_back({state, 1, false, {}});
            l = o->AddComponent<game::SceneEventListener2>();
            l->BuildingId = id;
            l->CenterPos = center;
            l->xSize = xs;
            l->ySize = ys;
            l->curOperation = op;
        }
        // Runs after the scope has closed, so the building starts with its id, centre, size and
        // operation already set.
        Frame();
        return l;
    }

    /// Runs a city guide graph (`nodes`: the JSON list's members) through a story manager
    /// whose UI root is "ui_root".
    game::StoryGameMgr* Story(const std::string& nodes) {
        // The text goes in unescaped between the brackets, so `nodes` has to be JSON objects
        // separated by commas, without brackets of its own. An empty string gives an empty list.
        pkg.Write("Graph/City.json", R"({"kind": "SLG_Graph", "nodes": [)" + nodes + "]}");
        game::StoryGameMgr* story = nullptr;
        {
            engine::ObjectLifecycle::BuildScope build;
            story = engine::SceneObject::Create("Story")->AddComponent<game::StoryGameMgr>();
            story->curGraphPath = {"Graph/City"};
            // Start creates "ui_root", so it must have run before this lookup.
            story->uiRoot = engine::SceneManager::Find("ui_root");
        }
        Frame();
        return story;
    }

    static void Frame() { engine::FrameLoop::RunFrame(1.0f / 60); }
    static game::SLG_GameMgr& Mgr() { return game::SLG_GameMgr::GetInstance(); }

    /// One digit per cell of CellData, row by row, top row first (easier to read).
    static std::string Rows() {
        const game::SLG_GameMgr& m = Mgr();
        std::string out;
        // Counting y down puts the highest row first, and the slash is left out after row 0. A 2 x
        // 2 grid whose only non-zero cell is a 1 at (0, 0) reads "00/10".
        for (int y = m.m_height - 1; y >= 0; --y) {
            // Adding to '0' gives a digit only for values 0 to 9; a larger one would print as some
            // other character.
            for (int x = 0; x < m.m_width; ++x)
                out += static_cast<char>('0' + static_cast<int>(m.Cell(x, y)));
            out += y ? "/" : "";
        }
        return out;
    }
    /// The same for the quads the overlay shows.
    static std::string OverlayRows() {
        const game::SLG_GameMgr& m = Mgr();
        std::string out;
        for (int y = m.m_height - 1; y >= 0; --y) {
            // The overlay is indexed by a single number, row after row from y = 0: with a width of
            // 4, the cell (1, 2) is quad 1 + 4 * 2 = 9.
            for (int x = 0; x < m.m_width; ++x)
                out += static_cast<char>('0' + m.OverlayKind(x + m.m_width * y));
            out += y ? "/" : "";
        }
        return out;
    }

    TempPackage pkg;
    // These pointers are null until Start sets them, and this class never deletes what they point
    // to. Building passes buildingRoot on as the parent, so call Start first.
    engine::Camera* cam = nullptr;
    engine::SceneObject* buildingRoot = nullptr;
    game::SLG_Ground* ground = nullptr;
};

}  // namespace testing_support
