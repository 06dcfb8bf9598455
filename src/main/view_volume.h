#pragma once
// Whether something can show in the current view at all: a sphere wholly outside the view volume
// (behind the camera, past the far plane, beside the field of view) draws no pixel.

// `clip` is a column-major 4 x 4 matrix from world to clip coordinates, as OpenGL stores them.
bool sphereOutsideViewVolume(const float clip[16], float x, float y, float z, float radius);

// The current projection times the current model-view matrix.
void currentClipMatrix(float clip[16]);
