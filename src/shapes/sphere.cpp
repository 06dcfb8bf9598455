#include "sphere.h"

#include <GL/gl.h>
#include <GL/glu.h>

void solidSphere(double radius, int slices, int stacks) {
    static GLUquadric* quadric = nullptr;  // never deleted: it lives as long as the program
    if (!quadric) quadric = gluNewQuadric();
    if (!quadric) return;  // out of memory: draw nothing and try again next time
    gluQuadricDrawStyle(quadric, GLU_FILL);
    gluQuadricNormals(quadric, GLU_SMOOTH);
    gluSphere(quadric, radius, slices, stacks);
}
