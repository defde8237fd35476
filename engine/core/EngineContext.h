#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <vector>

namespace engine {

/// Order in which the process state is reset and torn down: scenes first, because their
/// components still reach everything else while they are destroyed; then the engine's
/// lists and services; then the game's managers, which hold handles into the slot table;
/// the object slot table last.
enum class ResetStage { Scenes, Lifecycle, Routines, Frame, Services, Game, Objects };

/// How long a part lives: for the process, or until the next Reset (then made afresh on
/// its next use; the game's managers live so).
enum class PartLife { Process, UntilReset };

/// The one owner of the process state (slot table, scenes, lifecycle lists, frame hooks,
/// services, the game's managers). Subsystems keep their state here as parts and register
/// their own reset, so a reset, or the end of the process with objects still alive, tears
/// things down in ResetStage order and nothing outlives what it points into. Main thread
/// only.
class EngineContext {
public:
    /// The state of type T, made on first use and owned by the context; at process exit
    /// parts are destroyed in stage order (no component callbacks run then).
    template <class T>
    static T& Part(ResetStage stage, PartLife life = PartLife::Process) {
        return Part<T>(stage, life, [] { return new T(); });
    }

    /// As above, made by `make`, for types only a friend may construct: it returns the new
    /// object as a T* or as a pointer to a base with a public virtual destructor, through
    /// which the context deletes it.
    template <class T, class Make>
    static T& Part(ResetStage stage, PartLife life, Make make) {
        using Made = std::remove_pointer_t<decltype(make())>;
        const size_t id = IdOf<T>();
        if (void* found = Find(id)) return *static_cast<T*>(found);
        T* made = static_cast<T*>(make());  // may make other parts first
        Store(id, stage, life, made,
              [](void* p) { delete static_cast<Made*>(static_cast<T*>(p)); });
        return *made;
    }

    /// The part of type T if it exists now.
    template <class T>
    static T* Existing() {
        return static_cast<T*>(Find(IdOf<T>()));
    }

    /// Destroys the part of type T now, if it exists; its next use makes it afresh.
    template <class T>
    static void Drop() {
        Destroy(IdOf<T>());
    }

    /// Registers a subsystem's reset; Reset runs them in stage order, then in registration
    /// order. Returns true so a source file can register from a static initialiser.
    static bool OnReset(ResetStage stage, std::function<void()> reset);
    /// Resets the whole process (tests, the runner's teardown): stage by stage, the stage's
    /// registered resets, then its parts that live until a reset, newest first.
    /// Registrations stay.
    static void Reset();

    /// How many parts of a stage exist now (a reset leaves none that live until a reset).
    static size_t PartCount(ResetStage stage);

    /// True between the start and the end of FrameLoop::RunFrame.
    static bool InFrame();
    static void SetInFrame(bool inFrame);

private:
    template <class T>
    static size_t IdOf() {
        static const size_t id = NextPartId();
        return id;
    }

    static size_t NextPartId();
    static void* Find(size_t id);
    static void Store(size_t id, ResetStage stage, PartLife life, void* object,
                      void (*destroy)(void*));
    static void Destroy(size_t id);
};

}  // namespace engine
