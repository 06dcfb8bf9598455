#include "platform/forms/form.h"

#include <algorithm>

#include "platform/devices/key_map.h"
#include "platform/forms/application.h"
#include "platform/forms/errors.h"
#include "platform/forms/event_targets.h"
#include "platform/forms/guarded_call.h"
#include "platform/opengl/frame_economy_events.h"
#include "platform/opengl/gl_visual.h"
#include "platform/opengl/opengl_probe.h"
#include "platform/window_system/window_system.h"

namespace platform {

struct TForm::Impl : detail::EventTarget {
    explicit Impl(TForm& owner) : form(owner) {}

    SDL_Window* sdlWindow() const override { return window; }

    void handleEvent(const SDL_Event& event) override {
        if (event.type == SDL_WINDOWEVENT) {
            detail::noteWindowEvent(window, event.window);  // the frame economy's bookkeeping
            keepTheFrameFitted(event.window);
        }
        if (form.loaded_) callHandlers(event);
    }

    // While the window takes the screen itself, each time it is shown, moved or resized.
    void keepTheFrameFitted(const SDL_WindowEvent& event) {
        if (fillsTheScreen && (event.event == SDL_WINDOWEVENT_SHOWN || event.event == SDL_WINDOWEVENT_MOVED ||
                               event.event == SDL_WINDOWEVENT_SIZE_CHANGED))
            fitTheFrame();
    }

    // A window manager that comes puts the window that took the screen itself into a frame where it
    // stands, which then reaches beyond the screen; one that goes leaves it as large as its frame
    // made it. The window is maximised again: by a window manager that maximises windows, or else by
    // taking the screen's usable area itself, with the frame of one that announces nothing (twm)
    // fitted into it.
    void windowManagerChanged() override {
        if (!tookTheScreen) return;
        if (detail::windowManagerRunning(window)) {
            tookTheScreen = fillsTheScreen = false;
            detail::askToMaximise(window);
            return;
        }
        SDL_SetWindowPosition(window, area.x, area.y);
        SDL_SetWindowSize(window, area.w, area.h);
        askedX = area.x;
        askedY = area.y;
        fillsTheScreen = true;
        fitsLeft = 3;
        // A window manager that has only begun to take the window may not have framed it yet: the
        // frame is fitted once it is there, as the window is moved into it.
        SDL_Rect outer;
        detail::FrameExtents frame;
        if (detail::measureFrame(window, outer, frame)) fitTheFrame();
    }

    // The form's handlers for its window's events and keys.
    void callHandlers(const SDL_Event& event) {
        if (event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    if (form.OnResize) detail::callGuarded([&] { form.OnResize(&form); });
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    if (form.OnPaint) detail::callGuarded([&] { form.OnPaint(&form); });
                    break;
                case SDL_WINDOWEVENT_CLOSE: form.Close(); break;
                default: break;
            }
        } else if (event.type == SDL_KEYDOWN && form.OnKeyDown) {
            std::uint16_t key = detail::virtualKeyOf(event.key.keysym);
            TShiftState shift = 0;
            if (event.key.keysym.mod & KMOD_SHIFT) shift |= ssShift;
            if (event.key.keysym.mod & KMOD_ALT) shift |= ssAlt;
            if (event.key.keysym.mod & KMOD_CTRL) shift |= ssCtrl;
            if (key != 0) detail::callGuarded([&] { form.OnKeyDown(&form, key, shift); });
        }
    }

    // Where no window manager maximises the window, it takes the screen's usable area itself; a window
    // manager that frames it without saying so (twm) would make it a frame taller and wider than the
    // screen. Once it is shown in its frame, the client is made smaller by the frame and the position
    // asked for is moved by as far as the frame's corner landed from the area's; window managers
    // differ in where they put a frame for a position, so this is done again (a few times at most)
    // until the frame fills the area.
    void fitTheFrame() {
        SDL_Rect outer;
        detail::FrameExtents frame;
        if (!detail::measureFrame(window, outer, frame) || SDL_RectEquals(&outer, &area) || fitsLeft-- == 0) {
            fillsTheScreen = false;  // no frame, it fits, or it will not
            return;
        }
        askedX += area.x - outer.x;
        askedY += area.y - outer.y;
        SDL_SetWindowSize(window, std::max(1, area.w - frame.left - frame.right),
                          std::max(1, area.h - frame.top - frame.bottom));
        SDL_SetWindowPosition(window, askedX, askedY);
    }

