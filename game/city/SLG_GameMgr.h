#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "game/city/CityFootprint.h"

namespace engine {
class MeshRenderer;
class SceneObject;
struct Mesh;
}  // namespace engine

namespace game {

class SceneEventListener2;

/// The city layer's manager: which square cells are taken, the registry of city buildings
/// by id, and the overlay that shows free and taken cells (one mesh, a quad per cell whose
/// texture coordinates pick a quarter of a four-part atlas). Edits of the overlay are made
/// in place and only the edited quads go to the GPU again.
class SLG_GameMgr {
public:
    enum class CellType : uint8_t { CantBuild = 0, CanBuild = 1, Valid = 2, Invalid = 3 };
    using Quad = std::array<engine::Vec2, 4>;
    static const Quad none_uvs;
    static const Quad normal_uvs;
    static const Quad valid_uvs;
    static const Quad invalid_uvs;

    static SLG_GameMgr& GetInstance();

    std::map<int, std::vector<engine::Ref<engine::SceneObject>>> allSLGObjects;
    /// State of cell (x, y) at x + m_width * y.
    std::vector<CellType> CellData;
    /// Layout editing: registration marks no cells; every building can be dragged.
    bool isEditorMode = false;
    std::vector<engine::Vec3> VertexList;
    std::vector<int> TriangleList;
    std::vector<engine::Vec2> UVList;
    int m_cell_size = 1;
    int m_width = 1;
    int m_height = 1;
    float m_vert_offset = 0.96f;
    std::shared_ptr<engine::Mesh> m_mesh;
    engine::Ref<engine::MeshRenderer> m_meshRender;  // also holds the mesh (the filter's part)
    std::vector<int> shadeMaskList;

    void SetWorldSize(int sizeX, int sizeY);
    void ResetCellData();
    void InitGrid();
    void RegisterObject(int id, engine::SceneObject* obj);
    void UnRegisterObject(int id, engine::SceneObject* obj);
    engine::SceneObject* GetObjectById(int id, const std::string& name = {}) const;
    void SetCellInfo(engine::SceneObject* go, bool isAdd);
    bool CheckCanBuild(const SceneEventListener2& posInfo);
    void StartShowGrid();
    void StopShowGrid();
    void SetBuildInfo(const SceneEventListener2& setter);
    void ShowGridOnEditorMode();
    void SetCellInfoInEditor(engine::SceneObject* go);
    static const Quad& GetUvsByType(int type);
    void SetUvs(int index, CellType type);
    void RotateCameraView(float offset);

    // Beyond the registry's own operations: what the runner and tools read.
    bool InGrid(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    CellType Cell(int x, int y) const { return CellData[static_cast<size_t>(x + m_width * y)]; }
    bool IsRegistered(const engine::SceneObject* obj) const;
    bool OverlayShown() const;
    /// The kind of quad cell i shows now (3 for anything unknown).
    int OverlayKind(int index) const;

private:
    // Error line for a footprint cell outside the grid, once per building and cell.
    void ReportOutside(const engine::SceneObject& go, int x, int y);
    // Cells of `rect` that a registered building other than `except` covers become taken.
    void RemarkCovered(const CityFootprint& rect, const engine::SceneObject* except);
    std::set<std::string> m_reportedOutside;
};

}  // namespace game
