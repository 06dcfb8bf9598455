#pragma once
// The game's main window built as at launch, from the folder the game runs from so that its
// textures load, with its world; left hidden unless a test shows it. Built once for the whole test
// program, before its first test, by a GoogleTest environment.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>

#include "main/form1.h"
#include "platform/forms/application.h"

namespace xtest {

// Builds the game from `gameFolder`, then runs `then` (a test program that wants the window
// shown, say); any fatal failure in either fails the whole program.
class HiddenGame : public ::testing::Environment {
public:
    explicit HiddenGame(std::string gameFolder, std::function<void()> then = {})
        : folder_(std::move(gameFolder)), then_(std::move(then)) {}
    void SetUp() override {
        ASSERT_EQ(chdir(folder_.c_str()), 0) << folder_;
        platform::Application.Initialize();
        platform::Application.CreateForm(Form1);
        if (then_) then_();
    }

private:
    std::string folder_;
    std::function<void()> then_;
};

// Registers the hidden game for the test program: call it at namespace scope, as
//   const auto* const hiddenGame = xtest::addHiddenGame(QUORRIN_GAME_DIR);
inline ::testing::Environment* addHiddenGame(std::string gameFolder, std::function<void()> then = {}) {
    return ::testing::AddGlobalTestEnvironment(new HiddenGame(std::move(gameFolder), std::move(then)));
}

}  // namespace xtest
