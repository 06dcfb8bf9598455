// What becomes of the X server's errors. A few kinds of request may be refused for reasons outside
// the game, on a desktop that changes under it; their errors are let go:
//
// - Requests about a window of another client: a window manager's frames and check window, the
//   source window of a drag, an input method's windows. Such a window goes whenever its client
//   does (twm's frames go with twm, and SDL then asks about the frame its window was in), and
//   nothing of the game's picture depends on it. The error names that window, so it is told by
//   the error itself, whichever request (the game's own or one that SDL makes as it reads events)
//   raised it.
// - Requests for the keyboard focus (Refusable::kFocus): the window to have it may have been
//   hidden (a window manager unmaps the frames of a workspace it hides, or has just put the window
//   into a frame that it has not mapped yet) or may have gone. The focus stays where it was; the
//   next hand-back asks again. SDL asks for the focus itself too (when it shows a window where it
//   found no window manager, and in SDL_SetWindowInputFocus, after checking only that the window
//   is not unmapped), so its calls that may do so are made under the same scope.
// - Requests of an optional extension (Refusable::kOptionalExtension), such as RandR's events of
//   version 1.2 asked of an older server: the game does without what the extension would add.
//
// An OpenGL (GLX) request that is refused means that there is no picture: said once, and the game
// goes on in a black window. Any other refusal is a fault: the game's other requests build its
// picture (its windows and boxes, the GCs and images through which SDL and Mesa draw into them),
// and one refused leaves something the game relies on missing. It ends the game with one line and
// status 1, whenever it comes: while the display opens, while SDL or Mesa have an error handler of
// their own in place, or as the game ends.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xlibint.h>  // a connection's range of resource ids; the hook that sees errors first
#include <X11/Xproto.h>
#include <X11/extensions/shmproto.h>
#undef min  // Xlibint.h's own
#undef max

#include "platform/opengl/gl_visual.h"
#include "platform/process/console.h"
#include "platform/window_system/x11/x11.h"
#include "platform/window_system/x11/x11_window.h"

