#pragma once

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "game/city/SLG_GameMgr.h"

namespace engine {
class MeshRenderer;
struct Mesh;
}  // namespace engine

namespace game {

/// A second square overlay for editing a city layout: a status per cell under an id that
/// also encodes negative coordinates, and recolouring of only the cells whose status
/// changes between two updates.
class CityCellMgr {
public:
    enum class EnumCellStatus : int { None = 0, Normal = 1, Valid = 2, Invalid = 3 };

    static CityCellMgr& Instatnce();
    /// Forgets the instance.
    static void Clear();

    std::vector<engine::Vec3> Vertices;
    std::vector<int> Triangles;
    std::vector<engine::Vec2> UV;
    int m_cell_size = 1;
    int m_width = 1;
    int m_height = 1;
    float m_vert_offset = 0.96f;
    std::shared_ptr<engine::Mesh> m_mesh;
    engine::Ref<engine::MeshRenderer> m_meshFilter;  // the first one under "cell_root"
    std::vector<int> m_update_pos_list;
    std::vector<EnumCellStatus> m_update_status_list;
    std::map<int, EnumCellStatus> m_cell_item_list;
    int m_grid_id_x_offset = 10000;
    int m_grid_id_head_offset = 1000;
    std::unordered_map<int, bool> last_valid_dict;
    std::unordered_map<int, bool> last_invalid_dict;

    void Init(int xSize, int ySize);
    void InitItem(int xSize, int ySize);
    void InitEditCell(int width, int height, int size, float gap);
    int GetGridIdByCoord(int x, int z) const;
    static int HeadNumToNormal(int n);
    static int NormalToHeadNum(int n);
    void UpdateUV(const std::vector<int>& pos_list, const std::vector<EnumCellStatus>& status_list);
    void SetEditCell();
    static void MarkGidAsNeedUpdate(const std::unordered_map<int, bool>& data_dict,
                                    std::unordered_map<int, bool>& update_dict);
    void UpdateEditCell(bool can_merge, const std::unordered_map<int, bool>& valid_dict,
                        const std::unordered_map<int, bool>& invalid_dict);
    static engine::Color GetColorByType(int type);
    static const SLG_GameMgr::Quad& GetUvsByType(int type) {
        return SLG_GameMgr::GetUvsByType(type);
    }
    void SetUvs(int index, EnumCellStatus type);
};

}  // namespace game
