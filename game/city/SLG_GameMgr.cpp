/*
 * Keeps the state of each grid cell, a registry of buildings by id, and a mesh that draws one quad
 * per cell. SetWorldSize comes first, since it sizes the cells and builds the mesh that the other
 * methods index. Registering a building takes the cells of its footprint and unregistering gives
 * them back. While a building is dragged, SetBuildInfo tints the cells under it and remembers them
 * in shadeMaskList, so that the next call can restore them. UVList mirrors the mesh's texture
 * coordinates, and both are written together.
 */
#include "game/city/SLG_GameMgr.h"

#include <cmath>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/city/SLG_Ground.h"
#include "game/city/SceneEventListener2.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

// The four quads list their corners in the order InitGrid lays out the vertices: low-low,
// low-high, high-high, high-low. Each spans 0.45 of the atlas, which leaves a strip from 0.45 to
// 0.55 unused between the quarters. Their first corners all differ, and OverlayKind depends on
// that.
const SLG_GameMgr::Quad SLG_GameMgr::none_uvs = {
    Vec2{0, 0}, {0, 0.45f}, {0.45f, 0.45f}, {0.45f, 0}};
const SLG_GameMgr::Quad SLG_GameMgr::normal_uvs = {
    Vec2{0, 0.55f}, {0, 1}, {0.45f, 1}, {0.45f, 0.55f}};
const SLG_GameMgr::Quad SLG_GameMgr::valid_uvs = {
    Vec2{0.55f, 0}, {0.55f, 0.45f}, {1, 0.45f}, {1, 0}};
const SLG_GameMgr::Quad SLG_GameMgr::invalid_uvs = {
    Vec2{0.55f, 0.55f}, {0.55f, 1}, {1, 1}, {1, 0.55f}};

SLG_GameMgr& SLG_GameMgr::GetInstance() {
    return engine::EngineContext::Part<SLG_GameMgr>(engine::ResetStage::Game,
                                                    engine::PartLife::UntilReset);
}

// Negative sizes become 0, which gives an empty grid where InGrid fails for every cell. All cells
// come back free, so this belongs before buildings register: SLG_Ground calls it in Awake,
// buildings register in Start.
void SLG_GameMgr::SetWorldSize(int sizeX, int sizeY) {
    m_width = sizeX > 0 ? sizeX : 0;
    m_height = sizeY > 0 ? sizeY : 0;
    CellData.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height),
                    CellType::CanBuild);
    ResetCellData();
    InitGrid();
}

// Frees the cells only; the registry and the m_markedCells of the buildings stay as they are.
void SLG_GameMgr::ResetCellData() {
    std::fill(CellData.begin(), CellData.end(), CellType::CanBuild);
}

// Lays out cell i as vertices 4i to 4i+3 and indices 6i to 6i+5, the layout that SetUvs,
// StartShowGrid and OverlayKind count on. The overlay is left hidden.
void SLG_GameMgr::InitGrid() {
    const int w = m_width;
    const int h = m_height;
    const size_t cells = static_cast<size_t>(w) * static_cast<size_t>(h);
    VertexList.resize(4 * cells);
    TriangleList.resize(6 * cells);
    UVList.resize(4 * cells);
    // Half the side of a quad: a cell size of 1 gives 0.48, so neighbouring quads are 0.04 apart
    // and the grid lines show.
    m_vert_offset = static_cast<float>(m_cell_size) * 0.96f * 0.5f;
    const float o = m_vert_offset;
    // An existing mesh is refilled, so a renderer that already shares it gets the new grid.
    if (!m_mesh) m_mesh = std::make_shared<engine::Mesh>();
    m_mesh->name = "cell_grid";
    m_mesh->vertices.assign(4 * cells, engine::Vertex{});
    m_mesh->indices.resize(6 * cells);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(x + w * y);
            const float bx = static_cast<float>(x * m_cell_size);
            const float bz = static_cast<float>(y * m_cell_size);
            const Vec3 corners[4] = {
                {bx - o, 0, bz - o}, {bx - o, 0, bz + o}, {bx + o, 0, bz + o}, {bx + o, 0, bz - o}};
            const auto v = static_cast<int>(4 * i);
            // Two triangles share the diagonal from corner 0 to corner 2. With a width of 10, cell
            // (1, 1) has i = 11 and v = 44, giving 44, 45, 46 and 46, 47, 44.
            const int tri[6] = {v, v + 1, v + 2, v + 2, v + 3, v};
            for (int k = 0; k < 4; ++k) {
                VertexList[4 * i + size_t(k)] = corners[k];
                // A starting value only: StartShowGrid rewrites every quad from CellData when the
                // overlay is shown.
                UVList[4 * i + size_t(k)] = valid_uvs[size_t(k)];
                engine::Vertex& mv = m_mesh->vertices[4 * i + size_t(k)];
                mv.position = corners[k];
                mv.uv = valid_uvs[size_t(k)];
            }
            for (int k = 0; k < 6; ++k) {
                TriangleList[6 * i + size_t(k)] = tri[k];
                m_mesh->indices[6 * i + size_t(k)] = static_cast<uint32_t>(tri[k]);
            }
        }
    }
    m_mesh->MarkChanged();

    // An existing "cell_root" is used as it is. Otherwise one is made beside BuildingRoot, or
    // without a parent if there is no ground or no BuildingRoot.
    engine::SceneObject* root = engine::SceneManager::Find("cell_root");
    if (!root) {
        engine::SceneObject* parent = nullptr;
        if (const SLG_Ground* ground = SLG_Ground::instance.Get())
            if (engine::SceneObject* br = ground->BuildingRoot.Get()) parent = br->parent();
        root = engine::SceneObject::Create("cell_root", parent);
        root->SetLocalPosition({0, 0, 0});
        root->SetLocalScale({1, 1, 1});
        auto* cell = engine::SceneObject::Create("cell", root);
        // The quads are centred on whole multiples of the cell size, so at size 1 the half-unit
        // shift puts cell (0, 0) between 0 and 1 on both axes. The 0.01 lifts the overlay off the
        // plane.
        cell->SetLocalPosition({0.5f, 0.01f, 0.5f});
        auto* r = cell->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterial(engine::Materials::Load("Cell_item/normal"));
    }
    m_meshRender = root->GetComponentInChildren<engine::MeshRenderer>(true);
    if (engine::MeshRenderer* r = m_meshRender.Get()) r->mesh = m_mesh;
    StopShowGrid();
}

