#include "platform/forms/application.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <sys/prctl.h>

#include <algorithm>
#include <climits>

#include "platform/forms/errors.h"
#include "platform/forms/event_targets.h"
#include "platform/forms/form.h"
#include "platform/forms/timer.h"
#include "platform/forms/title.h"
#include "platform/opengl/opengl_probe.h"
#include "platform/process/clock.h"
#include "platform/process/console.h"
#include "platform/process/launch_steps.h"
#include "platform/window_system/window_system.h"

namespace platform {

TApplication Application;

namespace {

// The longest the message loop waits at a time.
constexpr TickSchedule::Nanos kLongestWaitNs = 1'000'000'000;

bool isSet(const char* variable) {
    const char* value = SDL_getenv(variable);
    return value && *value;
}

// The video drivers to try: the user's own choice when SDL_VIDEODRIVER names one, otherwise those
// that show windows and have a display to show them on. Left to itself SDL would fall back to a
// driver that shows nothing, and the game would run where nobody can see or stop it.
std::string videoDrivers() {
    if (isSet("SDL_VIDEODRIVER")) return SDL_getenv("SDL_VIDEODRIVER");
    std::string drivers;
    if (isSet("DISPLAY")) drivers = "x11";
    if (isSet("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    return drivers;
}

// Waits for the next event for up to `timeout` ns (negative: no limit). On X11, SDL's own wait is
// woken by a message that it sends to its newest window over a second connection to the server;
// that message can reach the server after the window has been destroyed over the first one (a box
// just dismissed, the main window at the end), and the error it raises ends the process when SDL
// closes that connection. So the wait here is on the connection itself and sends nothing.
bool waitEvent(SDL_Event& event, TickSchedule::Nanos timeout) {
    if (SDL_Window* window = detail::anyTargetWindow(); window && detail::waitForInput(window, timeout))
        return SDL_PollEvent(&event) == 1;
    if (timeout < 0) return SDL_WaitEvent(&event) == 1;
    // SDL waits in whole milliseconds: rounded up, so that the wait does not end before the deadline.
    const auto millis = std::min<TickSchedule::Nanos>((timeout + 999'999) / 1'000'000, INT_MAX);
    return SDL_WaitEventTimeout(&event, static_cast<int>(millis)) == 1;
}

// The topmost open box, or the main window when none is open and it is shown.
SDL_Window* windowThatAnswersKeys() {
    if (detail::EventTarget* box = detail::topModal()) return box->sdlWindow();
    if (Application.MainForm && Application.MainForm->Visible())
        return static_cast<SDL_Window*>(Application.MainForm->nativeWindow());
    return nullptr;
}

}  // namespace

void TApplication::Initialize() {
    prepareStandardStreams();
    // The kernel may end this thread's timed waits up to its timer slack late (50 us by default), and
    // the threads it starts inherit the slack; the tick's wait is meant to end at the deadline.
    prctl(PR_SET_TIMERSLACK, 1000UL);
    // Message boxes draw through their window surface, never through a GL renderer of SDL's own,
    // which would take the game's context off the thread (and which needs OpenGL).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Only closing the main window ends the program; signals still arrive as a quit request.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    std::string drivers = videoDrivers();
    if (drivers.empty()) throw Exception("cannot open the display: neither DISPLAY nor WAYLAND_DISPLAY is set");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    detail::openOnTheNamedScreen(drivers);
    beginLaunchStep("trying OpenGL within the address-space limit");
    detail::probeOpenGLWithinMemoryLimit();
    beginLaunchStep("connecting to the display");
    detail::handleWindowSystemErrors(drivers);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::string reason = SDL_GetError();
        if (!isSet("SDL_VIDEODRIVER") && isSet("DISPLAY"))
            reason += std::string(" (DISPLAY=") + SDL_getenv("DISPLAY") + ")";
        throw Exception("cannot open the display: " + reason);
    }
    // The window system's own events, among them those that tell of a change of window manager.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    // No joystick support means the keyboard alone; the joystick is polled, never waited on.
    beginLaunchStep("looking for joysticks");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) SDL_JoystickEventState(SDL_IGNORE);
    Title = applicationTitleFrom(executablePath());
}

void TApplication::formBuilt(TForm* form) {
    form->AfterConstruction();
    if (!MainForm) MainForm = form;
}

void TApplication::Run() {
    beginLaunchStep("showing the window");
    if (MainForm) MainForm->Show();
    endLaunch();
    while (!terminated_) HandleMessage();
    delete MainForm;
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
}

void TApplication::HandleMessage() {
    auto now = monotonicNanos();
    for (TTimer* timer : timers_) timer->endRestIf(false, now);
    TickSchedule::Nanos timeout = -1;  // no timer armed, or all at rest: no deadline
    for (TTimer* timer : timers_) {
        TickSchedule::Nanos wait = timer->wait(now);
        if (wait >= 0 && (timeout < 0 || wait < timeout)) timeout = wait;
    }
    // Even with no deadline the wait ends now and then: SDL turns a signal into a quit request only
    // as it reads events, and a signal that comes just before the wait begins does not end it.
    if (timeout < 0) timeout = kLongestWaitNs;
    detail::noteWindowManagerOnce(detail::anyTargetWindow());
    SDL_Event event;
    bool received = SDL_PollEvent(&event) == 1;
    if (!received && timeout != 0) received = waitEvent(event, timeout);
    // Whatever can change what a tick sees comes as an SDL event: keys, focus, exposure and sizes as
    // SDL's own events, and every other event the window system sends as one of its own where they
    // are switched on (Initialize), such as another program's grab of the keyboard, which SDL lets
    // pass.
    // Any event ends the timers' rests.
    if (received)
        for (TTimer* timer : timers_) timer->endRestIf(true, monotonicNanos());
    while (received && !terminated_) {
        if (detail::isScreenChange(event)) detail::tellScreenChanged();
        if (event.type == SDL_WINDOWEVENT) detail::keepBackground(event.window);
        if (event.type == SDL_QUIT)
            Terminate();
        else if (detail::isWindowSystemEvent(event)) {
            if (detail::watchWindowManager(event, detail::anyTargetWindow())) detail::tellWindowManagerChanged();
        }
        else
            detail::dispatchEvent(event);
        received = SDL_PollEvent(&event) == 1;
    }
    if (!terminated_ && detail::lookAgainAtWindowManager(detail::anyTargetWindow())) detail::tellWindowManagerChanged();
    if (!terminated_) detail::keepKeyboardOn(windowThatAnswersKeys());
    if (!terminated_) deliverDueTimers();
}

void TApplication::deliverDueTimers() {
    // A tick can run a modal loop that delivers further ticks; each timer checks its own deadline.
    std::vector<TTimer*> snapshot = timers_;
    for (TTimer* timer : snapshot)
        if (std::find(timers_.begin(), timers_.end(), timer) != timers_.end())
            timer->deliverIfDue(monotonicNanos());
}

void TApplication::addTimer(TTimer* timer) { timers_.push_back(timer); }

void TApplication::removeTimer(TTimer* timer) { std::erase(timers_, timer); }

}  // namespace platform
