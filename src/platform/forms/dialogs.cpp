#include "platform/forms/dialogs.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/dialog_font.h"
#include "platform/forms/event_targets.h"
#include "platform/forms/form.h"
#include "platform/window_system/window_canvas.h"
#include "platform/window_system/window_system.h"

namespace platform {

namespace {

enum class Icon { none, stop };

// The box's measures at 96 dpi, in pixels; a desktop that asks for more scales them all.
constexpr int kMargin = 14, kGap = 14, kIconSize = 32, kButtonW = 88, kButtonH = 26, kMinWidth = 200,
              kButtonBorderWidth = 2, kLineHeightWithoutFont = 16;
constexpr Uint32 kFace = 0xF0F0F0, kButtonFace = 0xE1E1E1, kButtonBorder = 0x0078D7;

int scaled(int pixels, double scale) { return std::max(1, static_cast<int>(std::lround(pixels * scale))); }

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

// A red disc with a white cross, drawn pixel by pixel with soft edges, `size` pixels across.
void drawStopIcon(SDL_Surface* surface, int left, int top, int size) {
    const double unit = size / static_cast<double>(kIconSize);  // the drawing is made for 32 pixels
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double dx = x + 0.5 - size / 2.0, dy = y + 0.5 - size / 2.0;
            double disc = std::clamp(15.0 * unit - std::hypot(dx, dy), 0.0, 1.0);
            if (disc <= 0) continue;
            double cross = 0;
            if (std::max(std::abs(dx), std::abs(dy)) < 8.0 * unit)
                cross = std::clamp(2.2 * unit - std::min(std::abs(dx - dy), std::abs(dx + dy)) / std::sqrt(2.0), 0.0,
                                   1.0);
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

void drawText(SDL_Surface* surface, TTF_Font* font, const std::string& text, int x, int y) {
    if (!font || text.empty()) return;
    if (SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{0, 0, 0, 255})) {
        SDL_Rect at{x, y, rendered->w, rendered->h};
        SDL_BlitSurface(rendered, nullptr, surface, &at);
        SDL_FreeSurface(rendered);
    }
}

int textWidth(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    if (font && !text.empty()) TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return w;
}

// Where everything of a box goes, in pixels, at a scale (1: 96 dpi).
struct Layout {
    TTF_Font* font = nullptr;
    int width = 0, height = 0;
    int margin = 0, iconSize = 0, lineHeight = 0;
    int textLeft = 0, textTop = 0;
    SDL_Rect button{};
    int buttonBorder = 0;

    // The box sized to its content: the text beside the icon, if any, and the button centred below.
    static Layout of(const std::vector<std::string>& lines, Icon icon, double scale) {
        Layout l;
        l.font = detail::dialogFont(scaled(detail::kDialogFontPixels, scale));
        l.margin = scaled(kMargin, scale);
        l.iconSize = scaled(kIconSize, scale);
        l.lineHeight = l.font ? TTF_FontLineSkip(l.font) : scaled(kLineHeightWithoutFont, scale);
        l.buttonBorder = scaled(kButtonBorderWidth, scale);
        const int gap = scaled(kGap, scale), buttonW = scaled(kButtonW, scale), buttonH = scaled(kButtonH, scale);
        int textW = 0;
        for (const std::string& line : lines) textW = std::max(textW, textWidth(l.font, line));
        int textH = static_cast<int>(lines.size()) * l.lineHeight;
        int iconW = icon == Icon::stop ? l.iconSize + gap : 0;
        int contentH = std::max(textH, icon == Icon::stop ? l.iconSize : 0);
        l.width = std::max({scaled(kMinWidth, scale), 2 * l.margin + iconW + textW, 2 * l.margin + buttonW});
        l.height = l.margin + contentH + gap + buttonH + l.margin;
        l.textLeft = l.margin + iconW;
        l.textTop = l.margin + (contentH - textH) / 2;
        l.button = SDL_Rect{(l.width - buttonW) / 2, l.margin + contentH + gap, buttonW, buttonH};
        return l;
    }

