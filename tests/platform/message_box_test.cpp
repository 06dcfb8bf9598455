// Message boxes in a real window system: how they are dismissed, what they show, and that the
// frame timer keeps ticking underneath them.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <ostream>
// After gtest: Xlib's macros (None, Bool) would break its headers.
#include <GL/glx.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/timer.h"
#include "platform/opengl/offscreen_gl.h"
#include "platform/process/exceptions.h"

namespace {

class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { platform::Application.Initialize(); }
};
// Registered during static initialization, so the application is initialized before the first test
// runs. googletest owns the object and deletes it.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

// Only queues the event; it takes effect when a message loop later reads the queue. The window id
// decides whether the box or the form under it is addressed.
void pushKey(unsigned window, SDL_Keycode key, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = window;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
}

void pushClick(unsigned window, int x, int y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void pushClose(unsigned window) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
}

// The centre of the OK button: the lower middle of the box.
void buttonCentre(unsigned window, int& x, int& y) {
    // A box of 300 by 120 gives (150, 93). The height is counted up from the bottom edge, so this
    // has to follow any change in where the box draws its button.
    int w, h;
    SDL_GetWindowSize(SDL_GetWindowFromID(window), &w, &h);
    x = w / 2;
    y = h - 14 - 13;
}

// A timer that ends a box that the test failed to close, so a broken test fails instead of hanging.
struct Failsafe {
    // The handler captures `this`, so a Failsafe must stay where it was built.
    explicit Failsafe(int ticks) {
        timer.SetInterval(10);
        timer.SetOnTimer([this, ticks](platform::TObject*) {
            // The count is tested first, so no box is touched before the limit. `fired` is set
            // only when a dismissal succeeds, which tells a box closed here from one closed by the
            // test's own events.
            if (++count >= ticks && platform::DismissTopMessageBox()) fired = true;
        });
    }
    platform::TTimer timer;
    int count = 0;
    bool fired = false;
};

// The hook is one setting for the whole program. Clearing it on destruction keeps a lambda that
// refers to a test's locals from outliving them. It is cleared, not restored, so two guards must
// not overlap.
struct HookGuard {
    explicit HookGuard(std::function<void(const platform::MessageBoxInfo&)> hook) {
        platform::SetMessageBoxOpenedHook(std::move(hook));
    }
    ~HookGuard() { platform::SetMessageBoxOpenedHook(nullptr); }
};

// `act` runs from the opened hook with the id of the box's window and queues the events to try;
// `dismisses` says whether they should close the box.
struct Dismissal {
    const char* name;
    std::function<void(unsigned window)> act;
    bool dismisses;
};
// googletest finds this by argument-dependent lookup and prints the name in failures instead of
// the raw bytes.
void PrintTo(const Dismissal& d, std::ostream* out) { *out << d.name; }


class MessageBoxDismissal : public ::testing::TestWithParam<Dismissal> {};

// ShowMessage returns only once the box is closed, so the hook has to queue the input and the
// failsafe has to tick from inside that call. For RepeatedEnter nothing closes the box until tick
// 50, so `fired` is true, the opposite of `dismisses`.
TEST_P(MessageBoxDismissal, OnlyTheOkButtonsWaysCloseTheBox) {
    HookGuard hook([](const platform::MessageBoxInfo& box) { GetParam().act(box.windowId); });
    Failsafe failsafe(50);
    platform::ShowMessage("Right teapot win");
    EXPECT_EQ(failsafe.fired, !GetParam().dismisses);
    EXPECT_EQ(platform::OpenMessageBoxes(), 0);
}

