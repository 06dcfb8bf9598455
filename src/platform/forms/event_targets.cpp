/*
 * Delivers each SDL event to the registered target whose window it names, and keeps the stack of
 * open modal boxes that decides who gets user input. dispatchEvent finds the window among the
 * targets, then holds back keys, clicks and close requests unless the target is the topmost box;
 * other window events, such as exposes and resizes, still pass. Both lists hold bare pointers and
 * own nothing, so a target must unregister before it is destroyed.
 */
#include "platform/forms/event_targets.h"

#include <algorithm>
#include <vector>

#include "platform/process/launch_steps.h"
#include "platform/window_system/window_system.h"

namespace platform::detail {

namespace {

std::vector<EventTarget*>& targets() {
    static std::vector<EventTarget*> all;
    return all;
}

std::vector<EventTarget*>& modals() {
    static std::vector<EventTarget*> stack;
    return stack;
}

// Zero stands for an event tied to no window, which dispatchEvent drops; SDL numbers its windows
// from 1.
Uint32 windowIdOf(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT: return event.window.windowID;
        case SDL_KEYDOWN:
        case SDL_KEYUP: return event.key.windowID;
        case SDL_TEXTINPUT: return event.text.windowID;
        case SDL_TEXTEDITING: return event.edit.windowID;
        case SDL_MOUSEMOTION: return event.motion.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return event.button.windowID;
        case SDL_MOUSEWHEEL: return event.wheel.windowID;
        default: return 0;
    }
}

bool isUserInput(const SDL_Event& event) {
    // Of the window events only a close request counts as input, so windows under a box go on
    // repainting.
    if (event.type == SDL_WINDOWEVENT) return event.window.event == SDL_WINDOWEVENT_CLOSE;
    return event.type != SDL_WINDOWEVENT;
}

}  // namespace

void registerTarget(EventTarget* target) { targets().push_back(target); }

void unregisterTarget(EventTarget* target) { std::erase(targets(), target); }

void dispatchEvent(const SDL_Event& event) {
    Uint32 id = windowIdOf(event);
    if (id == 0) return;
    auto& all = targets();
    auto found = std::find_if(all.begin(), all.end(), [id](EventTarget* t) {
        return t->sdlWindow() && SDL_GetWindowID(t->sdlWindow()) == id;
    });
    if (found == all.end()) return;
    EventTarget* target = *found;
    if (!modals().empty() && target != modals().back()) {
        if (isUserInput(event)) return;
        // A window under an open box that comes to the front hands the keyboard on to the topmost
        // box, the one that answers keys.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            SDL_Window* top = modals().back()->sdlWindow();
            SDL_RaiseWindow(top);
            detail::setInputFocus(top);
        }
    }
    target->handleEvent(event);
}

namespace {
void tellEveryTarget(void (EventTarget::*told)()) {
    // The copy keeps the loop valid if the list changes; a target registered meanwhile is not
    // told.
    std::vector<EventTarget*> all = targets();  // a target may go away meanwhile
    for (EventTarget* target : all)
        if (std::find(targets().begin(), targets().end(), target) != targets().end()) (target->*told)();
}
}  // namespace

void tellScreenChanged() { tellEveryTarget(&EventTarget::screenChanged); }

void tellWindowManagerChanged() { tellEveryTarget(&EventTarget::windowManagerChanged); }

SDL_Window* anyTargetWindow() {
    for (EventTarget* target : targets())
        if (target->sdlWindow()) return target->sdlWindow();
    return nullptr;
}

// The launch's clock stops while a box is open: that time is the player's.
void pushModal(EventTarget* box) {
    modals().push_back(box);
    pauseLaunch();
}

void popModal(EventTarget* box) {
    // Erases the box wherever it stands in the stack, and resumes only if it was there, so a
    // second pop of the same box leaves the clock alone.
    if (std::erase(modals(), box) > 0) resumeLaunch();
}

int modalCount() { return static_cast<int>(modals().size()); }

EventTarget* topModal() { return modals().empty() ? nullptr : modals().back(); }

}  // namespace platform::detail
