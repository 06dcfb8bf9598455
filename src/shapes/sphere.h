#pragma once

// A filled sphere centred on the origin, drawn in the current matrix mode and colour with smooth
// normals and no texture coordinates. One GLU quadric serves every sphere: it is created by the
// first call and kept for the run.
void solidSphere(double radius, int slices, int stacks);
