#pragma once
#include <SDL2/SDL.h>
// Routing of window-system events to the platform's windows, and the stack of open modal boxes.
namespace platform::detail {

class EventTarget {
public:
    virtual ~EventTarget() = default;
    virtual SDL_Window* sdlWindow() const = 0;
    virtual void handleEvent(const SDL_Event& event) = 0;
    // The screen's monitors have changed: a new mode, place, or one plugged in or out.
    virtual void screenChanged() {}
    // A window manager has come, gone or taken over from another.
    virtual void windowManagerChanged() {}
};

void registerTarget(EventTarget* target);
void unregisterTarget(EventTarget* target);
void dispatchEvent(const SDL_Event& event);
// Tells every target that the screen's monitors have changed.
void tellScreenChanged();
// Tells every target that the window manager has changed.
void tellWindowManagerChanged();
// The window of some registered target, null when there is none.
SDL_Window* anyTargetWindow();

// While a modal box is open, every other window takes no keys, clicks or close requests.
void pushModal(EventTarget* box);
void popModal(EventTarget* box);
int modalCount();
EventTarget* topModal();  // null when none is open

}  // namespace platform::detail
