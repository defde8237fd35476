#pragma once

#include <cstdint>
#include <string>

namespace engine {

/// The one random source of the process. Seeded once (the runner's --seed), so headless
/// runs repeat exactly. Its own generator (xoshiro256**) and mappings, so sequences are
/// the same with every standard library.
class Random {
public:
    static void Seed(uint64_t seed);
    static uint64_t NextU64();
    /// Uniform in [0, 1).
    static float Value();
    /// Uniform in [min, max) for floats.
    static float Range(float min, float max);
    /// Uniform in [min, max) for ints; min when the range is empty.
    static int Range(int min, int max);
    /// A version-4 UUID text, lower-case with dashes.
    static std::string Uuid();
};

}  // namespace engine
