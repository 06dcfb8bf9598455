/*
 * Builds the main window and brings up its OpenGL. The constructor passes the stored settings to
 * the base form and routes timer and window events to the methods here. FormCreate makes the
 * context and then loads the world; until that load completes, TimerTimer only clears and swaps.
 * FormPaint is empty because the timer's ticks do the drawing.
 */
#include "form1.h"

#include <GL/gl.h>

#include "app_icon.h"
#include "platform/devices/keys.h"
#include "platform/process/launch_steps.h"
#include "world.h"

TForm1* Form1 = nullptr;

namespace {

platform::TFormSettings storedSettings() {
    platform::TFormSettings s;
    s.Caption = "Quorrin V0.2b";
    s.Color = platform::clBlack;
    s.WindowState = platform::TWindowState::wsMaximized;
    s.Left = 193;
    s.Top = 116;
    s.Width = 451;
    s.Height = 316;
    return s;
}

}  // namespace

TForm1::TForm1() : platform::TForm(storedSettings()), ip(*this) {
    Timer.SetInterval(1);
    Timer.SetOnTimer([this](platform::TObject* sender) { TimerTimer(sender); });
    InsertComponent(&Timer);
    InsertComponent(&ip);

    OnCreate = [this](platform::TObject* sender) { FormCreate(sender); };
    OnKeyDown = [this](platform::TObject* sender, std::uint16_t& key, platform::TShiftState shift) {
        FormKeyDown(sender, key, shift);
    };
    OnPaint = [this](platform::TObject* sender) { FormPaint(sender); };
    OnResize = [this](platform::TObject* sender) { FormResize(sender); };

    // At 32, not above 48, drawAppIcon uses its small drawing. It returns a bare array of 32 x 32
    // = 1024 pixels, so SetIcon needs the same size.
    const int iconSize = 32;
    SetIcon(drawAppIcon(iconSize), iconSize, iconSize);
}

void setupPixelFormat(platform::DeviceContext dc) {
    platform::PixelFormatRequest pfd;
    pfd.flags = platform::PFD_DRAW_TO_WINDOW | platform::PFD_SUPPORT_OPENGL | platform::PFD_DOUBLEBUFFER;
    pfd.pixelType = platform::PFD_TYPE_RGBA;
    pfd.layerType = platform::PFD_MAIN_PLANE;
    int format = platform::choosePixelFormat(dc, pfd);
    platform::setPixelFormat(dc, format, pfd);
}

void TForm1::FormCreate(platform::TObject*) {
    platform::beginLaunchStep("setting up OpenGL");
    // The order matters: the pixel format must be set before a context is created, and the context
    // made current before any gl call.
    setupPixelFormat(GetDC());
    platform::GLContext context = platform::createContext(GetDC());
    platform::makeCurrent(GetDC(), context);
    glEnable(GL_DEPTH_TEST);
    // Every textured draw is white, so a texel times the colour is the texel: replacing gives the
    // very pixels modulating would, with less work for each.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // Puts a cyan frame on screen before the textures are read; later clears reuse this colour.
    glClearColor(0, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    platform::swapBuffers(GetDC());
    platform::beginLaunchStep("reading the textures");
    setUpWorld();
}

void TForm1::FormKeyDown(platform::TObject*, std::uint16_t& Key, platform::TShiftState) {
    if (Key == platform::VK_ESCAPE) Form1->Close();
}

void TForm1::FormPaint(platform::TObject*) {}

void TForm1::FormResize(platform::TObject*) {
    // Holds only until the next drawn frame, where showViews sets a viewport for each half.
    glViewport(0, 0, ClientWidth(), ClientHeight());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
}
