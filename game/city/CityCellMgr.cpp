/*
 * Draws the city's edit grid as one mesh of flat squares and shows each cell's status by changing
 * its UVs. Init builds the mesh and the map from cell id to status. UpdateEditCell and SetEditCell
 * compare the wanted statuses with that map and hand only the changed cells to UpdateUV, which
 * turns ids into square indices for SetUvs. Ids pack both coordinates into one int, while square
 * indices run row by row, so the two must not be mixed.
 */
#include "game/city/CityCellMgr.h"

#include <string>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace game {

CityCellMgr& CityCellMgr::Instatnce() {
    return engine::EngineContext::Part<CityCellMgr>(engine::ResetStage::Game,
                                                    engine::PartLife::UntilReset);
}

void CityCellMgr::Clear() {
    engine::EngineContext::Drop<CityCellMgr>();
}

void CityCellMgr::Init(int xSize, int ySize) {
    if (engine::SceneObject* root = engine::SceneManager::Find("cell_root"))
        m_meshFilter = root->GetComponentInChildren<engine::MeshRenderer>(true);
    m_update_pos_list.clear();
    m_update_status_list.clear();
    m_cell_item_list.clear();
    InitItem(xSize, ySize);
}

void CityCellMgr::InitItem(int xSize, int ySize) {
    m_cell_item_list.clear();
    InitEditCell(xSize, ySize, 1, 0.96f);
    for (int x = 0; x < xSize; ++x)
        for (int z = 0; z < ySize; ++z)
            m_cell_item_list[GetGridIdByCoord(x, z)] = EnumCellStatus::Normal;
}

void CityCellMgr::InitEditCell(int width, int height, int size, float gap) {
    m_cell_size = size;
    // A negative size becomes 0 and gives an empty mesh; cast to size_t it would ask for a huge
    // one.
    m_width = width > 0 ? width : 0;
    m_height = height > 0 ? height : 0;
    // Half the side of a square: size 1 with gap 0.96 gives 0.48, so the cell at x = 2 spans 1.52
    // to 2.48 and leaves 0.04 free before the next.
    m_vert_offset = static_cast<float>(size) * gap * 0.5f;
    const float o = m_vert_offset;
    const size_t cells = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    Vertices.resize(4 * cells);
    Triangles.resize(6 * cells);
    UV.resize(4 * cells);
    const SLG_GameMgr::Quad& normal = SLG_GameMgr::normal_uvs;
    for (int z = 0; z < m_height; ++z) {
        for (int x = 0; x < m_width; ++x) {
            // In a grid 10 wide, cell (3, 2) is square 23, with vertices 92 to 95 and triangle
            // indices 138 to 143.
            const size_t i = static_cast<size_t>(x + m_width * z);
            const float bx = static_cast<float>(x * size);
            const float bz = static_cast<float>(z * size);
            Vertices[4 * i] = {bx - o, 0, bz - o};
            Vertices[4 * i + 1] = {bx - o, 0, bz + o};
            Vertices[4 * i + 2] = {bx + o, 0, bz + o};
            Vertices[4 * i + 3] = {bx + o, 0, bz - o};
            const auto v = static_cast<int>(4 * i);
            // Two triangles share the diagonal from v to v + 2 and run the same way round, so both
            // face the same side.
            const int tri[6] = {v, v + 1, v + 2, v + 2, v + 3, v};
            for (size_t k = 0; k < 6; ++k)
                Triangles[6 * i + k] = tri[k];
            for (size_t k = 0; k < 4; ++k)
                UV[4 * i + k] = normal[k];
        }
    }
    m_mesh = std::make_shared<engine::Mesh>();
    m_mesh->name = "city_edit_cells";
    m_mesh->SetArrays(Vertices, Triangles, UV);
    if (engine::MeshRenderer* r = m_meshFilter.Get()) r->mesh = m_mesh;
}

// Makes a negative coordinate positive so that it fits in an id: -5 becomes 1005, and
// HeadNumToNormal turns it back. Coordinates from 1000 up would read back as negative.
int CityCellMgr::NormalToHeadNum(int n) {
    return n >= 0 ? n : 1000 - n;
}

int CityCellMgr::HeadNumToNormal(int n) {
    return n < 1000 ? n : 1000 - n;
}

int CityCellMgr::GetGridIdByCoord(int x, int z) const {
    // UpdateUV undoes this by division and remainder, which works only while the z part is smaller
    // than m_grid_id_x_offset.
    return NormalToHeadNum(z) + m_grid_id_x_offset * NormalToHeadNum(x);
}

