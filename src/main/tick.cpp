#include <GL/gl.h>

#include "form1.h"

void TForm1::TimerTimer(platform::TObject*) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    platform::swapBuffers(GetDC());
}
