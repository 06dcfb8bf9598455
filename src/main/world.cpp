/*
 * Creates the floor texture, then each teapot with its own ball and skin, and publishes them
 * through globals; the completion flag is set last, so an exception on the way leaves it false.
 */
#include "world.h"

#include "pot.h"
#include "shot.h"
#include "texture/texture.h"

Tpot* rightPot = nullptr;
Tpot* leftPot = nullptr;
TTexture* floorTexture = nullptr;

namespace {
bool complete = false;
}

void setUpWorld() {
    floorTexture = new TTexture;
    floorTexture->load("textures/wall.bmp");

    // The global is set before the members are filled, so a non-null pot may still be unfinished.
    rightPot = new Tpot;
    rightPot->shot = new tshoot;
    rightPot->tex = new TTexture;
    rightPot->tex->load("textures/tea.bmp");
    rightPot->x = 5;
    rightPot->z = 5;

    leftPot = new Tpot;
    leftPot->shot = new tshoot;
    leftPot->tex = new TTexture;
    leftPot->tex->load("textures/tea.bmp");
    leftPot->x = -5;
    leftPot->z = -5;

    complete = true;
}

bool worldComplete() { return complete; }