void SLG_GameMgr::RegisterObject(int id, engine::SceneObject* obj) {
    if (!obj) return;
    allSLGObjects[id].emplace_back(obj);
    SetCellInfo(obj, true);
}

// An unknown id is logged and no cell changes. An id stays known after its last entry is erased,
// because the empty list remains in the map.
void SLG_GameMgr::UnRegisterObject(int id, engine::SceneObject* obj) {
    auto it = allSLGObjects.find(id);
    if (it == allSLGObjects.end()) {
        // The garbled prefix is the log text as it has always been written.
        engine::Log::Error("δע²áµÄ½¨Öþ:" + (obj ? obj->name() : std::string()));
        return;
    }
    auto& list = it->second;
    for (auto e = list.begin(); e != list.end(); ++e) {
        if (e->Get() == obj) {
            list.erase(e);
            // The erase invalidates the iterator, so the loop must end here.
            break;
        }
    }
    SetCellInfo(obj, false);
}

// Returns the first live match in order of registration; an empty name matches any object of that
// id.
engine::SceneObject* SLG_GameMgr::GetObjectById(int id, const std::string& name) const {
    auto it = allSLGObjects.find(id);
    if (it == allSLGObjects.end()) return nullptr;
    for (const auto& ref : it->second) {
        engine::SceneObject* o = ref.Get();
        if (!o) continue;  // destroyed without unregistering: not there any more
        if (name.empty() || o->name() == name) return o;
    }
    return nullptr;
}

void SLG_GameMgr::ReportOutside(const engine::SceneObject& go, int x, int y) {
    std::string line = "城市建筑的格子在地图外: " + go.name() + " (" + std::to_string(x) + ", " +
                       std::to_string(y) + ")";
    // Said once per building and cell: a drag along the edge asks every step.
    if (m_reportedOutside.size() > 4096) m_reportedOutside.clear();
    // The text itself is the key, so buildings with the same name share one report per cell. After
    // the set is cleared a line can be logged again.
    if (!m_reportedOutside.insert(line).second) return;
    engine::Log::Error(line);
}

// Takes or frees every cell of the footprint that lies in the grid; a start of 2 and a size of 3
// cover cells 2, 3 and 4. In editor mode it does nothing. The cells taken are stored in
// m_markedCells, so that a building moved since then still frees the right ones.
void SLG_GameMgr::SetCellInfo(engine::SceneObject* go, bool isAdd) {
    if (!go || isEditorMode) return;
    auto* l = go->GetComponent<SceneEventListener2>();
    if (!l) return;
    // A building frees the cells it took, wherever it stands when it goes.
    const CityFootprint rect = !isAdd && l->m_markedCells ? *l->m_markedCells : l->Footprint();
    const CellType value = isAdd ? CellType::CantBuild : CellType::CanBuild;
    for (int y = rect.y0; y < rect.y0 + rect.ySize; ++y) {
        for (int x = rect.x0; x < rect.x0 + rect.xSize; ++x) {
            if (!InGrid(x, y)) {
                if (isAdd) ReportOutside(*go, x, y);  // said once, when it was placed
                continue;
            }
            CellData[static_cast<size_t>(x + m_width * y)] = value;
        }
    }
    if (isAdd) {
        l->m_markedCells = rect;
    } else {
        l->m_markedCells.reset();
        // The loop above may have freed cells that an overlapping building also holds, so they are
        // taken again after it, not before.
        RemarkCovered(rect, go);
    }
}

