#include <string>

#include "app/HexDump.h"
#include "app/Runner.h"
#include "game/frame/TimerMgr.h"
#include "game/services/LogAutomation.h"

namespace app {

const std::vector<DumpSection>& DumpSections() {
    static const std::vector<DumpSection> sections = {
        {"cells", CellsSection},
        {"actors", ActorsSection},
        {"switches", SwitchesSection},
        {"player", PlayerSection},
        {"items", ItemsSection},
        {"timers",
         [] { return engine::json::NodePtr(game::TimerMgr::GetInstance().PendingCount()); }},
        {"uploads", [] { return TovoGame::LogAutomation::UploadsSection(); }},
    };
    return sections;
}

}  // namespace app
