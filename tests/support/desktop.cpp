/*
 * Drives real windows by mixing three routes: SDL for the state of this process's windows, Xlib
 * for requests to the window manager and server, and xdotool for activation and keys. SDL's view
 * of focus and window state changes only as events are handled, so the waits here go through
 * pumpUntil, which turns the application's message loop until a condition holds or time runs out.
 * The classes undo in their destructors what they changed: key repeat, another program's window, a
 * held key.
 */
#include "desktop.h"

#include <X11/Xlib.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/timer.h"

bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    // A timer of our own keeps every turn of the loop short even when no event comes.
    platform::TTimer wake;
    wake.SetInterval(10);
    wake.SetOnTimer([](platform::TObject*) {});
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // limit of zero.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        platform::Application.HandleMessage();
    }
    return true;
}

void pumpFor(std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    // The extra second leaves the ending to the condition: for 50 ms the limit is 1050 ms.
    pumpUntil([&] { return std::chrono::steady_clock::now() >= end; }, duration + std::chrono::seconds(1));
}

unsigned long x11WindowOf(const platform::TForm& form) {
    SDL_SysWMinfo info;
    // SDL fills the structure in only when the caller has stated the version it was compiled with.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(form.nativeWindow()), &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return 0;
    return static_cast<unsigned long>(info.info.x11.window);
}

bool showRestored(platform::TForm& form) {
    form.Show();
    auto* window = static_cast<SDL_Window*>(form.nativeWindow());
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const Window xwindow = x11WindowOf(form);
    // Asked again until it holds: the window manager may not have managed the new window yet.
    bool restored = pumpUntil([&] {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = xwindow;
        event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 0;  // remove
        event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
        event.xclient.data.l[2] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
        // Source indication: 1 marks the request as coming from an ordinary application.
        event.xclient.data.l[3] = 1;
        // State changes of a mapped window are asked for through the root window; these masks
        // deliver the event to the window manager.
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
        // Xlib only queues the event; unflushed, it would sit in the buffer during the wait below.
        XFlush(display);
        pumpFor(std::chrono::milliseconds(50));
        // The cleared flag alone is not enough: the outer width must also exceed the client width,
        // which shows that the frame is there.
        return (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) == 0 && form.Width() > form.ClientWidth();
    });
    XCloseDisplay(display);
    return restored;
}

bool hasKeyboardFocus(const platform::TForm& form) {
    return SDL_GetKeyboardFocus() == static_cast<SDL_Window*>(form.nativeWindow());
}

bool bringToFront(const platform::TForm& form) {
    if (hasKeyboardFocus(form)) return true;
    const std::string activate = "windowactivate --sync " + std::to_string(x11WindowOf(form));
    // The window manager may not have managed a freshly shown window yet: ask again now and then.
    for (int attempt = 0; attempt < 10; ++attempt) {
        xdotool(activate);
        if (pumpUntil([&] { return hasKeyboardFocus(form); }, std::chrono::seconds(1))) {
            pumpFor(std::chrono::milliseconds(300));
            // Asked again because the focus may have moved away during the extra wait.
            return hasKeyboardFocus(form);
        }
    }
    return false;
}

NoKeyRepeat::NoKeyRepeat() : display_(XOpenDisplay(nullptr)) {
    if (!display_) return;
    XAutoRepeatOff(static_cast<Display*>(display_));
    // Waits until the server has handled the request, so keys sent later over another connection
    // cannot overtake it.
    XSync(static_cast<Display*>(display_), 0);
}

NoKeyRepeat::~NoKeyRepeat() {
    if (!display_) return;
    XAutoRepeatOn(static_cast<Display*>(display_));
    XCloseDisplay(static_cast<Display*>(display_));
}

bool xdotool(const std::string& arguments) {
    const std::string command = "xdotool " + arguments + " >/dev/null 2>&1";
    // The command goes through a shell, so callers quote their own arguments; only exit status 0
    // counts as success.
    return std::system(command.c_str()) == 0;
}

OtherProgramWindow::OtherProgramWindow(const std::string& caption) : caption_(caption) {
    std::vector<std::string> args = {"xmessage", "-title", caption_, "-geometry", "+60+60", caption_};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, "xmessage", nullptr, nullptr, argv.data(), environ) == 0) pid_ = pid;
}

OtherProgramWindow::~OtherProgramWindow() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

bool OtherProgramWindow::bringToFront() {
    if (pid_ <= 0) return false;
    // The anchors keep out longer titles that merely contain the caption; %1 is the first window
    // found.
    if (!xdotool("search --sync --name '^" + caption_ + "$' windowactivate --sync %1")) return false;
    return pumpUntil([] { return SDL_GetKeyboardFocus() == nullptr; });
}

HeldKey::HeldKey(std::string keysym) : keysym_(std::move(keysym)) {
    // If the key press fails, down_ stays false and release sends no key-up.
    ok_ = down_ = xdotool("keydown " + keysym_);
}

void HeldKey::release() {
    if (down_) xdotool("keyup " + keysym_);
    // Cleared so that the destructor sends no second key-up after an explicit release.
    down_ = false;
}
