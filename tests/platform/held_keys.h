#pragma once
// What a keyboard state with one key down must read, by virtual-key code.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <ios>

#include "platform/devices/keys.h"

// Held under every code of `down`, under none of `up` (a 0 ends either list).
template <std::size_t N>
void expectHeldUnderOnly(const platform::KeyboardState& state, const std::array<int, N>& down,
                         const std::array<int, N>& up) {
    for (int vk : down) {
        if (vk) {
            EXPECT_TRUE(state.isDown(vk)) << std::hex << vk;
        }
    }
    for (int vk : up) {
        if (vk) {
            EXPECT_FALSE(state.isDown(vk)) << std::hex << vk;
        }
    }
}
