#pragma once
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "platform/forms/object.h"

// The application object: its title, its main window and the message loop that every modal box
// also runs, delivering the frame timer's ticks wherever the program is waiting.
namespace platform {

class TForm;
class TTimer;

class TApplication {
public:
    std::string Title;
    TForm* MainForm = nullptr;

    // Starts the window system and input devices and takes the title from the executable's name.
    void Initialize();

    // Builds a form, with `reference` assigned before its construction begins, then tells its
    // components that its settings are loaded and raises its create event. The first form made
    // becomes the main window.
    template <class T>
    void CreateForm(T*& reference) {
        void* memory = ::operator new(sizeof(T));
        reference = static_cast<T*>(memory);
        try {
            new (memory) T();
        } catch (...) {
            ::operator delete(memory);
            reference = nullptr;
            throw;
        }
        formBuilt(reference);
    }

    // Shows the main window and runs the message loop until Terminate, then destroys the main window.
    void Run();
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }

    // One turn of the message loop: waits for an event or the next timer deadline, whichever comes
    // first, dispatches what arrived and runs the ticks that are due.
    void HandleMessage();

    // Used by the platform's own parts.
    void addTimer(TTimer* timer);
    void removeTimer(TTimer* timer);

private:
    void formBuilt(TForm* form);
    void deliverDueTimers();

    bool terminated_ = false;
    std::vector<TTimer*> timers_;
};

extern TApplication Application;

}  // namespace platform
