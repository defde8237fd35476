#include "game/services/FaceBookPlatform.h"

#include "engine/core/EngineContext.h"
#include "engine/platform/AnalyticsSdk.h"

namespace game {
namespace {
// A process reset (tests, the runner's teardown) starts the SDK afresh as well.
const bool kResetRegistered =
    engine::EngineContext::OnReset(engine::ResetStage::Game, engine::AnalyticsSdk::Reset);
}  // namespace

void FaceBookPlatform::Init() {
    if (Inited) return;
    Inited = true;
    engine::AnalyticsSdk::Init();
}

}  // namespace game
