#pragma once
class Tpot;
class TTexture;

// The world of the duel: built once at launch, never freed.
extern Tpot* rightPot;  // the arrow keys' teapot, followed by the right-hand view
extern Tpot* leftPot;   // W, A, S, D's teapot, followed by the left-hand view
extern TTexture* floorTexture;

// Builds the floor texture and both teapots with their balls and skins at their first places.
// A file error leaves it where it happened, with the world incomplete.
void setUpWorld();

// Whether the set-up has run to its end, so that every world object exists.
bool worldComplete();
