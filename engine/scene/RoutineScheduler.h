#pragma once

#include <cstdint>
#include <functional>

#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

namespace engine {

/// Id of a running routine or timed call; 0 is none.
using RoutineId = uint64_t;

/// Steps every running routine and timed call. Each belongs to an owner object and ends
/// when the owner is destroyed. The frame loop calls the two step functions.
class RoutineScheduler {
public:
    /// Runs the routine up to its first wait; returns 0 when it ended already.
    static RoutineId Start(Handle owner, Routine routine);
    /// Calls `call` once after `seconds` of scaled game time.
    static RoutineId Invoke(Handle owner, float seconds, std::function<void()> call);
    static void Stop(RoutineId id);
    static void StopAll(Handle owner);
    static bool IsRunning(RoutineId id);
    static size_t Count();

    /// After Update: routines waiting for seconds or the next frame.
    static void StepFrame();
    /// After LateUpdate: routines waiting for the end of the frame.
    static void StepEndOfFrame();
    static void Reset();
};

}  // namespace engine
