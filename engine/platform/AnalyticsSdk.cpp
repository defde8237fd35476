/*
 * Counts initialisations in a process-wide counter and logs a warning from the second one on,
 * until Reset sets it to zero.
 */
#include "engine/platform/AnalyticsSdk.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
int g_initCount = 0;
}  // namespace

void AnalyticsSdk::Init() {
    if (++g_initCount > 1) Log::Warning("analytics SDK initialised again");
}

bool AnalyticsSdk::IsInitialized() {
    return g_initCount > 0;
}

int AnalyticsSdk::InitCount() {
    return g_initCount;
}

void AnalyticsSdk::Reset() {
    g_initCount = 0;
}

}  // namespace engine
