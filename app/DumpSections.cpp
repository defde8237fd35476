/*
 * Ties the name of each dump section to a function that builds its JSON value. Most of these
 * functions belong to the subsystem dumps; the camera, render and timer values are put together
 * here. SectionAvailable decides by name whether a section belongs to this run, and it turns away
 * just `render`, when RendersPixels finds no real backend.
 */
#include "app/DumpSections.h"

#include <string>

#include "app/BuildDump.h"
#include "app/CityDump.h"
#include "app/DumpValue.h"
#include "app/FightDump.h"
#include "app/HexDump.h"
#include "app/StoryDump.h"
#include "app/UIDump.h"
#include "engine/render/Renderer.h"
#include "game/frame/TimerMgr.h"
#include "game/hexmap/CameraMgr.h"
#include "game/services/LogAutomation.h"

namespace app {
namespace {

engine::json::NodePtr CameraSection() {
    using engine::json::Node;
    const game::CameraMgr& mgr = game::CameraMgr::GetInstance();
    const auto section = Node::NewTable();
    // Without a main camera `pos` is still written, as null, so the section keeps the same keys.
    const engine::Camera* cam = mgr.mainCam.Get();
    if (cam) {
        const engine::Vec3 p = cam->sceneObject().position();
        const auto pos = Node::NewArray();
        for (float v : {p.x, p.y, p.z})
            pos->Add(DumpNumber(v));
        section->Set("pos", pos);
    } else {
        section->Set("pos", Node::NewNull());
    }
    section->Set("moving", mgr.Moving);
    return section;
}

engine::json::NodePtr RenderSection() {
    // These figures describe the last frame drawn, not one in progress.
    const engine::RenderStats& r = engine::Renderer::lastFrame();
    const auto node = engine::json::Node::NewTable();
    node->Set("drawCalls", static_cast<int64_t>(r.drawCalls));
    node->Set("triangles", static_cast<int64_t>(r.triangles));
    node->Set("textures", static_cast<int64_t>(r.textures));
    node->Set("cpuMs", DumpNumber(r.cpuMs));
    return node;
}

}  // namespace

bool RendersPixels() {
    const engine::RenderBackend* b = engine::Renderer::backend();
    // Having no backend at all counts the same as the null one.
    return b && b->name() != "null";
}

// Unknown names also give true; this does not test whether a section exists.
bool SectionAvailable(const std::string& name) {
    return name != "render" || RendersPixels();
}

const std::vector<DumpSection>& DumpSections() {
    // Built on the first call and shared afterwards. The entries hold functions, so a value is
    // computed when its function is called, not when the list is made.
    static const std::vector<DumpSection> sections = {
        {"cells", CellsSection},
        {"actors", ActorsSection},
        {"buildings", BuildingsSection},
        {"drag", DragSection},
        {"masks", MasksSection},
        {"preview", PreviewSection},
        {"resources", ResourcesSection},
        {"switches", SwitchesSection},
        {"camera", CameraSection},
        {"player", PlayerSection},
        {"items", ItemsSection},
        {"effects", EffectsSection},
        {"timers",
         [] { return engine::json::NodePtr(game::TimerMgr::GetInstance().PendingCount()); }},
        {"panels", PanelsSection},
        {"ui", UiSection},
        {"talk", TalkSection},
        {"sound", SoundSection},
        {"timeline", TimelineSection},
        {"story", StorySection},
        {"goal", GoalSection},
        {"fight", FightSection},
        {"uploads", [] { return TovoGame::LogAutomation::UploadsSection(); }},
        {"render", RenderSection},
        {"city", CitySection},
    };
    return sections;
}

}  // namespace app
