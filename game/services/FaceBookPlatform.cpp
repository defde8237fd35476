#include "game/services/FaceBookPlatform.h"

#include "engine/platform/AnalyticsSdk.h"

namespace game {
void FaceBookPlatform::Init() {
    if (Inited) return;
    Inited = true;
    engine::AnalyticsSdk::Init();
}

}  // namespace game