namespace platform::detail::x11 {

namespace {

int glxOpcode = -1;                            // the GLX extension's major opcode on this server; -1 without GLX
int sharedMemoryOpcode = -1;                   // MIT-SHM's; -1 without it
std::map<int, std::string> extensionNames;     // the server's extensions by major opcode

constexpr unsigned long kStillOpen = ~0UL;

// The requests of a LetGoXErrors scope: the serial numbers of the first and the last on its display.
struct Scope {
    unsigned long id;
    Display* display;
    Refusable kind;
    unsigned long first, last;
};
std::vector<Scope> scopes;
unsigned long scopesMade = 0;

bool refusedAs(Refusable kind, const XErrorEvent& error) {
    switch (kind) {
        case Refusable::kFocus:
            return error.request_code == X_SetInputFocus &&
                   (error.error_code == BadMatch || error.error_code == BadWindow);
        case Refusable::kOptionalExtension: return error.request_code >= 128;
    }
    return false;
}

bool madeInALetGoScope(const XErrorEvent& error) {
    return std::any_of(scopes.begin(), scopes.end(), [&](const Scope& s) {
        return s.display == error.display && s.first <= error.serial && error.serial <= s.last &&
               refusedAs(s.kind, error);
    });
}

// A scope whose last request lies before the last one the server is known to have answered can
// meet no more errors. (One whose last request is being answered now may: its error is being judged,
// and is judged twice, by the hook and by the handler.)
void forgetAnsweredScopes(Display* display) {
    const unsigned long answered = LastKnownRequestProcessed(display);
    std::erase_if(scopes,
                  [&](const Scope& s) { return s.display == display && s.last != kStillOpen && s.last < answered; });
}

// Whether the error is about a window (or drawable) that another client made: its resource id lies
// outside the range of this connection's own ids and outside the server's own (the roots, which
// never go; an id there, such as None, would be the program's own mistake).
bool namesAnotherClientsWindow(const XErrorEvent& error) {
    if (error.error_code != BadWindow && error.error_code != BadDrawable) return false;
    const XID client = error.resourceid & ~error.display->resource_mask;
    return client != 0 && client != error.display->resource_base;
}

enum class Verdict { kLetGo, kNoPicture, kFault };

Verdict judge(const XErrorEvent& error) {
    const bool letGo = madeInALetGoScope(error) || namesAnotherClientsWindow(error);
    forgetAnsweredScopes(error.display);
    if (letGo) return Verdict::kLetGo;
    if (glxOpcode >= 0 && error.request_code == glxOpcode) return Verdict::kNoPicture;
    return Verdict::kFault;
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

std::string describe(Display* display, const XErrorEvent& error) {
    char what[256] = "";
    XGetErrorText(display, error.error_code, what, sizeof what);
    return std::string("X error ") + what + " on " + requestName(display, error);
}

[[noreturn]] void endTheGame(Display* display, const XErrorEvent& error) {
    // Going on would run without a window that Escape could reach, or crash on what was never made.
    printLine("the X server refused a request: " + describe(display, error));
    _exit(1);
}

int onError(Display* display, XErrorEvent* error) {
    switch (judge(*error)) {
        case Verdict::kLetGo: return 0;
        case Verdict::kNoPicture: reportOpenGLUnavailable(describe(display, *error).c_str()); return 0;
        case Verdict::kFault: endTheGame(display, *error);
    }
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

// Xlib hands each error of a connection to a hook of its own for that error code before it calls
// the error handler in place. SDL and Mesa put handlers of their own in place for a while: around
// the making of an OpenGL context, which is also when Mesa makes its GCs on the window, SDL takes
// any error for a reason why there is no context; as it waits for a move or a resize, it takes any
// error for the window manager's doing. The hook ends the game on a fault there too; every other
// error goes on to the handler in place, which may be waiting for it.
using WireToError = Bool (*)(Display*, XErrorEvent*, xError*);

struct Hooked {
    Display* display;
    std::array<WireToError, 256> before{};  // the hooks that were there, called first
};
std::vector<Hooked> hooked;

// SDL and Mesa attach shared memory to the server under a handler of their own, and go without it
// when the server refuses (as a server on another machine does).
bool isSharedMemoryAttach(const XErrorEvent& error) {
    return sharedMemoryOpcode >= 0 && error.request_code == sharedMemoryOpcode && error.minor_code == X_ShmAttach;
}

Bool beforeAnyHandler(Display* display, XErrorEvent* error, xError* wire) {
    for (const Hooked& h : hooked) {
        if (h.display != display) continue;
        if (WireToError before = h.before[wire->errorCode]; before && !before(display, error, wire)) return False;
        break;
    }
    // Called with the connection locked: only Xlib's own tables may be read here, as they are.
    if (judge(*error) == Verdict::kFault && !isSharedMemoryAttach(*error)) endTheGame(display, *error);
    return True;
}

}  // namespace

LetGoXErrors::LetGoXErrors(Display* display, Refusable kind) : id_(++scopesMade) {
    scopes.push_back({id_, display, kind, NextRequest(display), kStillOpen});
}

LetGoXErrors::~LetGoXErrors() {
    for (Scope& s : scopes) {
        if (s.id != id_) continue;
        s.last = NextRequest(s.display) - 1;
        forgetAnsweredScopes(s.display);
        break;
    }
}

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
        if (XQueryExtension(display, "MIT-SHM", &opcode, &event, &error)) sharedMemoryOpcode = opcode;
        XCloseDisplay(display);
    }
    // In place before SDL opens its connections: SDL's own handler passes errors on to the one it
    // found there, and puts that one back as it closes them.
    XSetErrorHandler(onError);
    XSetIOErrorHandler(onLostConnection);
}

void judgeXErrorsFirst(SDL_Window* window) {
    Display* display;
    Window xwindow;
    if (!x11Of(window, display, xwindow)) return;
    if (display->error_vec && display->error_vec[1] == beforeAnyHandler) return;  // hooked already
    std::erase_if(hooked, [&](const Hooked& h) { return h.display == display; });  // one closed before, at this address
    Hooked& h = hooked.emplace_back(Hooked{display});
    for (int code = 1; code < 256; ++code) h.before[code] = XESetWireToError(display, code, beforeAnyHandler);
}

}  // namespace platform::detail::x11
