#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "TempPackage.h"  // beside this file, for the benchmarks too
#include "app/Commands.h"
#include "engine/app/EngineComponents.h"
#include "engine/app/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/frame/GameComponents.h"
#include "game/frame/HexGameStarter.h"

namespace testing_support {

/// Every table of the default package into `pkg`, header lines only: tables a test does not
/// fill load empty instead of missing.
inline void WriteTableHeaders(const TempPackage& pkg) {
    namespace fs = std::filesystem;
    const fs::path tables = fs::path(GREENHEX_SOURCE_DIR) / "content" / "CsvConfig";
    for (const auto& entry : fs::recursive_directory_iterator(tables)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string header, line;
        for (int i = 0; i < 4 && std::getline(in, line); ++i)
            header += line + "\n";
        pkg.Write((fs::path("CsvConfig") / fs::relative(entry.path(), tables)).string(), header);
    }
}

/// A hex game in a temporary package: the map tables given as rows (the headers are the
/// package's), a scene with GridRoot, Player and a started HexGameStarter.
class HexWorld {
public:
    HexWorld() { WriteTableHeaders(pkg); }

    void Map(const std::string& rows) {
        Table("MapConfig/地图表_MapInfoCfg",
              "PosX,PosY,GridType,GridStatus,CloudStatus,SpecificBuildType,ItemPath\n"
              "a,b,c,d,e,f,g\nint,int,int,int,int,string,string\n",
              rows);
    }
    void GridRes(const std::string& rows) {
        Table("MapConfig/地块属性表_GridResCfg",
              "Index,GroundNormalRes,GroundHalfDirtyRes,GroundFullDirtyRes,CloudRes1,CloudRes2,"
              "CloudRes3,CloudRes4,CloudRes5,GroundNormalEvents,GroundHalfEvents,GroundFullEvents,"
              "CloudEvents\na,b,c,d,e,f,g,h,i,j,k,l,m\n"
              "int,string,string,string,string,string,string,string,string,string,string,string,"
              "string\n",
              rows);
    }
    void GridEvents(const std::string& rows) {
        Table("MapConfig/格子事件表_GridEventCfg",
              "Index,UseLocalPos,Grids,EventData\na,b,c,d\nint,bool,string,string\n", rows);
    }
    void Areas(const std::string& rows) {
        Table("MapConfig/格子区域表_MapAreaCfg", "Index,Grids\na,b\nint,string\n", rows);
    }
    void Items(const std::string& rows) {
        Table("MapConfig/格子物品表_GridItemCfg",
              "Index,ResPath,EventData\na,b,c\nint,string,string\n", rows);
    }
    void PlayerEvents(const std::string& rows) {
        Table("MapConfig/主角事件表_PlayerEventCfg", "Index,EventParams\na,b\nint,string\n", rows);
    }
    /// Clean open cells x 0..5, y 0..4 of one plain cell type.
    void OpenCells() {
        std::string map;
        for (int y = 0; y <= 4; ++y)
            for (int x = 0; x <= 5; ++x)
                map += std::to_string(x) + "," + std::to_string(y) + ",1,0,1,,\n";
        Map(map);
        GridRes("1,,,,,,,,,,,,\n");
    }
    void Resources(const std::string& rows) {
        Table("BuildConfig/游戏资源表_GameResCfg",
              "Index,ResName,InitialNum\na,b,c\nint,string,int\n", rows);
    }
    void BuildBase(const std::string& rows) {
        Table("BuildConfig/建筑基础属性表_BuildBaseCfg",
              "Index,Name,UpLevelType,MaxLevel,CanBattle,CanDestory,ProductRes,MaxNumByLevel,"
              "GridCount,ResIcon,DamagedEvents\na,b,c,d,e,f,g,h,i,j,k\n"
              "int,string,int,int,bool,bool,bool,string,int,string,string\n",
              rows);
    }
    void BuildCost(const std::string& rows) {
        Table("BuildConfig/建筑建造信息表_BuildCostCfg",
              "Index,Level,RelyBuildings,BuildCostRes,RemoveGainRes,ResPath,Scale\n"
              "a,b,c,d,e,f,g\nint,int,string,string,string,string,int\n",
              rows);
    }
    void BuildingEvents(const std::string& rows) {
        Table("MapConfig/建筑事件表_BuildingEventCfg",
              "Index,BuildingID,Level,Damaged,IsPrebuild,GuideGrid,GuideEvents\na,b,c,d,e,f,g\n"
              "int,int,int,bool,bool,string,string\n",
              rows);
    }
    void PanelEvents(const std::string& rows) {
        Table("MapConfig/界面事件表_PanelEventCfg",
              "Index,ResPath,EventType\na,b,c\nint,string,int\n", rows);
    }
    /// "M/Farm": a building model with a collider over its cell, for taps and drags.
    void FarmModel() {
        Template("M/Farm", R"({"name": "Farm", "components": [{"kind": "BoxCollider",
            "fields": {"center": [0, 1, 0], "size": [3, 2, 3]}}]})");
    }
    /// A scene object UIRoot: a Canvas whose full-screen PanelRoot holds `panelChildren`
    /// (JSON objects), for Playable's `moreObjects`.
    static std::string UIRoot(const std::string& panelChildren = "") {
        return R"({"name": "UIRoot", "components": [{"kind": "Canvas"}],
                   "children": [{"name": "PanelRoot", "components": [
                     {"kind": "RectTransform", "fields": {"anchorMin": [0, 0],
                      "anchorMax": [1, 1], "sizeDelta": [0, 0]}}])" +
               (panelChildren.empty() ? "" : R"(, "children": [)" + panelChildren + "]") + "}]}";
    }
    /// A table file of the package: `path` under CsvConfig, its header lines and its rows.
    void Table(const std::string& path, const std::string& header, const std::string& rows) {
        pkg.Write("CsvConfig/" + path + ".csv", "note\n" + header + rows);
    }
    /// A template file of the package ("GridRes/Ground/A" and its JSON object).
    void Template(const std::string& path, const std::string& json) {
        pkg.Write(path + ".json", json);
    }

    /// Makes the package playable by `greenhex run`: the default package's settings and a
    /// start scene with GridRoot, the map camera, touch input, a Player with `playerComponents`, a
    /// GameStarter whose HexGameStarter has `starterFields` (JSON members) and `moreObjects` (JSON
    /// objects).
    void Playable(const std::string& starterFields, const std::string& playerComponents = "[]",
                  const std::string& moreObjects = "") {
        std::ifstream in(std::filesystem::path(GREENHEX_SOURCE_DIR) / "content" / "settings.json");
        std::string settings(std::istreambuf_iterator<char>(in), {});
        // This package starts in its hex game, not in the default package's story.
        const std::string story = "\"startScene\": \"Scenes/Story\"";
        if (const auto at = settings.find(story); at != std::string::npos)
            settings.replace(at, story.size(), "\"startScene\": \"Scenes/HexGame\"");
        pkg.Write("settings.json", settings);
        pkg.Write("Scenes/HexGame.json",
                  R"({"objects": [{"name": "GridRoot"},
                      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 20, -16.782],
                       "rotation": [50, 0, 0], "components": [{"kind": "Camera",
                       "fields": {"orthographic": true, "orthographicSize": 12}}]},
                      {"name": "TouchInput", "components": [{"kind": "InputMgr"}]},
                      {"name": "Player", "components": )" +
                      playerComponents + R"(},
                      {"name": "GameStarter", "components": [{"kind": "HexGameStarter",
                       "fields": {"GridRoot": {"ref": "GridRoot"}, "Player": {"ref": "Player"})" +
                      (starterFields.empty() ? "" : ", " + starterFields) + "}}]}" +
                      (moreObjects.empty() ? "" : ", " + moreObjects) + "]}");
    }

    /// Opens the package and starts the hex game; `configure` sets starter fields first.
    game::HexGameStarter* Start(const std::function<void(game::HexGameStarter&)>& configure = {}) {
        pkg.MakeCurrent();
        engine::RegisterEngineComponents();
        game::RegisterGameComponents();
        engine::SceneManager::NewScene("Scenes/HexGame");
        game::HexGameStarter* starter = nullptr;
        {
            engine::ObjectLifecycle::BuildScope build;
            auto* gridRoot = engine::SceneObject::Create("GridRoot");
            auto* player = engine::SceneObject::Create("Player");
            starter =
                engine::SceneObject::Create("GameStarter")->AddComponent<game::HexGameStarter>();
            starter->GridRoot = gridRoot;
            starter->Player = player;
            if (configure) configure(*starter);
        }
        engine::FrameLoop::RunFrame(1.0f / 60);
        return starter;
    }

    /// What `greenhex run` printed for a script run on this package.
    struct RunOutput {
        int status = 0;
        std::string out, err;
    };
    RunOutput RunScript(const std::string& script) const {
        pkg.Write("script.txt", script);
        std::ostringstream out, err;
        const int status = app::Main({"run", "--script", (pkg.Root() / "script.txt").string(),
                                      "--package", pkg.Root().string()},
                                     out, err);
        return {status, out.str(), err.str()};
    }
    /// What `keep` makes of each line of `text`, joined; it returns "" to drop a line.
    static std::string EachLine(const std::string& text,
                                const std::function<std::string(const std::string&)>& keep) {
        std::istringstream in(text);
        std::string kept;
        for (std::string line; std::getline(in, line);)
            kept += keep(line);
        return kept;
    }

    TempPackage pkg;
};

}  // namespace testing_support
