/*
 * The first useGameWindow call builds the form and world through gameContext; the resulting
 * context, or the null of a failed build, is kept for the rest of the process, so later calls only
 * resize the form and make that context current.
 */
#include "game_fixture.h"

#include <unistd.h>

#include <cstdio>

#include "main/form1.h"
#include "main/world.h"
#include "platform/forms/application.h"
#include "platform/opengl/gl_context.h"

namespace bench {

namespace {

platform::GLContext gameContext() {
    static platform::GLContext context = []() -> platform::GLContext {
        // Must come before the form is created, since relative paths resolve against the working
        // directory.
        if (chdir(QUORRIN_GAME_DIR) != 0) return nullptr;
        platform::Application.Initialize();
        platform::Application.CreateForm(Form1);
        if (!worldComplete()) {
            std::fprintf(stderr, "the game's world could not be built\n");
            return nullptr;
        }
        return platform::currentContext();
    }();
    return context;
}

}  // namespace

bool useGameWindow(int width, int height) {
    platform::GLContext context = gameContext();
    if (!context) return false;
    Form1->SetClientSize(width, height);
    return platform::makeCurrent(Form1->GetDC(), context);
}

}  // namespace bench
