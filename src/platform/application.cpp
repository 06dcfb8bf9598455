#include "application.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <climits>

#include "clock.h"
#include "dialogs.h"
#include "errors.h"
#include "event_targets.h"
#include "form.h"
#include "timer.h"
#include "title.h"

namespace platform {

TApplication Application;

void TApplication::Initialize() {
    // Message boxes draw through their window surface, never through a GL renderer of SDL's own,
    // which would take the game's context off the thread.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Only closing the main window ends the program; signals still arrive as a quit request.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw Exception(std::string("Cannot open the display: ") + SDL_GetError());
    // No joystick support means the keyboard alone; the joystick is polled, never waited on.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) SDL_JoystickEventState(SDL_IGNORE);
    Title = applicationTitleFrom(executablePath());
}

void TApplication::formBuilt(TForm* form) {
    form->AfterConstruction();
    if (!MainForm) MainForm = form;
}

void TApplication::Run() {
    if (MainForm) MainForm->Show();
    while (!terminated_) HandleMessage();
    delete MainForm;
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
}

void TApplication::HandleMessage() {
    auto now = monotonicNanos();
    int timeout = INT_MAX;
    for (TTimer* timer : timers_) {
        int wait = timer->waitMillis(now);
        if (wait >= 0) timeout = std::min(timeout, wait);
    }
    SDL_Event event;
    bool received = timeout == INT_MAX ? SDL_WaitEvent(&event) == 1
                    : timeout == 0     ? SDL_PollEvent(&event) == 1
                                       : SDL_WaitEventTimeout(&event, timeout) == 1;
    while (received && !terminated_) {
        if (event.type == SDL_QUIT)
            Terminate();
        else
            detail::dispatchEvent(event);
        received = SDL_PollEvent(&event) == 1;
    }
    if (!terminated_) deliverDueTimers();
}

void TApplication::deliverDueTimers() {
    // A tick can run a modal loop that delivers further ticks; each timer checks its own deadline.
    std::vector<TTimer*> snapshot = timers_;
    for (TTimer* timer : snapshot)
        if (std::find(timers_.begin(), timers_.end(), timer) != timers_.end())
            timer->deliverIfDue(monotonicNanos());
}

void TApplication::ShowException(const std::exception& error) { ShowErrorBox(errorBoxText(messageOf(error))); }

void TApplication::addTimer(TTimer* timer) { timers_.push_back(timer); }

void TApplication::removeTimer(TTimer* timer) { std::erase(timers_, timer); }

}  // namespace platform
