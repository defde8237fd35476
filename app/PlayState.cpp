/*
 * Writes the state of the running game as one JSON line, joining a dump with the map cells visible
 * in the window. MaybeWrite limits the rate and calls Write, which takes its text from
 * PlayStateLine and swaps it into place.
 */
#include "app/PlayState.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "app/DumpValue.h"
#include "app/Runner.h"
#include "engine/app/Window.h"
#include "engine/render/Camera.h"
#include "game/config/CsvManager.h"
#include "game/config/CsvMapInfoConfig.h"
#include "game/hexmap/CameraMgr.h"
#include "game/hexmap/Hex_MapMgr.h"

namespace app {
namespace {

using engine::json::Node;
using engine::json::NodePtr;

// The map cells whose centres are in view, with their window points.
NodePtr CellsInView(const engine::Window& window) {
    const NodePtr cells = Node::NewArray();
    const engine::Camera* camera = game::CameraMgr::GetInstance().mainCam.Get();
    const auto* table = CsvHelper::CsvManager::GetInstance().GetCsv<CsvHelper::CsvMapInfoConfig>(
        CsvHelper::eCsvType::MapInfoConfig);
    // Without a camera or a map table the list is empty, so "cells" is still present in the line.
    if (!camera || !table) return cells;
    const engine::Int2 pixels = window.drawableSize();
    const engine::Int2 points = window.size();
    const game::Hex_MapMgr& map = game::Hex_MapMgr::GetInstance();
    for (const auto& [key, row] : table->GetAllData()) {
        const engine::Int2 pos{row.PosX, row.PosY};
        if (!map.GetGridByGridId(pos)) continue;
        // The point a pointer press on the cell's centre goes to (as press-cell finds it).
        const engine::Vec3 s =
            camera->WorldToScreenPoint(game::Hex_MapMgr::GetGridVertexPos(pos, -1));
        // Scales drawable pixels to window points and turns y over, as the camera counts it from
        // the bottom. With 1600x1200 pixels and 800x600 points, (400, 900) becomes (200, 150).
        const double x = s.x * points.x / pixels.x;
        const double y = (pixels.y - s.y) * points.y / pixels.y;
        // Written as a negated test so that NaN, which fails every comparison, is left out too.
        if (!(x >= 0 && y >= 0 && x < points.x && y < points.y)) continue;
        const NodePtr cell = Node::NewTable();
        cell->Set("pos", DumpCell(pos));
        cell->Set("at", Node::NewArray({Node::NewInt(static_cast<int32_t>(std::lround(x))),
                                        Node::NewInt(static_cast<int32_t>(std::lround(y)))}));
        cells->Add(cell);
    }
    return cells;
}

}  // namespace

std::string PlayStateLine(const engine::Window& window) {
    const NodePtr view = Node::NewTable();
    const engine::Int2 points = window.size();
    view->Set("window", Node::NewArray({Node::NewInt(points.x), Node::NewInt(points.y)}));
    view->Set("cells", CellsInView(window));
    const NodePtr line = Node::NewTable();
    line->Set("dump", DumpTable({}));
    line->Set("view", view);
    return DumpLine(*line);
}

bool PlayStateWriter::MaybeWrite(const engine::Window& window, std::string& error,
                                 std::chrono::milliseconds interval) {
    // A skipped write also returns true, since it is no failure.
    if (m_written && std::chrono::steady_clock::now() - m_last < interval) return true;
    return Write(window, error);
}

bool PlayStateWriter::Write(const engine::Window& window, std::string& error) {
    // Set before the outcome is known, so MaybeWrite waits out the interval after a failed write
    // as well.
    m_last = std::chrono::steady_clock::now();
    m_written = true;
    const std::string part = m_file + ".part";
    {
        std::ofstream f(part, std::ios::binary | std::ios::trunc);
        f << PlayStateLine(window);
        // Flushing brings out write errors before the rename, so a failed write leaves the old
        // file in place.
        if (!f.flush()) {
            error = "cannot write " + part;
            return false;
        }
    }
    if (std::rename(part.c_str(), m_file.c_str()) != 0) {
        error = "cannot replace " + m_file;
        return false;
    }
    return true;
}

}  // namespace app
