#include "platform/forms/dialogs.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/dialog_font.h"
#include "platform/forms/event_targets.h"
#include "platform/forms/form.h"
#include "platform/opengl/kept_context.h"
#include "platform/window_system/window_system.h"

namespace platform {

namespace {

enum class Icon { none, stop };

constexpr int kMargin = 14, kGap = 14, kIconSize = 32, kButtonW = 88, kButtonH = 26, kMinWidth = 200;
constexpr Uint32 kFace = 0xF0F0F0, kButtonFace = 0xE1E1E1, kButtonBorder = 0x0078D7;

std::function<void(const MessageBoxInfo&)> openedHook;

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else if (c != '\r')
            lines.back() += c;
    }
    return lines;
}

// A red disc with a white cross, drawn pixel by pixel with soft edges.
void drawStopIcon(SDL_Surface* surface, int left, int top) {
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) {
            double dx = x + 0.5 - kIconSize / 2.0, dy = y + 0.5 - kIconSize / 2.0;
            double disc = std::clamp(15.0 - std::hypot(dx, dy), 0.0, 1.0);
            if (disc <= 0) continue;
            double cross = 0;
            if (std::max(std::abs(dx), std::abs(dy)) < 8.0)
                cross = std::clamp(2.2 - std::min(std::abs(dx - dy), std::abs(dx + dy)) / std::sqrt(2.0), 0.0, 1.0);
            auto mix = [&](double red, double white, double back) {
                double c = red * (1 - cross) + white * cross;
                return static_cast<Uint8>(std::lround(c * disc + back * (1 - disc)));
            };
            Uint32 pixel = SDL_MapRGB(surface->format, mix(0xD3, 0xFF, 0xF0), mix(0x2F, 0xFF, 0xF0),
                                      mix(0x2F, 0xFF, 0xF0));
            SDL_Rect dot{left + x, top + y, 1, 1};
            SDL_FillRect(surface, &dot, pixel);
        }
}

