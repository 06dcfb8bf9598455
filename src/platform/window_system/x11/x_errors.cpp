#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/opengl/gl_visual.h"
#include "platform/process/console.h"
#include "platform/window_system/x11/x11.h"
#include "platform/window_system/x11/x11_window.h"

namespace platform::detail::x11 {

namespace {

int glxOpcode = -1;                            // the GLX extension's major opcode on this server; -1 without GLX
std::map<int, std::string> extensionNames;     // the server's extensions by major opcode

struct Expected {
    int request, error;
};
std::vector<Expected> expected;  // the errors that the requests being made now may meet

bool isExpected(const XErrorEvent& error) {
    for (const Expected& e : expected)
        if (e.request == error.request_code && e.error == error.error_code) return true;
    return false;
}

// The request's name as Xlib's error database gives it ("X_CreateWindow", "GLX.3" for an
// extension's without an entry). Only Xlib's own tables are read: nothing goes to the server.
std::string requestName(Display* display, const XErrorEvent& error) {
    std::string key;
    if (error.request_code < 128) {
        key = std::to_string(error.request_code);
    } else {
        auto named = extensionNames.find(error.request_code);
        key = (named != extensionNames.end() ? named->second : std::to_string(error.request_code)) + "." +
              std::to_string(error.minor_code);
    }
    char name[128] = "";
    XGetErrorDatabaseText(display, "XRequest", key.c_str(), key.c_str(), name, sizeof name);
    return name;
}

int onError(Display* display, XErrorEvent* error) {
    if (isExpected(*error)) return 0;
    char what[256] = "";
    XGetErrorText(display, error->error_code, what, sizeof what);
    std::string text = std::string("X error ") + what + " on " + requestName(display, *error);
    if (glxOpcode >= 0 && error->request_code == glxOpcode) {
        // A refused OpenGL request means that there is no picture; the game goes on without one.
        reportOpenGLUnavailable(text.c_str());
        return 0;
    }
    // Any other refusal leaves a window, a picture or a box the game relies on missing: going on
    // would run without a window that Escape could reach, or crash on what was never made.
    printLine("the X server refused a request: " + text);
    _exit(1);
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

ExpectedXError::ExpectedXError(int request, int error) { expected.push_back({request, error}); }

ExpectedXError::~ExpectedXError() { expected.pop_back(); }

void handleXErrors() {
    // The opcodes are the same on every connection to the server; a short one of our own asks for
    // them, as the error handler may send nothing to the server.
    if (Display* display = XOpenDisplay(nullptr)) {
        int count = 0;
        if (char** names = XListExtensions(display, &count)) {
            for (int i = 0; i < count; ++i) {
                int opcode = 0, event = 0, error = 0;
                if (XQueryExtension(display, names[i], &opcode, &event, &error)) extensionNames[opcode] = names[i];
            }
            XFreeExtensionList(names);
        }
        int opcode = 0, event = 0, error = 0;
        if (XQueryExtension(display, "GLX", &opcode, &event, &error)) glxOpcode = opcode;
        XCloseDisplay(display);
    }
    XSetErrorHandler(onError);
    XSetIOErrorHandler(onLostConnection);
}

}  // namespace platform::detail::x11
