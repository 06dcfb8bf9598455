#pragma once

// The solid teapot model: the Bezier patches of the classic teapot, evaluated on a 14 x 14 grid
// per patch. Size 1 gives the unit teapot. It draws in the current matrix mode and colour, with
// texture coordinates (s, t) = (u, v) spanning the whole texture on every patch, uses one extra
// level of the current matrix stack, and leaves the matrix, the enable state, the evaluator state
// and the client vertex arrays as it found them. 2D texturing is left as the caller set it.

// Draws the teapot from vertex arrays evaluated once, on the first call: the same vertices,
// texture coordinates, normals and triangles as solidTeapotEvaluated, at a fraction of its cost.
void solidTeapot(double size);

// The reference drawing: the patches run through the OpenGL evaluators (glMap2f, glMapGrid2f,
// glEvalMesh2 with GL_FILL and GL_AUTO_NORMAL) on every call.
void solidTeapotEvaluated(double size);

// The radius of a sphere about the model's origin (the point solidTeapot draws around) that holds
// the whole teapot of this size.
double teapotBoundingRadius(double size);
