/*
 * Checks the byte layout of the key table, three 32-bit codes for each state. One test compares
 * the game's table byte by byte with a sparse map; the other writes codes into a fresh table and
 * checks the raw bytes and what code() reads back.
 */
#include "input/key_assigns.h"

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(KeyAssigns, GameTableHoldsItsKeysInSlotZeroOnly) {
    // Byte offset of state i, slot 0 -> its virtual-key code; every other byte of the table is 0.
    const std::map<std::size_t, int> expected = {
        {12 * 0, 0x26},  {12 * 1, 0x28},  {12 * 2, 0x25},  {12 * 3, 0x27},  {12 * 4, 0x57},  {12 * 5, 0x53},
        {12 * 6, 0x44},  {12 * 7, 0x41},  {12 * 8, 0x20},  {12 * 9, 0x10},  {12 * 12, 0x71},
    };
    const TKeyAssigns table = gameKeyAssigns();
    ASSERT_EQ(table.bytes.size(), 432u);
    for (std::size_t at = 0; at < table.bytes.size(); ++at) {
        // The expected codes are all below 256, so each fills only the lowest byte of its slot.
        auto found = expected.find(at);
        EXPECT_EQ(table.bytes[at], found == expected.end() ? 0 : found->second) << "byte " << at;
    }
}

TEST(KeyAssigns, CodesAreLittleEndianSigned32BitAtTwelveIPlusFourJ) {
    TKeyAssigns table;
    table.setCode(InputState::Button20, 2, 0x12345678);
    table.setCode(InputState::Down, 1, -2);
    // Button20 has index 23, after four directions and Button1 to Button19, so its slot 2 starts
    // at byte 284.
    const std::size_t at = 12 * 23 + 4 * 2;
    EXPECT_EQ(table.bytes[at + 0], 0x78);
    EXPECT_EQ(table.bytes[at + 1], 0x56);
    EXPECT_EQ(table.bytes[at + 2], 0x34);
    EXPECT_EQ(table.bytes[at + 3], 0x12);
    EXPECT_EQ(table.bytes[12 * 1 + 4 * 1], 0xFE);
    for (std::size_t k = 1; k < 4; ++k) EXPECT_EQ(table.bytes[12 * 1 + 4 * 1 + k], 0xFF);
    EXPECT_EQ(table.code(InputState::Button20, 2), 0x12345678);
    EXPECT_EQ(table.code(InputState::Down, 1), -2);
    EXPECT_EQ(table.code(InputState::Down, 0), 0);
    EXPECT_EQ(table.code(InputState::Down, 2), 0);
}

}  // namespace
