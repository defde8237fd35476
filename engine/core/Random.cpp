/*
 * Draws numbers from one four-word state held as an EngineContext part. Seeding expands a single
 * value into the four words, and NextU64 advances them. Floats, ints and UUIDs are mapped from its
 * output, so a draw of one kind shifts what later callers get.
 */
#include "engine/core/Random.h"

#include <cstdio>

#include "engine/core/EngineContext.h"

namespace engine {
namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

// The generator's state. Seeded with 1 when made, and again by every process reset, so
// each run draws the same numbers.
struct Source {
    uint64_t s[4];
    Source() { Reset(); }
    void Reset() { Seed(1); }
    void Seed(uint64_t seed) {
        // SplitMix advances seed by reference, so the words differ and cannot all be zero, a state
        // the generator would never leave.
        for (auto& word : s)
            word = SplitMix(seed);
    }
};

Source& S() {
    return EngineContext::Part<Source>(ResetStage::Frame, PartLife::ClearedAtReset);
}

}  // namespace

void Random::Seed(uint64_t seed) {
    S().Seed(seed);
}

uint64_t Random::NextU64() {
    uint64_t* s = S().s;
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

float Random::Value() {
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, never 1.
    return static_cast<float>(NextU64() >> 40) / static_cast<float>(1 << 24);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
    // An empty range makes no draw, so the sequence stays put.
    if (max <= min) return min;
    // Widened before subtracting, since INT_MAX - INT_MIN overflows an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextU64() % span));
}

std::string Random::Uuid() {
    const uint64_t hi = (NextU64() & ~0xF000ull) | 0x4000ull;
    // The top two bits become binary 10, so the fourth group starts with 8, 9, a or b.
    const uint64_t lo = (NextU64() & ~(3ull << 62)) | (2ull << 62);
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                  static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                  static_cast<unsigned>(lo >> 48),
                  static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
    return text;
}

}  // namespace engine