    // The same in a picture of another size (the window system's pixels for the window differ from
    // those asked for by a pixel's rounding, or its scale changed): the button keeps to the bottom.
    void fitTo(int w, int h) {
        button.x = (w - button.w) / 2;
        button.y += h - height;
        width = w;
        height = h;
    }
};

class MessageDialog : public detail::EventTarget {
public:
    MessageDialog(const std::string& text, const std::string& caption, Icon icon, bool owned)
        : info_{caption, text, icon == Icon::stop, owned}, lines_(splitLines(text)), icon_(icon) {
        // Without the window system (a program that never started it) a box cannot be shown, and
        // creating its window would start an invisible stand-in that nobody could ever dismiss.
        if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
        layout_ = Layout::of(lines_, icon_, 1.0);

        TForm* owner = owned ? Application.MainForm : nullptr;
        SDL_Window* ownerWindow =
            owner && owner->Visible() ? static_cast<SDL_Window*>(owner->nativeWindow()) : nullptr;
        // Not resizable: a window made without SDL_WINDOW_RESIZABLE has its size hints pinned (minimum
        // = maximum), so that window managers offer no resizing or maximising. Drawn in software
        // (WindowCanvas), never with OpenGL, whether the game has it or not.
        window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, layout_.width,
                                   layout_.height, SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) return;
        scaleToTheDesktop();
        canvas_ = std::make_unique<detail::WindowCanvas>(window_);
        info_.windowId = SDL_GetWindowID(window_);
        detail::markAsDialog(window_);
        detail::watchScreenChanges(window_);
        frame_ = detail::requestFrameExtents(window_);
        frameAnnounced_ = frame_.left || frame_.right || frame_.top || frame_.bottom;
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
        canvas_.reset();
        SDL_DestroyWindow(window_);
    }

