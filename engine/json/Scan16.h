#pragma once

// The byte classes the JSON codecs look for, 16 bytes at a time: one bit per byte, bit i for
// byte i. SSE2 on x86-64 (every such processor has it), NEON on 64-bit ARM (phones), and a
// plain loop elsewhere that the compiler may vectorise on its own.

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__aarch64__) && defined(__ARM_NEON)
#include <arm_neon.h>
#endif

namespace engine::json::scan {

#if defined(__SSE2__)

inline constexpr bool kVector = true;

inline __m128i Load(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline uint32_t Mask(__m128i v) {
    return static_cast<uint32_t>(_mm_movemask_epi8(v));
}
inline __m128i Eq(__m128i v, char c) {
    return _mm_cmpeq_epi8(v, _mm_set1_epi8(c));
}

/// Bytes that end the plain run of a string: a quote, a backslash or a control character.
inline uint32_t StringStops(__m128i v) {
    const __m128i control = _mm_set1_epi8(0x1F);
    return Mask(_mm_or_si128(_mm_or_si128(Eq(v, '"'), Eq(v, '\\')),
                             _mm_cmpeq_epi8(_mm_max_epu8(v, control), control)));
}
inline uint32_t StringStops(const uint8_t* p) {
    return StringStops(Load(p));
}
/// Bytes from 0x80 up.
inline uint32_t HighBytes(__m128i v) {
    return Mask(v);
}
inline uint32_t HighBytes(const uint8_t* p) {
    return Mask(Load(p));
}
/// Blank, tab, line feed, carriage return and the byte 0.
inline uint32_t Blanks(const uint8_t* p) {
    const __m128i v = Load(p);
    return Mask(_mm_or_si128(_mm_or_si128(Eq(v, ' '), Eq(v, '\n')),
                             _mm_or_si128(_mm_or_si128(Eq(v, '\t'), Eq(v, '\r')), Eq(v, 0))));
}
/// Blanks and line feeds only: the indentation of printed text.
inline uint32_t CommonBlanks(const uint8_t* p) {
    const __m128i v = Load(p);
    return Mask(_mm_or_si128(Eq(v, ' '), Eq(v, '\n')));
}

#elif defined(__aarch64__) && defined(__ARM_NEON)

inline constexpr bool kVector = true;

// NEON has no movemask: weigh each lane's bit and add the halves across.
inline uint32_t Mask(uint8x16_t v) {
    static const uint8_t kWeights[16] = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
    const uint8x16_t m = vandq_u8(v, vld1q_u8(kWeights));
    return static_cast<uint32_t>(vaddv_u8(vget_low_u8(m))) |
           (static_cast<uint32_t>(vaddv_u8(vget_high_u8(m))) << 8);
}
inline uint8x16_t Eq(uint8x16_t v, uint8_t c) {
    return vceqq_u8(v, vdupq_n_u8(c));
}

inline uint8x16_t Load(const uint8_t* p) {
    return vld1q_u8(p);
}
inline uint32_t StringStops(uint8x16_t v) {
    return Mask(vorrq_u8(vorrq_u8(Eq(v, '"'), Eq(v, '\\')), vcltq_u8(v, vdupq_n_u8(0x20))));
}
inline uint32_t StringStops(const uint8_t* p) {
    return StringStops(vld1q_u8(p));
}
inline uint32_t HighBytes(uint8x16_t v) {
    return Mask(vcgeq_u8(v, vdupq_n_u8(0x80)));
}
inline uint32_t HighBytes(const uint8_t* p) {
    return HighBytes(vld1q_u8(p));
}
inline uint32_t Blanks(const uint8_t* p) {
    const uint8x16_t v = vld1q_u8(p);
    return Mask(vorrq_u8(vorrq_u8(Eq(v, ' '), Eq(v, '\n')),
                         vorrq_u8(vorrq_u8(Eq(v, '\t'), Eq(v, '\r')), Eq(v, 0))));
}
inline uint32_t CommonBlanks(const uint8_t* p) {
    const uint8x16_t v = vld1q_u8(p);
    return Mask(vorrq_u8(Eq(v, ' '), Eq(v, '\n')));
}

#else

inline constexpr bool kVector = false;

template <class Test>
inline uint32_t Collect(const uint8_t* p, Test test) {
    uint32_t mask = 0;
    for (int i = 0; i < 16; ++i)
        mask |= static_cast<uint32_t>(test(p[i])) << i;
    return mask;
}
inline uint32_t StringStops(const uint8_t* p) {
    return Collect(p, [](uint8_t c) { return c == '"' || c == '\\' || c < 0x20; });
}
inline uint32_t HighBytes(const uint8_t* p) {
    return Collect(p, [](uint8_t c) { return c >= 0x80; });
}
inline uint32_t Blanks(const uint8_t* p) {
    return Collect(
        p, [](uint8_t c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == 0; });
}
inline uint32_t CommonBlanks(const uint8_t* p) {
    return Collect(p, [](uint8_t c) { return c == ' ' || c == '\n'; });
}

#endif

}  // namespace engine::json::scan
