#pragma once
#include <GL/gl.h>

#include <ostream>
#include <string>

#include "shapes/teapot.h"

// The two drawings of the teapot, which share one contract: each test over the contract runs on both.
struct TeapotDrawing {
    const char* name;
    void (*draw)(double size);
};

inline const TeapotDrawing kTeapotDrawings[] = {
    {"Cached", solidTeapot},
    {"Evaluated", solidTeapotEvaluated},
};

inline void PrintTo(const TeapotDrawing& drawing, std::ostream* os) { *os << drawing.name; }

inline std::string modeName(GLenum mode) { return mode == GL_PROJECTION ? "Projection" : "ModelView"; }
