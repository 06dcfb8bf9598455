#pragma once
#include <cstdint>

class TTexture;
class tshoot;

// Teapots are held within -kArenaEdge .. kArenaEdge on both axes, as the float nearest it.
constexpr long double kArenaEdge = 9.9L;

// One player's teapot: its pose on the floor, its skin and its ball.
class Tpot {
public:
    std::int32_t angle = 0;  // heading in whole degrees, never reduced
    float x = 0;
    float z = 0;
    TTexture* tex = nullptr;
    tshoot* shot = nullptr;

    void turnRight();
    void turnLeft();
    void moveForward();   // 0.02 along the heading
    void moveBackward();  // 0.02 against it
    // Holds the teapot within -9.9 .. 9.9 on both axes, so that one pushed against an edge slides.
    void clamp();
    void draw();
};
