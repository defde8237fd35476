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
enum class ResetStage { Scenes, Lifecycle, Routines, Frame, Services, Game, Storage, Objects };

/// How long a part lives: for the process; until the next Reset (then made afresh on its
/// next use; the game's managers live so); or for the process with its contents cleared at
/// every Reset (by its `Reset()`, else by a fresh value), so that it keeps its address: the
/// engine's subsystems live so.
enum class PartLife { Process, UntilReset, ClearedAtReset };

/// The one owner of the process state (slot table, scenes, lifecycle lists, frame hooks,
/// the clock, input, services, the game's managers). Subsystems keep their state here as
/// parts, which a reset clears or destroys (a reset that must do more is registered with
/// OnReset), so a reset, or the end of the process with objects still alive, tears things
/// down in ResetStage order and nothing outlives what it points into. Main thread only.
class EngineContext {
public:
    /// The state of type T, made on first use and owned by the context; at process exit
    /// parts are destroyed in stage order (no component callbacks run then).
    template <class T>
    static T& Part(ResetStage stage, PartLife life = PartLife::Process) {
        if (T* cached = t_part<T>) return *cached;
        return Make<T>(stage, life, [] { return new T(); });
    }

    /// As above, made by `make`, for types only a friend may construct: it returns the new
    /// object as a T* or as a pointer to a base with a public virtual destructor, through
    /// which the context deletes it.
    template <class T, class Maker>
    static T& Part(ResetStage stage, PartLife life, Maker make) {
        if (T* cached = t_part<T>) return *cached;
        return Make<T>(stage, life, make);
    }

    /// For the hottest reads (the clock): a part cleared at a reset whose storage is fixed
    /// in the program, so that reading it takes no pointer at all. `Read` sees its value,
    /// fresh until its first `Resident` use; `Resident` makes it a part of the context (at
    /// its first use) and gives it for writing. T must be constant-initialisable and
    /// trivially destructible; a reset, and the context's end, give it a fresh value.
    template <class T>
    static const T& Read() {
        return t_resident<T>;
    }
    template <class T>
    static T& Resident(ResetStage stage) {
        static_assert(std::is_trivially_destructible_v<T>);
        if (!t_part<T>) Enlist<T>(stage);
        return t_resident<T>;
    }

    /// The part of type T if it exists now.
    template <class T>
    static T* Existing() {
        return t_part<T>;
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
    /// registered resets, then its parts cleared at a reset, oldest first, then its parts
    /// that live until a reset, newest first. Registrations stay.
    static void Reset();

    /// How many parts of a stage exist now (a reset leaves none that live until a reset).
    static size_t PartCount(ResetStage stage);

    /// True between the start and the end of FrameLoop::RunFrame.
    static bool InFrame();
    static void SetInFrame(bool inFrame);

private:
    // The part of each type while it exists: a use is one load, with no table lookup.
    // The context clears it whenever it destroys the part.
    template <class T>
    static inline T* t_part = nullptr;

    template <class T>
    static inline constinit T t_resident{};

    template <class T>
    static size_t IdOf() {
        static const size_t id = NextPartId();
        return id;
    }

    using Clear = void (*)(void*);

    // How a part of type T is cleared in place: its Reset(), else a fresh value; null when
    // it has neither (a reset then destroys it).
    template <class T>
    static constexpr Clear ClearerOf() {
        if constexpr (requires(T & t) { t.Reset(); })
            return [](void* p) { static_cast<T*>(p)->Reset(); };
        else if constexpr (std::is_default_constructible_v<T> && std::is_move_assignable_v<T>)
            return [](void* p) { *static_cast<T*>(p) = T(); };
        else
            return nullptr;
    }

    template <class T, class Maker>
    [[gnu::noinline]] static T& Make(ResetStage stage, PartLife life, Maker make) {
        using Made = std::remove_pointer_t<decltype(make())>;
        const size_t id = IdOf<T>();
        if (void* found = Find(id)) return *static_cast<T*>(found);
        T* made = static_cast<T*>(make());  // may make other parts first
        Store(id, {made, [](void* p) { delete static_cast<Made*>(static_cast<T*>(p)); },
                   life == PartLife::ClearedAtReset ? ClearerOf<T>() : nullptr,
                   [] { t_part<T> = nullptr; }, stage, life});
        t_part<T> = made;
        return *made;
    }

    template <class T>
    [[gnu::noinline]] static void Enlist(ResetStage stage) {
        const Clear fresh = [](void* p) { *static_cast<T*>(p) = T(); };
        Store(IdOf<T>(), {&t_resident<T>, fresh, fresh, [] { t_part<T> = nullptr; }, stage,
                          PartLife::ClearedAtReset});
        t_part<T> = &t_resident<T>;
    }

    struct NewPart {
        void* object;
        void (*destroy)(void*);
        Clear clear;
        void (*forget)();
        ResetStage stage;
        PartLife life;
    };

    static size_t NextPartId();
    static void* Find(size_t id);
    static void Store(size_t id, const NewPart& part);
    static void Destroy(size_t id);
};

}  // namespace engine
