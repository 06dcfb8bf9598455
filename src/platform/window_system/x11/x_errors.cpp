#include <X11/Xlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/opengl/gl_visual.h"
#include "platform/process/console.h"
#include "platform/window_system/x11/x11.h"

namespace platform::detail::x11 {

namespace {

int glxOpcode = -1;  // the GLX extension's major opcode on this server; -1 without GLX

int onError(Display* display, XErrorEvent* error) {
    if (glxOpcode < 0 || error->request_code != glxOpcode) return 0;
    // Both texts come from Xlib's own tables: nothing is sent to the server from in here.
    char what[256] = "", request[128] = "";
    XGetErrorText(display, error->error_code, what, sizeof what);
    std::string minor = "GLX." + std::to_string(error->minor_code);
    XGetErrorDatabaseText(display, "XRequest", minor.c_str(), minor.c_str(), request, sizeof request);
    reportOpenGLUnavailable((std::string("X error ") + what + " on " + request).c_str());
    return 0;
}

int onLostConnection(Display* display) {
    int lost = errno;
    std::string reason = lost && lost != EAGAIN ? std::strerror(lost) : "the server closed it";
    printLine(std::string("lost the display: the connection to ") + DisplayString(display) + " broke (" + reason +
              ")");
    // Nothing more can be done on a connection that is gone; exit handlers would try.
    _exit(1);
}

}  // namespace

void handleXErrors() {
    // The opcode is the same on every connection to the server; a short one of our own asks for it.
    if (Display* display = XOpenDisplay(nullptr)) {
        int opcode = 0, event = 0, error = 0;
        if (XQueryExtension(display, "GLX", &opcode, &event, &error)) glxOpcode = opcode;
        XCloseDisplay(display);
    }
    XSetErrorHandler(onError);
    XSetIOErrorHandler(onLostConnection);
}

}  // namespace platform::detail::x11
