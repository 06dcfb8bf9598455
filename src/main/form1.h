#pragma once
#include <cstdint>

#include "input/dxinput.h"
#include "platform/forms/form.h"
#include "platform/forms/timer.h"
#include "platform/opengl/gl_context.h"

// The main window: two chase views of the duel side by side, driven by its frame timer.
class TForm1 : public platform::TForm {
public:
    TForm1();

    platform::TTimer Timer;
    TDXInput ip;

    void FormCreate(platform::TObject* Sender);
    void FormKeyDown(platform::TObject* Sender, std::uint16_t& Key, platform::TShiftState Shift);
    void FormPaint(platform::TObject* Sender);
    void FormResize(platform::TObject* Sender);
    void TimerTimer(platform::TObject* Sender);

    // Clears the window, draws both chase views and swaps them in, unless the window already shows
    // that very frame (the frame economy of platform/opengl/frame_economy.h); false when it leaves
    // the frame as it is.
    bool showViews();

    // Draws both teapots, flies and draws every ball in flight, and draws the floor, with the
    // current viewport and camera.
    void drawscene();
};

// The one main window, assigned before its construction begins.
extern TForm1* Form1;

// Asks the window of `dc` for a drawable, OpenGL-capable, double-buffered RGBA pixel format.
void setupPixelFormat(platform::DeviceContext dc);