// Works on the cells each building marked, not on where it stands now. The overlap runs from the
// larger start to the smaller end: cells 2 to 4 against 4 to 5 give cell 4 alone, and rectangles
// that don't meet give an empty loop.
void SLG_GameMgr::RemarkCovered(const CityFootprint& rect, const engine::SceneObject* except) {
    for (const auto& [id, list] : allSLGObjects) {
        for (const auto& ref : list) {
            const engine::SceneObject* o = ref.Get();
            if (!o || o == except) continue;
            const auto* l = o->GetComponent<SceneEventListener2>();
            if (!l || !l->m_markedCells) continue;
            const CityFootprint& other = *l->m_markedCells;
            for (int y = std::max(rect.y0, other.y0);
                 y < std::min(rect.y0 + rect.ySize, other.y0 + other.ySize); ++y)
                for (int x = std::max(rect.x0, other.x0);
                     x < std::min(rect.x0 + rect.xSize, other.x0 + other.xSize); ++x)
                    if (InGrid(x, y))
                        CellData[static_cast<size_t>(x + m_width * y)] = CellType::CantBuild;
        }
    }
}

// Goes through the whole footprint even after a failure, so that each cell outside the grid is
// reported. Cells the building itself has marked would count as taken too; OnDrag asks only under
// 建造, an operation for which Start does not register the building.
bool SLG_GameMgr::CheckCanBuild(const SceneEventListener2& posInfo) {
    const CityFootprint rect = posInfo.Footprint();
    bool ok = true;
    for (int y = rect.y0; y < rect.y0 + rect.ySize; ++y) {
        for (int x = rect.x0; x < rect.x0 + rect.xSize; ++x) {
            if (!InGrid(x, y)) {
                ReportOutside(posInfo.sceneObject(), x, y);
                ok = false;
            } else if (Cell(x, y) == CellType::CantBuild) {
                ok = false;
            }
        }
    }
    return ok;
}

bool SLG_GameMgr::OverlayShown() const {
    const engine::MeshRenderer* r = m_meshRender.Get();
    return r && r->enabled() && r->sceneObject().activeInHierarchy();
}

// Redraws every quad from CellData, whose enum values are the type numbers of GetUvsByType: a
// taken cell (0) gets none_uvs, a free one (1) normal_uvs.
void SLG_GameMgr::StartShowGrid() {
    if (engine::MeshRenderer* r = m_meshRender.Get()) {
        r->sceneObject().SetActive(true);
        r->SetEnabled(true);
    }
    const size_t cells = CellData.size();
    for (size_t i = 0; i < cells; ++i) {
        const Quad& q = GetUvsByType(static_cast<int>(CellData[i]));
        for (size_t k = 0; k < 4; ++k)
            UVList[4 * i + k] = q[k];
    }
    if (m_mesh && m_mesh->vertices.size() == UVList.size()) {
        for (size_t v = 0; v < UVList.size(); ++v)
            m_mesh->vertices[v].uv = UVList[v];
        m_mesh->MarkVerticesChanged(0, static_cast<uint32_t>(UVList.size()));
    }
    // Every quad now shows its real state, so no tinted cell is left to restore.
    shadeMaskList.clear();
}

void SLG_GameMgr::StopShowGrid() {
    if (engine::MeshRenderer* r = m_meshRender.Get()) r->SetEnabled(false);
}

// Moves the tint to where the building is now. If it goes from cells 3 and 4 to cells 4 and 5 of a
// row, 3 is restored, 4 keeps its quad unless its state changed, and 5 is tinted.
void SLG_GameMgr::SetBuildInfo(const SceneEventListener2& setter) {
    const CityFootprint rect = setter.Footprint();
    // Cells left behind get back the quad of their state; cells still under the building
    // are not touched twice, so only quads that change are written and sent.
    for (const int index : shadeMaskList) {
        // Undoes x + m_width * y: with a width of 10, index 23 is x = 3, y = 2.
        const int x = index % m_width;
        const int y = index / m_width;
        if (rect.Contains(x, y)) continue;
        SetUvs(index, CellData[static_cast<size_t>(index)]);
    }
    shadeMaskList.clear();
    for (int y = rect.y0; y < rect.y0 + rect.ySize; ++y) {
        for (int x = rect.x0; x < rect.x0 + rect.xSize; ++x) {
            if (!InGrid(x, y)) {
                ReportOutside(setter.sceneObject(), x, y);
                continue;
            }
            const int index = x + m_width * y;
            const CellType state = CellData[static_cast<size_t>(index)];
            // Valid and Invalid are only drawn here; CellData keeps the real state, which is what
            // the restore step above reads.
            if (state == CellType::CanBuild) {
                SetUvs(index, CellType::Valid);
            } else if (state == CellType::CantBuild) {
                SetUvs(index, CellType::Invalid);
            } else {
                SetUvs(index, state);
            }
            shadeMaskList.push_back(index);
        }
    }
}

