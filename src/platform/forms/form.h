#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/object.h"
#include "platform/forms/timer.h"
#include "platform/opengl/device_context.h"

// The form: a top-level window built from stored settings, with the handlers the form library calls.
namespace platform {

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

using TColor = std::uint32_t;  // 0x00BBGGRR
constexpr TColor clBlack = 0x000000;

using TShiftState = unsigned;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4;

using TKeyEvent = std::function<void(TObject* Sender, std::uint16_t& Key, TShiftState Shift)>;

struct TFormSettings {
    std::string Caption;
    TColor Color = clBlack;
    TWindowState WindowState = TWindowState::wsNormal;
    int Left = 0, Top = 0;       // screen position of the restored window's outer corner
    int Width = 0, Height = 0;   // outer size of the restored window, frame included
};

class TForm : public TComponent {
public:
    // Creates the window hidden, with the stored caption and restored bounds, already maximised when
    // the settings say so. Handlers are called only once the settings are loaded.
    explicit TForm(const TFormSettings& settings);
    ~TForm() override;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    TNotifyEvent OnCreate, OnPaint, OnResize;
    TKeyEvent OnKeyDown;

    // Outer size (frame included) and client size, in pixels.
    int Width() const;
    int Height() const;
    int ClientWidth() const;
    int ClientHeight() const;
    bool Visible() const;

    DeviceContext GetDC() const;

    // Resizes the client area, as a user dragging the frame would.
    void SetClientSize(int width, int height);

    // Closes the window; closing the main window ends the application.
    void Close();

    // The window's icon from 0xAARRGGBB pixels, rows top to bottom.
    void SetIcon(const std::vector<std::uint32_t>& pixels, int width, int height);

    // Components register in stored order; they are told "loaded" after the form itself.
    void InsertComponent(TComponent* component) { components_.push_back(component); }

    // Used by the application object.
    void AfterConstruction();
    void Show();
    // The window system's window (an SDL_Window), for the rest of the platform and the input
    // component, which reads its devices only while this window is in front.
    void* nativeWindow() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<TComponent*> components_;
    bool loaded_ = false;

};

}  // namespace platform