void fill(SDL_Surface* surface, const SDL_Rect& rect, Uint32 rgb) {
    SDL_FillRect(surface, &rect, SDL_MapRGB(surface->format, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
}

void drawText(SDL_Surface* surface, const std::string& text, int x, int y) {
    TTF_Font* font = detail::dialogFont();
    if (!font || text.empty()) return;
    if (SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{0, 0, 0, 255})) {
        SDL_Rect at{x, y, rendered->w, rendered->h};
        SDL_BlitSurface(rendered, nullptr, surface, &at);
        SDL_FreeSurface(rendered);
    }
}

int textWidth(const std::string& text) {
    TTF_Font* font = detail::dialogFont();
    int w = 0, h = 0;
    if (font && !text.empty()) TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return w;
}

int lineHeight() {
    TTF_Font* font = detail::dialogFont();
    return font ? TTF_FontLineSkip(font) : 16;
}

class MessageDialog : public detail::EventTarget {
public:
    MessageDialog(const std::string& text, const std::string& caption, Icon icon, bool owned)
        : info_{caption, text, icon == Icon::stop, owned}, lines_(splitLines(text)), icon_(icon) {
        // Without the window system (a program that never started it) a box cannot be shown, and
        // creating its window would start an invisible stand-in that nobody could ever dismiss.
        if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
        int textW = 0;
        for (const std::string& line : lines_) textW = std::max(textW, textWidth(line));
        int textH = static_cast<int>(lines_.size()) * lineHeight();
        int iconW = icon_ == Icon::stop ? kIconSize + kGap : 0;
        int contentH = std::max(textH, icon_ == Icon::stop ? kIconSize : 0);
        int width = std::max({kMinWidth, 2 * kMargin + iconW + textW, 2 * kMargin + kButtonW});
        int height = kMargin + contentH + kGap + kButtonH + kMargin;
        textLeft_ = kMargin + iconW;
        textTop_ = kMargin + (contentH - textH) / 2;
        button_ = SDL_Rect{(width - kButtonW) / 2, kMargin + contentH + kGap, kButtonW, kButtonH};

        TForm* owner = owned ? Application.MainForm : nullptr;
        SDL_Window* ownerWindow =
            owner && owner->Visible() ? static_cast<SDL_Window*>(owner->nativeWindow()) : nullptr;
        // Not resizable: a window made without SDL_WINDOW_RESIZABLE has its size hints pinned (minimum
        // = maximum), so that window managers offer no resizing or maximising.
        const Uint32 drawing = detail::showsWindowSurfaces() ? 0 : SDL_WINDOW_OPENGL;
        window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_HIDDEN | drawing);
        if (!window_) return;
        info_.windowId = SDL_GetWindowID(window_);
        detail::markAsDialog(window_);
        detail::watchScreenChanges(window_);
        frame_ = detail::requestFrameExtents(window_);
        centreOnTheGamesMonitor();
        // A box without an owner (or opened before the main window is shown) belongs to the
        // application as a whole.
        detail::setTransientFor(window_, ownerWindow);
        owner_ = ownerWindow;
        detail::registerTarget(this);
    }

    ~MessageDialog() override {
        if (!window_) return;
        detail::unregisterTarget(this);
        detail::KeptCurrentContext kept;
        SDL_DestroyWindow(window_);
    }

    // Shows the box and runs the message loop until it is dismissed or the application ends.
    void run() {
        if (!window_) return;
        noteKeysHeldAtOpening();
        detail::showWindow(window_);
        detail::markShownDialog(window_, owner_);
        SDL_RaiseWindow(window_);
        paint();
        detail::pushModal(this);
        if (openedHook) openedHook(info_);
        while (!done_ && !Application.Terminated()) Application.HandleMessage();
        detail::popModal(this);
        SDL_HideWindow(window_);
        // The focus goes back to the box below, or to the main window once the last box is gone,
        // as when a modal box's owner is enabled again. Without a window manager nobody else would
        // hand the keyboard on: the X input focus would stay on nothing.
        SDL_Window* next = nullptr;
        if (detail::EventTarget* below = detail::topModal())
            next = below->sdlWindow();
        else if (Application.MainForm && Application.MainForm->Visible())
            next = static_cast<SDL_Window*>(Application.MainForm->nativeWindow());
        if (next) {
            SDL_RaiseWindow(next);
            if (!detail::windowManagerRunning(next)) detail::setInputFocus(next);
        }
    }

    SDL_Window* sdlWindow() const override { return window_; }

    void dismiss() { done_ = true; }

    void handleEvent(const SDL_Event& event) override {
        switch (event.type) {
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) done_ = true;
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN)
                    paint();
                // Where the window system tells a window only of keys pressed while it has the keyboard
                // (Wayland), a key held as the box takes it is forgotten by SDL: its release goes
                // unreported, and any press from then on is a fresh one.
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    std::erase_if(heldAtOpening_, [&](SDL_Keycode key) { return !downNow(key); });
                break;
            case SDL_KEYDOWN:
                // Only a press made while the box is open counts: a key held since before it opened
                // does not dismiss it, neither by its repeats (which the window system may send as
                // fresh presses once the box has the keyboard) nor when it is let go.
                if (event.key.repeat || heldSinceOpening(event.key.keysym.sym)) break;
                switch (event.key.keysym.sym) {
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER:
                    case SDLK_ESCAPE: done_ = true; break;
                    case SDLK_SPACE: spaceArmed_ = true; break;
                    default: break;
                }
                break;
            case SDL_KEYUP:
                // A release that the window system reports between repeats leaves the key held.
                if (heldSinceOpening(event.key.keysym.sym) && !detail::keyDownNow(window_, event.key.keysym.sym))
                    std::erase(heldAtOpening_, event.key.keysym.sym);
                // Space presses the focused button; the click comes on release.
                if (event.key.keysym.sym == SDLK_SPACE && spaceArmed_) done_ = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT) mouseArmed_ = onButton(event.button.x, event.button.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && mouseArmed_ && onButton(event.button.x, event.button.y))
                    done_ = true;
                mouseArmed_ = false;
                break;
            default: break;
        }
    }