// Each name becomes part of a test's name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, MessageBoxDismissal,
    ::testing::Values(
        Dismissal{"Enter", [](unsigned w) { pushKey(w, SDLK_RETURN, true); }, true},
        Dismissal{"KeypadEnter", [](unsigned w) { pushKey(w, SDLK_KP_ENTER, true); }, true},
        Dismissal{"Escape", [](unsigned w) { pushKey(w, SDLK_ESCAPE, true); }, true},
        Dismissal{"SpacePressedAndReleased",
                  [](unsigned w) {
                      pushKey(w, SDLK_SPACE, true);
                      pushKey(w, SDLK_SPACE, false);
                  },
                  true},
        Dismissal{"CloseBox", [](unsigned w) { pushClose(w); }, true},
        Dismissal{"ClickOnOk",
                  [](unsigned w) {
                      int x, y;
                      buttonCentre(w, x, y);
                      pushClick(w, x, y, true);
                      pushClick(w, x, y, false);
                  },
                  true},
        // A key held since before the box opened reaches it only as repeats, and a release alone
        // is no press: the fire key a player is holding when the message appears does nothing.
        Dismissal{"RepeatedEnter", [](unsigned w) { pushKey(w, SDLK_RETURN, true, true); }, false},
        Dismissal{"SpaceReleasedOnly", [](unsigned w) { pushKey(w, SDLK_SPACE, false); }, false},
        Dismissal{"OtherKey", [](unsigned w) { pushKey(w, SDLK_a, true); }, false},
        Dismissal{"ClickOutsideOk",
                  [](unsigned w) {
                      pushClick(w, 3, 3, true);
                      pushClick(w, 3, 3, false);
                  },
                  false}),
    [](const ::testing::TestParamInfo<Dismissal>& info) { return info.param.name; });

TEST(MessageBoxes, ShowTheirCaptionIconAndOwner) {
    std::vector<platform::MessageBoxInfo> seen;
    HookGuard hook([&](const platform::MessageBoxInfo& box) {
        seen.push_back(box);
        // Dismissing from within the hook lets each Show call return before the next box opens, so
        // the three are recorded in call order.
        platform::DismissTopMessageBox();
    });
    platform::ShowMessage("Left teapot win");
    platform::ShowErrorBox("File not found.");
    platform::ShowPlainMessageBox("Invalid Bitmap", "Error");
    ASSERT_EQ(seen.size(), 3u);
    // Pins the title itself, so that the caption checks below can't pass on two empty strings.
    EXPECT_EQ(platform::Application.Title, "platform_window_tests");
    EXPECT_EQ(seen[0].caption, platform::Application.Title);
    EXPECT_EQ(seen[0].text, "Left teapot win");
    EXPECT_FALSE(seen[0].stopIcon);
    EXPECT_TRUE(seen[0].owned);
    EXPECT_EQ(seen[1].caption, platform::Application.Title);
    EXPECT_TRUE(seen[1].stopIcon);
    EXPECT_EQ(seen[2].caption, "Error");
    EXPECT_FALSE(seen[2].stopIcon);
    EXPECT_FALSE(seen[2].owned);
    for (const auto& box : seen) {
        SDL_Window* window = SDL_GetWindowFromID(box.windowId);
        EXPECT_EQ(window, nullptr) << "the box's window is destroyed once it is dismissed";
    }
}

TEST(MessageBoxes, TicksKeepComingWhileABoxIsOpenAndCanOpenAnotherOnTop) {
    int ticks = 0, deepest = 0;
    bool nestedOpened = false;
    platform::TTimer timer;
    timer.SetInterval(1);
    // Tick 5 opens the second box and its handler stays inside ShowMessage while ticks 6 to 15
    // arrive nested in it. Tick 15 closes the upper box, letting tick 5 return, and tick 30 closes
    // the first. The exact count of 30 also shows that no tick runs between that dismissal and
    // ShowMessage's return.
    timer.SetOnTimer([&](platform::TObject*) {
        ++ticks;
        // Sampled before this tick opens anything, so the depth of 2 is first seen at tick 6.
        deepest = std::max(deepest, platform::OpenMessageBoxes());
        if (ticks == 5 && !nestedOpened) {
            nestedOpened = true;
            platform::ShowMessage("Left teapot win");  // a tick nested under the first box
        } else if (ticks == 15 || ticks == 30) {
            platform::DismissTopMessageBox();
        }
    });
    platform::ShowMessage("Right teapot win");
    EXPECT_EQ(ticks, 30);
    EXPECT_EQ(deepest, 2);
    EXPECT_EQ(platform::OpenMessageBoxes(), 0);
}