void CityCellMgr::SetUvs(int index, EnumCellStatus type) {
    const size_t base = 4 * static_cast<size_t>(index);
    if (index < 0 || base + 4 > UV.size()) return;  // outside the edited area
    const SLG_GameMgr::Quad& q = GetUvsByType(static_cast<int>(type));
    for (size_t k = 0; k < 4; ++k)
        UV[base + k] = q[k];
    // UV is the kept copy and the mesh holds the drawn one. Only the four changed vertices are
    // patched and marked, and the size test keeps the writes inside the mesh.
    if (m_mesh && m_mesh->vertices.size() == UV.size()) {
        for (size_t k = 0; k < 4; ++k)
            m_mesh->vertices[base + k].uv = q[k];
        m_mesh->MarkVerticesChanged(static_cast<uint32_t>(base), 4);
    }
}

void CityCellMgr::UpdateUV(const std::vector<int>& pos_list,
                           const std::vector<EnumCellStatus>& status_list) {
    for (size_t k = 0; k < pos_list.size() && k < status_list.size(); ++k) {
        const int id = pos_list[k];
        const int x = HeadNumToNormal(id / m_grid_id_x_offset);
        const int z = HeadNumToNormal(id % m_grid_id_x_offset);
        // Without this test a cell past the right edge would land in the next row: in a grid 10
        // wide, (10, 0) gives index 10, which is the square of (0, 1).
        if (x < 0 || z < 0 || x >= m_width || z >= m_height) continue;  // no square there
        SetUvs(x + m_width * z, status_list[k]);
    }
}

// Returns all marked cells to Normal and forgets the last sets, so the next UpdateEditCell starts
// from a plain grid.
void CityCellMgr::SetEditCell() {
    m_update_pos_list.clear();
    m_update_status_list.clear();
    for (auto& [id, status] : m_cell_item_list) {
        if (status == EnumCellStatus::Normal) continue;
        status = EnumCellStatus::Normal;
        m_update_pos_list.push_back(id);
        m_update_status_list.push_back(status);
    }
    UpdateUV(m_update_pos_list, m_update_status_list);
    last_valid_dict.clear();
    last_invalid_dict.clear();
}

// Only the keys count; the bool stored in data_dict is ignored.
void CityCellMgr::MarkGidAsNeedUpdate(const std::unordered_map<int, bool>& data_dict,
                                      std::unordered_map<int, bool>& update_dict) {
    for (const auto& [id, value] : data_dict)
        update_dict[id] = true;
}

// Looks at the cells of the last call as well as the new ones, so that cells left behind go back
// to Normal. If the valid cells were 5 and 6 and are now 6 and 7, then 5 turns Normal, 7 turns
// Valid and 6 is skipped as unchanged.
void CityCellMgr::UpdateEditCell(bool can_merge, const std::unordered_map<int, bool>& valid_dict,
                                 const std::unordered_map<int, bool>& invalid_dict) {
    std::unordered_map<int, bool> candidates;
    MarkGidAsNeedUpdate(last_invalid_dict, candidates);
    MarkGidAsNeedUpdate(last_valid_dict, candidates);
    MarkGidAsNeedUpdate(valid_dict, candidates);
    MarkGidAsNeedUpdate(invalid_dict, candidates);
    m_update_pos_list.clear();
    m_update_status_list.clear();
    for (const auto& [id, unused] : candidates) {
        auto cell = m_cell_item_list.find(id);
        if (cell == m_cell_item_list.end()) {
            engine::Log::Error("不存在的节点:" + std::to_string(id));
            continue;
        }
        EnumCellStatus status = EnumCellStatus::Normal;
        // An id in both sets counts as valid. When a merge is possible, the invalid cells get None
        // instead of Invalid.
        if (valid_dict.count(id)) {
            status = EnumCellStatus::Valid;
        } else if (invalid_dict.count(id)) {
            status = can_merge ? EnumCellStatus::None : EnumCellStatus::Invalid;
        }
        if (status == cell->second) continue;
        cell->second = status;
        m_update_pos_list.push_back(id);
        m_update_status_list.push_back(status);
    }
    UpdateUV(m_update_pos_list, m_update_status_list);
    // The caller's sets are what the next update compares with.
    last_valid_dict = valid_dict;
    last_invalid_dict = invalid_dict;
}

// Type 0 is fully transparent, and numbers other than 0, 1 and 2 share the reddish default.
engine::Color CityCellMgr::GetColorByType(int type) {
    switch (type) {
        case 0:
            return {0, 0, 0, 0};
        case 1:
            return {0.81f, 0.855f, 0.67f, 0.5f};
        case 2:
            return {0.325f, 0.878f, 0.176f, 0.4f};
        default:
            return {0.85f, 0.337f, 0.337f, 0.5f};
    }
}

}  // namespace game