private:
    // Every box, stacked ones too, is centred with its frame on the monitor that shows the main
    // window, where the player looks (or, before there is one, where the box was made): the frame's
    // corner is where the window asks to be put, so the frame that the window manager will give the
    // dialog (none without one) is taken off before it is shown. A box larger than the monitor keeps
    // its top-left corner on it.
    void centreOnTheGamesMonitor() {
        SDL_Window* main =
            Application.MainForm ? static_cast<SDL_Window*>(Application.MainForm->nativeWindow()) : nullptr;
        SDL_Rect monitor;
        if (!detail::monitorOf(main ? main : window_, monitor)) return;
        int width = 0, height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        int outerW = width + frame_.left + frame_.right, outerH = height + frame_.top + frame_.bottom;
        int x = monitor.x + std::max(0, (monitor.w - outerW) / 2);
        int y = monitor.y + std::max(0, (monitor.h - outerH) / 2);
        // Once the box is shown in its frame, SDL places the client area, not the frame.
        if (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) {
            x += frame_.left;
            y += frame_.top;
        }
        SDL_SetWindowPosition(window_, x, y);
    }

    // A monitor that changed its mode or place could leave the box off the screen, with the keys.
    void screenChanged() override { centreOnTheGamesMonitor(); }

    static constexpr SDL_Keycode kActionKeys[] = {SDLK_RETURN, SDLK_KP_ENTER, SDLK_ESCAPE, SDLK_SPACE};

    // The keys that act on the box and are down as it opens: those SDL saw pressed in the game's
    // windows and those held while another program had the keyboard.
    void noteKeysHeldAtOpening() {
        const Uint8* state = SDL_GetKeyboardState(nullptr);
        for (SDL_Keycode key : kActionKeys)
            if (state[SDL_GetScancodeFromKey(key)] || detail::keyDownNow(window_, key)) heldAtOpening_.push_back(key);
    }

    // Whether SDL has the key down in the game's windows or the window system has it down anywhere.
    bool downNow(SDL_Keycode key) const {
        return SDL_GetKeyboardState(nullptr)[SDL_GetScancodeFromKey(key)] || detail::keyDownNow(window_, key);
    }

    bool heldSinceOpening(SDL_Keycode key) const {
        return std::find(heldAtOpening_.begin(), heldAtOpening_.end(), key) != heldAtOpening_.end();
    }

    bool onButton(int x, int y) const {
        SDL_Point p{x, y};
        return SDL_PointInRect(&p, &button_);
    }

    void paint() {
        detail::KeptCurrentContext kept;
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!surface) return;
        fill(surface, SDL_Rect{0, 0, surface->w, surface->h}, kFace);
        if (icon_ == Icon::stop) drawStopIcon(surface, kMargin, kMargin);
        int y = textTop_;
        for (const std::string& line : lines_) {
            drawText(surface, line, textLeft_, y);
            y += lineHeight();
        }
        fill(surface, button_, kButtonBorder);
        fill(surface, SDL_Rect{button_.x + 2, button_.y + 2, button_.w - 4, button_.h - 4}, kButtonFace);
        drawText(surface, "OK", button_.x + (button_.w - textWidth("OK")) / 2,
                 button_.y + (button_.h - lineHeight()) / 2);
        SDL_UpdateWindowSurface(window_);
    }

    MessageBoxInfo info_;
    std::vector<std::string> lines_;
    Icon icon_;
    SDL_Window* window_ = nullptr;
    detail::FrameExtents frame_;
    SDL_Window* owner_ = nullptr;
    SDL_Rect button_{};
    int textLeft_ = 0, textTop_ = 0;
    std::vector<SDL_Keycode> heldAtOpening_;
    bool done_ = false, spaceArmed_ = false, mouseArmed_ = false;
};

}  // namespace

void ShowMessage(const std::string& text) { MessageDialog(text, Application.Title, Icon::none, true).run(); }

void ShowErrorBox(const std::string& text) { MessageDialog(text, Application.Title, Icon::stop, true).run(); }

void ShowPlainMessageBox(const std::string& text, const std::string& caption) {
    MessageDialog(text, caption, Icon::none, false).run();
}

int OpenMessageBoxes() { return detail::modalCount(); }

void SetMessageBoxOpenedHook(std::function<void(const MessageBoxInfo&)> hook) { openedHook = std::move(hook); }

bool DismissTopMessageBox() {
    // Message boxes are the only modal windows.
    auto* top = static_cast<MessageDialog*>(detail::topModal());
    if (!top) return false;
    top->dismiss();
    return true;
}

}  // namespace platform
