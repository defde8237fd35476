/*
 * Compares the three block scanners with masks worked out one byte at a time, bit i standing for
 * byte i.
 */
#include "engine/json/Scan16.h"

#include <gtest/gtest.h>

#include <random>

namespace scan = engine::json::scan;

// The 16-byte classes against their byte-by-byte definitions, on blocks mixing every class.
TEST(JsonScan16, MasksMatchTheByteClasses) {
    const uint8_t kPicks[] = {'"',  '\\', 0,   0x1F, 0x20, ' ',  '\t',
                              '\n', '\r', 'a', 0x7F, 0x80, 0xC3, 0xFF};
    std::mt19937 rng(3);
    uint8_t block[16];
    for (int round = 0; round < 2000; ++round) {
        uint32_t stops = 0, high = 0, blanks = 0;
        for (int i = 0; i < 16; ++i) {
            // The first 256 rounds slide through consecutive values, wrapping from 255 to 0, so
            // each byte value is tried at each of the 16 positions; later rounds mix values picked
            // from the class edges.
            const uint8_t c =
                round < 256 ? static_cast<uint8_t>(round + i) : kPicks[rng() % sizeof kPicks];
            block[i] = c;
            stops |= static_cast<uint32_t>(c == '"' || c == '\\' || c < 0x20) << i;
            high |= static_cast<uint32_t>(c >= 0x80) << i;
            // Zero counts as a blank here and as a stop above.
            blanks |=
                static_cast<uint32_t>(c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0)
                << i;
        }
        ASSERT_EQ(scan::StringStops(block), stops) << round;
        ASSERT_EQ(scan::HighBytes(block), high) << round;
        ASSERT_EQ(scan::Blanks(block), blanks) << round;
    }
}