    // Shows the box and runs the message loop until it is dismissed or the application ends.
    void run() {
        if (!window_) return;
        noteKeysHeldAtOpening();
        detail::showWindow(window_);
        detail::markShownDialog(window_, owner_);
        // A window manager that announces no frames (twm) has framed it now, where it was asked to be
        // put: it is centred again by the frame it has.
        SDL_Rect framed;
        detail::FrameExtents extents;
        if (!frameAnnounced_ && detail::measureFrame(window_, framed, extents)) centreOnTheGamesMonitor();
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
                // A new size in pixels comes with a new scale (a Wayland window moved to an output of
                // another scale).
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
                    event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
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
    // The desktop's scale: the box made again at it, with the window's size in the window system's
    // units, where they are not its pixels (Wayland). At 96 dpi it stays as made.
    void scaleToTheDesktop() {
        desktopScale_ = detail::desktopScale(window_);
        const double units = pixelsPerUnit();
        const double scale = desktopScale_ * units;
        if (scale == 1.0) return;
        layout_ = Layout::of(lines_, icon_, scale);
        SDL_SetWindowSize(window_, static_cast<int>(std::ceil(layout_.width / units)),
                          static_cast<int>(std::ceil(layout_.height / units)));
    }

    // The window's pixels a unit of its size (and of its events' positions): above 1 where the
    // compositor scales its output (Wayland).
    double pixelsPerUnit() const {
        int width = 0, height = 0, pixelsW = 0, pixelsH = 0;
        SDL_GetWindowSize(window_, &width, &height);
        SDL_GetWindowSizeInPixels(window_, &pixelsW, &pixelsH);
        return width > 0 && pixelsW > 0 ? static_cast<double>(pixelsW) / width : 1.0;
    }

    // Every box, stacked ones too, is centred with its frame on the monitor that shows the main
    // window, where the player looks (or, before there is one, where the box was made): the frame's
    // corner is where the window asks to be put, so the frame that the window manager will give the
    // dialog (none without one) is taken off before it is shown. A window manager that announces no
    // frames has its frame measured once the box is shown, and moved by what it lacks of the centre:
    // where such a window manager puts a frame for a position asked is not told, and twm puts it
    // elsewhere for a window it has mapped than for one it maps, so this is done again (a few times
    // at most) until the frame is centred. A box larger than the monitor keeps its top-left corner on
    // it.
    void centreOnTheGamesMonitor() {
        SDL_Window* main =
            Application.MainForm ? static_cast<SDL_Window*>(Application.MainForm->nativeWindow()) : nullptr;
        SDL_Rect monitor;
        if (!detail::monitorOf(main ? main : window_, monitor)) return;
        const bool shown = SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN;
        SDL_Rect outer{};
        detail::FrameExtents measured;
        const bool measuring = shown && !frameAnnounced_ && detail::measureFrame(window_, outer, measured);
        if (!frameAnnounced_) frame_ = measuring ? measured : detail::FrameExtents{};
        int width = 0, height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        int outerW = width + frame_.left + frame_.right, outerH = height + frame_.top + frame_.bottom;
        int x = monitor.x + std::max(0, (monitor.w - outerW) / 2);
        int y = monitor.y + std::max(0, (monitor.h - outerH) / 2);
        if (measuring) {
            for (int tries = 3; tries > 0 && (x != outer.x || y != outer.y); --tries) {
                asked_.x += x - outer.x;
                asked_.y += y - outer.y;
                SDL_SetWindowPosition(window_, asked_.x, asked_.y);
                if (!frameMovedFrom(outer)) return;  // it keeps the frame where it is
            }
            return;
        }
        // Once the box is shown in its frame, SDL places the client area, not the frame.
        if (shown) {
            x += frame_.left;
            y += frame_.top;
        }
        asked_ = SDL_Point{x, y};
        SDL_SetWindowPosition(window_, x, y);
    }

    // Waits a while for the window manager, which moves the frame in its own time, to move it from
    // `outer`, then measures it there; false when it did not move.
    bool frameMovedFrom(SDL_Rect& outer) const {
        const SDL_Rect before = outer;
        detail::FrameExtents extents;
        for (int waits = 0; waits < 50; ++waits) {
            if (!detail::measureFrame(window_, outer, extents)) return false;
            if (outer.x != before.x || outer.y != before.y) return true;
            SDL_Delay(10);
        }
        return false;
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

    // A point of the window (in the units of its events) on the button.
    bool onButton(int x, int y) const {
        const double pixels = pixelsPerUnit();
        SDL_Point p{static_cast<int>(x * pixels), static_cast<int>(y * pixels)};
        return SDL_PointInRect(&p, &layout_.button);
    }

    void paint() {
        SDL_Surface* surface = canvas_ ? canvas_->begin() : nullptr;
        if (!surface) return;
        if (surface->w != layout_.width || surface->h != layout_.height) {
            layout_ = Layout::of(lines_, icon_, desktopScale_ * pixelsPerUnit());
            layout_.fitTo(surface->w, surface->h);
        }
        const Layout& l = layout_;
        fill(surface, SDL_Rect{0, 0, surface->w, surface->h}, kFace);
        if (icon_ == Icon::stop) drawStopIcon(surface, l.margin, l.margin, l.iconSize);
        int y = l.textTop;
        for (const std::string& line : lines_) {
            drawText(surface, l.font, line, l.textLeft, y);
            y += l.lineHeight;
        }
        const SDL_Rect& b = l.button;
        const int border = l.buttonBorder;
        fill(surface, b, kButtonBorder);
        fill(surface, SDL_Rect{b.x + border, b.y + border, b.w - 2 * border, b.h - 2 * border}, kButtonFace);
        drawText(surface, l.font, "OK", b.x + (b.w - textWidth(l.font, "OK")) / 2, b.y + (b.h - l.lineHeight) / 2);
        canvas_->show();
    }

    MessageBoxInfo info_;
    std::vector<std::string> lines_;
    Icon icon_;
    Layout layout_;
    double desktopScale_ = 1.0;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<detail::WindowCanvas> canvas_;
    detail::FrameExtents frame_;
    bool frameAnnounced_ = false;  // by the window manager, before the box was shown
    SDL_Point asked_{};            // the position last asked for
    SDL_Window* owner_ = nullptr;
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
