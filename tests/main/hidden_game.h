#pragma once
// The game's main window built as at launch, from the folder the game runs from so that its
// textures load, with its world; left hidden unless a test shows it.
#include <gtest/gtest.h>
#include <unistd.h>

#include "main/form1.h"
#include "platform/forms/application.h"

inline void launchHiddenGame() {
    ASSERT_EQ(chdir(QUORRIN_GAME_DIR), 0);
    platform::Application.Initialize();
    platform::Application.CreateForm(Form1);
}