    TForm& form;
    SDL_Window* window = nullptr;
    bool tookTheScreen = false;   // maximised by the program itself, not by a window manager
    bool fillsTheScreen = false;  // so, and its frame not yet fitted to the screen
    SDL_Rect area{};              // the part of the screen it fills then
    int askedX = 0, askedY = 0;   // the position last asked for
    int fitsLeft = 3;
};

TForm::TForm(const TFormSettings& settings) : impl_(std::make_unique<Impl>(*this)) {
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;

    detail::requestOfferedPixelFormat();

    int w = std::max(1, settings.Width), h = std::max(1, settings.Height);
    const std::string& refusal = detail::openGLRefusal();
    if (refusal.empty())
        impl_->window = SDL_CreateWindow(settings.Caption.c_str(), settings.Left, settings.Top, w, h,
                                         flags | SDL_WINDOW_OPENGL);
    if (!impl_->window) {  // no OpenGL here: the window still opens, without a picture
        detail::reportOpenGLUnavailable(refusal.empty() ? SDL_GetError() : refusal.c_str());
        impl_->window = SDL_CreateWindow(settings.Caption.c_str(), settings.Left, settings.Top, w, h, flags);
    }
    if (!impl_->window) throw Exception(std::string("Cannot create window: ") + SDL_GetError());
    detail::judgeWindowSystemErrorsFirst(impl_->window);

    // The stored size includes the frame; the window system sizes the client area. The frame is
    // asked for while the window is still in its restored state, which is the state those bounds
    // are for; only then is it maximised or minimised.
    detail::FrameExtents frame = detail::requestFrameExtents(impl_->window);
    SDL_SetWindowSize(impl_->window, std::max(1, w - frame.left - frame.right),
                      std::max(1, h - frame.top - frame.bottom));
    if (settings.WindowState == TWindowState::wsMaximized) {
        SDL_Rect& area = impl_->area;
        if (detail::windowManagerRunning(impl_->window))
            SDL_MaximizeWindow(impl_->window);
        else if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(impl_->window)), &area) == 0) {
            // Nobody would maximise it: it takes the whole screen itself, as maximised it would.
            SDL_SetWindowPosition(impl_->window, area.x, area.y);
            SDL_SetWindowSize(impl_->window, area.w, area.h);
            impl_->tookTheScreen = impl_->fillsTheScreen = true;
            impl_->askedX = area.x;
            impl_->askedY = area.y;
        }
    }
    if (settings.WindowState == TWindowState::wsMinimized) SDL_MinimizeWindow(impl_->window);
    // What erasing a part of the client area paints, until the next frame is swapped in.
    TColor c = settings.Color;  // 0x00BBGGRR
    detail::setBackgroundColour(impl_->window, (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
    detail::registerTarget(impl_.get());
}

TForm::~TForm() {
    if (Application.MainForm == this) Application.MainForm = nullptr;
    detail::unregisterTarget(impl_.get());
    detail::forgetWindow(impl_->window);
    SDL_DestroyWindow(impl_->window);
}

void TForm::AfterConstruction() {
    loaded_ = true;
    Loaded();
    for (TComponent* component : components_) component->Loaded();
    if (OnCreate) detail::callGuarded([&] { OnCreate(this); });
}

void TForm::Show() { detail::showWindow(impl_->window); }

void TForm::Close() {
    if (Application.MainForm == this)
        Application.Terminate();
    else
        SDL_HideWindow(impl_->window);
}

namespace {
// The window's size with or without the frame the window manager put round it.
struct Size {
    int width, height;
};

Size clientSize(SDL_Window* window) {
    Size s{};
    SDL_GetWindowSize(window, &s.width, &s.height);
    return s;
}

Size outerSize(SDL_Window* window) {
    Size s = clientSize(window);
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0) {
        s.width += left + right;
        s.height += top + bottom;
    }
    return s;
}
}  // namespace

int TForm::Width() const { return outerSize(impl_->window).width; }

int TForm::Height() const { return outerSize(impl_->window).height; }

int TForm::ClientWidth() const { return clientSize(impl_->window).width; }

int TForm::ClientHeight() const { return clientSize(impl_->window).height; }

bool TForm::Visible() const { return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_SHOWN) != 0; }

DeviceContext TForm::GetDC() const { return DeviceContext(impl_->window); }

void TForm::SetClientSize(int width, int height) { SDL_SetWindowSize(impl_->window, width, height); }

void* TForm::nativeWindow() const { return impl_->window; }

void TForm::SetIcon(const std::vector<std::uint32_t>& pixels, int width, int height) {
    if (pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels.data()), width, height,
                                                           32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    SDL_SetWindowIcon(impl_->window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace platform
