#include <string>

#include "app/JsonText.h"
#include "app/Runner.h"
#include "game/frame/TimerMgr.h"

namespace app {

const std::vector<DumpSection>& DumpSections() {
    static const std::vector<DumpSection> sections = {
        {"timers", [] { return std::to_string(game::TimerMgr::GetInstance().PendingCount()); }},
    };
    return sections;
}

}  // namespace app