// The reset must come first, because SetCellInfoInEditor decides by what a cell already holds.
// Without it a second call would find its own earlier marks and show single buildings as overlaps.
void SLG_GameMgr::ShowGridOnEditorMode() {
    ResetCellData();
    for (const auto& [id, list] : allSLGObjects)
        for (const auto& ref : list)
            SetCellInfoInEditor(ref.Get());
    StartShowGrid();
}

// The first building on a free cell makes it CantBuild and a second one makes it Invalid, so two
// overlapping buildings stand out. It reads the current footprint, since registration in editor
// mode marks no cells.
void SLG_GameMgr::SetCellInfoInEditor(engine::SceneObject* go) {
    const auto* l = go ? go->GetComponent<SceneEventListener2>() : nullptr;
    if (!l) return;
    const CityFootprint rect = l->Footprint();
    for (int y = rect.y0; y < rect.y0 + rect.ySize; ++y) {
        for (int x = rect.x0; x < rect.x0 + rect.xSize; ++x) {
            if (!InGrid(x, y)) continue;
            CellType& c = CellData[static_cast<size_t>(x + m_width * y)];
            c = c == CellType::CantBuild ? CellType::Invalid : CellType::CantBuild;
        }
    }
}

const SLG_GameMgr::Quad& SLG_GameMgr::GetUvsByType(int type) {
    switch (type) {
        case 0:
            return none_uvs;
        case 1:
            return normal_uvs;
        case 2:
            return valid_uvs;
        default:
            return invalid_uvs;
    }
}

// Writes one quad to UVList and the mesh and sends only its four vertices: cell 11 sends 44 to 47.
// An index outside the grid is ignored.
void SLG_GameMgr::SetUvs(int index, CellType type) {
    const size_t base = 4 * static_cast<size_t>(index);
    if (index < 0 || base + 4 > UVList.size()) return;
    const Quad& q = GetUvsByType(static_cast<int>(type));
    if (UVList[base] == q[0] && UVList[base + 2] == q[2]) return;  // shows that already
    for (size_t k = 0; k < 4; ++k)
        UVList[base + k] = q[k];
    if (m_mesh && m_mesh->vertices.size() == UVList.size()) {
        for (size_t k = 0; k < 4; ++k)
            m_mesh->vertices[base + k].uv = q[k];
        m_mesh->MarkVerticesChanged(static_cast<uint32_t>(base), 4);
    }
}

// Tells the quads apart by their first corner. The stored values are copies of the same constants,
// so comparing for equality is enough.
int SLG_GameMgr::OverlayKind(int index) const {
    const size_t base = 4 * static_cast<size_t>(index);
    if (index < 0 || base + 4 > UVList.size()) return 3;
    const Vec2 first = UVList[base];
    if (first == none_uvs[0]) return 0;
    if (first == normal_uvs[0]) return 1;
    if (first == valid_uvs[0]) return 2;
    return 3;
}

bool SLG_GameMgr::IsRegistered(const engine::SceneObject* obj) const {
    if (!obj) return false;
    for (const auto& [id, list] : allSLGObjects)
        for (const auto& ref : list)
            if (ref.Get() == obj) return true;
    return false;
}

// Orbits the camera around the point where its line of sight meets the plane y = 0. From (0, 10,
// 0) looking along (0, -0.6, 0.8) the distance is 10 / 0.6 = 16.67 and the pivot (0, 0, 13.33). If
// the turn gives a forward of (0.8, -0.6, 0), the camera goes to (-13.33, 10, 13.33), at the same
// height and distance.
void SLG_GameMgr::RotateCameraView(float offset) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    engine::SceneObject& o = cam->sceneObject();
    const Vec3 p = o.position();
    const Vec3 f = o.forward();
    if (std::fabs(f.y) < 1e-6f) return;  // looking along the ground: no middle point
    const Vec3 pivot = p + f * std::fabs(p.y / f.y);
    Vec3 euler = o.localEulerAngles();
    euler.y += offset;
    o.SetLocalEulerAngles(euler);
    const Vec3 f2 = o.forward();
    if (std::fabs(f2.y) < 1e-6f) return;
    o.SetPosition(pivot - f2 * std::fabs(p.y / f2.y));
}

}  // namespace game
