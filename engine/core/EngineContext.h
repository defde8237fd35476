#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace engine {

/// Order in which the engine's state is torn down: scenes first, because their components
/// still reach everything else while they are destroyed; the object slot table last.
enum class ResetStage { Scenes, Lifecycle, Routines, Frame, Services, Objects };

/// The one owner of the engine's process state (slot table, scenes, lifecycle lists, frame
/// hooks). Subsystems keep their state here as parts and register their own reset, so a
/// reset, or the end of the process with objects still alive, tears things down in
/// ResetStage order and nothing outlives what it points into. Main thread only.
class EngineContext {
public:
    /// The state of type T, made on first use and owned by the context; at process exit
    /// parts are destroyed in stage order (no component callbacks run then).
    template <class T>
    static T& Part(ResetStage stage) {
        static const size_t id = NextPartId();
        if (void* found = Find(id)) return *static_cast<T*>(found);
        T* made = new T();  // may make other parts first
        Store(id, stage, made, [](void* p) { delete static_cast<T*>(p); });
        return *made;
    }

    /// Registers a subsystem's reset; Reset runs them in stage order, then in registration
    /// order. Returns true so a source file can register from a static initialiser.
    static bool OnReset(ResetStage stage, std::function<void()> reset);
    /// Runs every registered reset (tests, the runner's teardown). Registrations stay.
    static void Reset();

    /// True between the start and the end of FrameLoop::RunFrame.
    static bool InFrame();
    static void SetInFrame(bool inFrame);

private:
    static size_t NextPartId();
    static void* Find(size_t id);
    static void Store(size_t id, ResetStage stage, void* object, void (*destroy)(void*));
};

}  // namespace engine
