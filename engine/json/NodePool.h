#pragma once

#include <cstddef>
#include <new>

namespace engine::json {

/// Small-block memory for the container bodies, texts and storage of trees built in code
/// and read from the binary form (parsed text goes into an Arena). Such trees make many small
/// blocks and free them together, which general-purpose malloc handles poorly; each thread
/// keeps free lists per block size here, filled from 64 KB slabs. Blocks
/// may be freed on any thread. Memory goes back to the free lists, not to the system (a
/// finished thread hands its lists to the others). Under AddressSanitizer it forwards to
/// operator new, so every block stays checked.
class NodePool {
public:
    static constexpr size_t kMaxBlock = 256;

    static void* Allocate(size_t n) {
        if (n > kMaxBlock || kBypass) return ::operator new(n);
        const size_t cls = ClassOf(n);
        Local& l = t_local;
        if (Block* b = l.free[cls]) {  // the common case, inline
            l.free[cls] = b->next;
            __builtin_prefetch(b->next, 1);  // the block the next call returns
            return b;
        }
        return AllocateSmall(cls);
    }
    static void Free(void* p, size_t n) noexcept {
        if (!p) return;
        if (n > kMaxBlock || kBypass) {
            ::operator delete(p);
            return;
        }
        const size_t cls = ClassOf(n);
        Local& l = t_local;
        if (l.armed && !l.dead) {
            auto* b = static_cast<Block*>(p);
            b->next = l.free[cls];
            l.free[cls] = b;
            return;
        }
        FreeSmall(p, cls);
    }

    struct Reaper;  // hands a finished thread's lists to the others
    static constexpr size_t kClasses = 21;
    struct Block {
        Block* next;
    };
    // Trivial, so it stays usable while other thread-local objects are destroyed.
    struct Local {
        Block* free[kClasses];
        bool armed;  // the thread's lists go back to the others when it ends
        bool dead;   // ended: blocks go straight to the shared lists
    };

private:
    __attribute__((tls_model("initial-exec"))) static inline thread_local Local t_local{};

#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool kBypass = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    static constexpr bool kBypass = true;
#else
    static constexpr bool kBypass = false;
#endif
#else
    static constexpr bool kBypass = false;
#endif

    // 8-byte steps up to 64, 16-byte steps up to 256.
    static constexpr size_t ClassOf(size_t n) {
        return n <= 64 ? (n + 7) / 8 : 8 + (n - 49) / 16;
    }

    static void Arm();
    static void* AllocateSmall(size_t cls);
    static void FreeSmall(void* p, size_t cls) noexcept;
};

}  // namespace engine::json
