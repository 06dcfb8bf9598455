/*
 * Checks how held keys turn into input states through a key table. A fake key query stands in for
 * the keyboard: heldKeyStates calls it with codes from the table, and it answers from a fixed set.
 * The cases cover the game's own bindings, then tables altered to hold out-of-range codes, shared
 * keys and several slots for one state.
 */
#include "input/keyboard_poll.h"

#include <gtest/gtest.h>

#include <ostream>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "input_states_printer.h"

namespace {

using S = InputState;

// The keys held, by virtual-key code; it also records which codes the poll asked about.
struct HeldCodes {
    std::set<int> held;
    // A pointer, so that the const call operator can still append and copies of the query share
    // one log.
    std::vector<int>* asked = nullptr;
    bool operator()(int code) const {
        if (asked) asked->push_back(code);
        return held.count(code) != 0;
    }
};

struct KeyCase {
    std::string name;
    std::set<int> held;
    TInputStates expected;
};
// GoogleTest finds this by argument-dependent lookup and shows the case's name when it prints the
// parameter.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }


class GameKeyBindings : public ::testing::TestWithParam<KeyCase> {};

TEST_P(GameKeyBindings, HeldKeysGiveTheirStates) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(heldKeyStates(gameKeyAssigns(), HeldCodes{c.held}), c.expected);
}

// The case names become test name suffixes, so they must be unique and free of spaces. UnboundKeys
// includes 0xA0 and 0xA1, the left and right Shift codes: the table binds only the general Shift
// code 0x10, so they give no state.
INSTANTIATE_TEST_SUITE_P(
    Keys, GameKeyBindings,
    ::testing::Values(KeyCase{"NothingHeld", {}, {}}, KeyCase{"UpArrow", {0x26}, {S::Up}},
                      KeyCase{"DownArrow", {0x28}, {S::Down}}, KeyCase{"LeftArrow", {0x25}, {S::Left}},
                      KeyCase{"RightArrow", {0x27}, {S::Right}}, KeyCase{"W", {0x57}, {S::Button1}},
                      KeyCase{"S", {0x53}, {S::Button2}}, KeyCase{"D", {0x44}, {S::Button3}},
                      KeyCase{"A", {0x41}, {S::Button4}}, KeyCase{"Space", {0x20}, {S::Button5}},
                      KeyCase{"Shift", {0x10}, {S::Button6}}, KeyCase{"F2OnlyButton9", {0x71}, {S::Button9}},
                      KeyCase{"UnboundKeys", {0x42, 0x11, 0x1B, 0x72, 0xA0, 0xA1}, {}},
                      KeyCase{"BothPlayers", {0x26, 0x57, 0x20, 0x10}, {S::Up, S::Button1, S::Button5, S::Button6}},
                      KeyCase{"OppositeTurns", {0x25, 0x27}, {S::Left, S::Right}}),
    [](const auto& info) { return info.param.name; });

TEST(KeyboardPoll, CodesOutsideOneTo255NeverHold) {
    TKeyAssigns table;
    // 0x126 and 0x10028 would read as Up and Down arrow if cut to their low byte.
    table.setCode(S::Up, 0, 0);
    table.setCode(S::Up, 1, 256);
    table.setCode(S::Up, 2, 0x126);
    table.setCode(S::Down, 0, -1);
    table.setCode(S::Down, 1, 0x10028);
    table.setCode(S::Down, 2, INT_MIN);
    std::vector<int> asked;
    HeldCodes everything{{}, &asked};
    // Holding 0 to 0x1FF makes a query for 0, 256 or 0x126 succeed, and also one for 0x10028 cut
    // to 0x28. The codes -1, 0x10028 and INT_MIN are not in the set, so only the log reveals a
    // query for them uncut.
    for (int code = 0; code <= 0x1FF; ++code) everything.held.insert(code);
    EXPECT_TRUE(heldKeyStates(table, everything).empty());
    // The message is evaluated only on failure, when the log has at least one entry, so front() is
    // never called on an empty vector.
    EXPECT_TRUE(asked.empty()) << "asked about code " << asked.front();
}

TEST(KeyboardPoll, OneKeyBoundToTwoStatesHoldsBoth) {
    TKeyAssigns table = gameKeyAssigns();
    // 0x26 already sits in slot 0 of Up, so one held key must satisfy both states.
    table.setCode(S::Button20, 2, 0x26);
    EXPECT_EQ(heldKeyStates(table, HeldCodes{{0x26}}), (TInputStates{S::Up, S::Button20}));
}

TEST(KeyboardPoll, AnySlotOfAStateHoldsIt) {
    TKeyAssigns table;
    // Slot 0 empty: the keys in slots 1 and 2 still count.
    table.setCode(S::Button7, 1, 'B');
    table.setCode(S::Button7, 2, 'C');
    table.setCode(S::Button8, 0, 'E');
    // Slot 1 of Button8 stays 0, so the search must go on past an empty slot between two used
    // ones.
    table.setCode(S::Button8, 2, 'F');
    const struct {
        std::set<int> held;
        TInputStates expected;
    } cases[] = {
        {{}, {}},
        {{'B'}, {S::Button7}},
        {{'C'}, {S::Button7}},
        {{'B', 'C'}, {S::Button7}},
        {{'F'}, {S::Button8}},
        {{'C', 'E'}, {S::Button7, S::Button8}},
        {{'D'}, {}},
    };
    for (const auto& c : cases) {
        std::string keys;
        for (int k : c.held) keys += static_cast<char>(k);
        EXPECT_EQ(heldKeyStates(table, HeldCodes{c.held}), c.expected) << "held: " << keys;
    }
}

}  // namespace
