#pragma once
#include <array>
#include <cstdint>

#include "input_state.h"
// The keyboard's binding table in its stored form: for each of the 36 states in order, three
// little-endian signed 32-bit virtual-key codes (slots 0 to 2); state i, slot j at byte 12 i + 4 j.
// A code of 0 means no key.

class TKeyAssigns {
public:
    static constexpr int kSlots = 3;
    static constexpr std::size_t kSize = kInputStateCount * kSlots * 4;

    std::int32_t code(InputState state, int slot) const;
    void setCode(InputState state, int slot, std::int32_t code);

    std::array<std::uint8_t, kSize> bytes{};
};
static_assert(sizeof(TKeyAssigns) == 432);

// The game's bindings: the arrow keys and Space for one player, W, A, S, D and Shift for the other,
// and F2, all in slot 0.
TKeyAssigns gameKeyAssigns();
