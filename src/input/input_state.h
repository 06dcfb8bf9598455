#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
// The logical input states the game reads, and sets of them.

enum class InputState : std::uint8_t {
    Up, Down, Left, Right,
    Button1, Button2, Button3, Button4, Button5, Button6, Button7, Button8,
    Button9, Button10, Button11, Button12, Button13, Button14, Button15, Button16,
    Button17, Button18, Button19, Button20, Button21, Button22, Button23, Button24,
    Button25, Button26, Button27, Button28, Button29, Button30, Button31, Button32,
};

constexpr int kInputStateCount = 36;

// The state of joystick button n (1 to 32).
constexpr InputState buttonState(int n) { return static_cast<InputState>(n + 3); }

// A set of input states: member i is bit i % 8 of byte i / 8.
class TInputStates {
public:
    constexpr TInputStates() = default;
    constexpr TInputStates(std::initializer_list<InputState> members) {
        for (InputState s : members) include(s);
    }

    constexpr bool contains(InputState s) const { return (bytes_[index(s) / 8] >> (index(s) % 8)) & 1; }
    constexpr void include(InputState s) { bytes_[index(s) / 8] |= static_cast<std::uint8_t>(1u << (index(s) % 8)); }
    constexpr void exclude(InputState s) { bytes_[index(s) / 8] &= static_cast<std::uint8_t>(~(1u << (index(s) % 8))); }
    constexpr bool empty() const { return *this == TInputStates{}; }

    constexpr TInputStates& operator|=(const TInputStates& other) {
        for (std::size_t i = 0; i < bytes_.size(); ++i) bytes_[i] |= other.bytes_[i];
        return *this;
    }
    friend constexpr TInputStates operator|(TInputStates a, const TInputStates& b) { return a |= b; }
    friend constexpr bool operator==(const TInputStates&, const TInputStates&) = default;

    // The stored form of the set.
    constexpr const std::array<std::uint8_t, 5>& bytes() const { return bytes_; }

private:
    static constexpr int index(InputState s) { return static_cast<int>(s); }

    // Bits 36 to 39 stay clear, so equal sets compare equal byte by byte.
    std::array<std::uint8_t, 5> bytes_{};
};
static_assert(sizeof(TInputStates) == 5);
