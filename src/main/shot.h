#pragma once
#include <cstdint>

class Tpot;

// The ball is drawn as a sphere of this radius.
constexpr double kBallRadius = 0.007;

// A teapot's ball. Once fired it flies in a straight line, with no range, until it is cleared or
// fired again.
class tshoot {
public:
    float x = 0;
    float z = 0;
    std::int32_t angle = 0;    // flight heading, copied from the teapot
    std::uint8_t active = 0;   // 1 while it flies

    void fire(const Tpot& pot);  // from the teapot's position, along its heading
    void advance();              // 0.03 along its heading
    void clear();
    void draw();
};
