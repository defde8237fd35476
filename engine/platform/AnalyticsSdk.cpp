/*
 * Keeps a start counter in an engine-context part: each start raises it and warns from the second
 * on, while the queries look only for an existing part and report no starts when there is none.
 */
#include "engine/platform/AnalyticsSdk.h"

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// How often the SDK was started; a reset starts it afresh.
struct SdkStarts {
    int count = 0;
};

int& Starts() {
    return EngineContext::Part<SdkStarts>(ResetStage::Services, PartLife::UntilReset).count;
}
}  // namespace

void AnalyticsSdk::Init() {
    if (++Starts() > 1) Log::Warning("analytics SDK initialised again");
}

bool AnalyticsSdk::IsInitialized() {
    const auto* starts = EngineContext::Existing<SdkStarts>();
    return starts && starts->count > 0;
}

int AnalyticsSdk::InitCount() {
    const auto* starts = EngineContext::Existing<SdkStarts>();
    return starts ? starts->count : 0;
}

void AnalyticsSdk::Reset() {
    EngineContext::Drop<SdkStarts>();
}

}  // namespace engine
