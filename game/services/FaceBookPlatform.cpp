#include "game/services/FaceBookPlatform.h"

#include "engine/platform/AnalyticsSdk.h"
#include "game/frame/ProcessState.h"

namespace game {

void FaceBookPlatform::Init() {
    if (Inited) return;
    Inited = true;
    engine::AnalyticsSdk::Init();
    // A process reset (tests, the runner's teardown) starts the SDK afresh as well.
    ProcessState::OnReset(engine::AnalyticsSdk::Reset);
}

}  // namespace game