TEST(MessageBoxes, AnErrorLeavingATickIsShownAndTheTimerStaysArmed) {
    std::vector<platform::MessageBoxInfo> boxes;
    int ticks = 0;
    platform::TTimer timer;
    timer.SetInterval(1);
    // Tick 1's error box is still open when tick 2 throws, so the two boxes stack. Ticks 10 and 11
    // close them, upper one first, and the loop below ends only if a twelfth tick still comes.
    timer.SetOnTimer([&](platform::TObject*) {
        ++ticks;
        if (ticks == 1) throw platform::EInOutError(2);
        if (ticks == 2) throw std::bad_alloc();
        if (ticks == 10) platform::DismissTopMessageBox();
        if (ticks == 11) platform::DismissTopMessageBox();
    });
    HookGuard hook([&](const platform::MessageBoxInfo& box) { boxes.push_back(box); });
    while (ticks < 12) platform::Application.HandleMessage();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "File not found.");
    EXPECT_TRUE(boxes[0].stopIcon);
    EXPECT_EQ(boxes[0].caption, platform::Application.Title);
    EXPECT_EQ(boxes[1].text, "Out of memory.");
}

TEST(MessageBoxes, TheMainWindowTakesNoKeysOrCloseRequestsMeanwhile) {
    platform::TFormSettings settings;
    settings.Caption = "main window under a box";
    settings.Width = 200;
    settings.Height = 150;
    platform::TForm form(settings);
    int keys = 0;
    form.OnKeyDown = [&](platform::TObject*, std::uint16_t&, platform::TShiftState) { ++keys; };
    form.AfterConstruction();
    platform::Application.MainForm = &form;
    form.Show();
    unsigned formId = SDL_GetWindowID(static_cast<SDL_Window*>(form.nativeWindow()));

    // The order matters: the form's Escape and close request are queued ahead of the Return that
    // closes the box, so they are read while it is still open.
    HookGuard hook([&](const platform::MessageBoxInfo& box) {
        pushKey(formId, SDLK_ESCAPE, true);
        pushClose(formId);
        pushKey(box.windowId, SDLK_RETURN, true);
    });
    platform::ShowMessage("Right teapot win");
    EXPECT_EQ(keys, 0);
    EXPECT_FALSE(platform::Application.Terminated());

    // The count must end at 1, from this key alone: the earlier Escape has to be dropped, not kept
    // and delivered after the box closes.
    pushKey(formId, SDLK_a, true);
    Failsafe wakeups(5);  // the loop waits for events or ticks; these ticks bound the wait
    while (wakeups.count < 5) platform::Application.HandleMessage();
    EXPECT_EQ(keys, 1) << "keys reach the window again once the box is gone";
    // The form is a local, so the global pointer must be cleared before it is destroyed.
    platform::Application.MainForm = nullptr;
}

TEST(MessageBoxes, LeaveTheCurrentGLContextAlone) {
    platform::OffscreenGL gl(64, 64);
    ASSERT_TRUE(gl.ok());
    GLXContext before = glXGetCurrentContext();
    // Without a current context to begin with, the final comparison would pass on two nulls and
    // prove nothing.
    ASSERT_NE(before, nullptr);
    HookGuard hook([](const platform::MessageBoxInfo& box) {
        pushKey(box.windowId, SDLK_RETURN, true);
    });
    platform::ShowErrorBox("File access denied.");
    EXPECT_EQ(glXGetCurrentContext(), before);
}

}  // namespace
