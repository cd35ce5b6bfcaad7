// The real mazepad on an 80x25 pseudo-terminal, started in a scratch directory of its own that
// holds maze.mzw with the varied maze, and the maze as a person reads it off that screen.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "editor_model.h"
#include "pty_screen.h"
#include "scratch_dir.h"
#include "screen_checks.h"

namespace mazepadrun {

using namespace screentest;
using namespace editormodel;
namespace fs = std::filesystem;

// The first screen row of the grid that does not show the maze and its marker, or 0.
inline int WrongRow(const PtyRun& run, const SeenMaze& maze) {
    for (int y = 0; y < MAP_ROWS; y++) {
        if (RowText(run, y + 2) != RowLook(maze, y)) {
            return y + 2;
        }
    }
    return 0;
}

// Waits until screen rows 2 to 24 show the maze and its marker; on failure says which row
// differs.
inline testing::AssertionResult ShowsMaze(PtyRun& run, const SeenMaze& maze) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TIMEOUT_MS);
    int wrong = WrongRow(run, maze);
    while (wrong != 0 && std::chrono::steady_clock::now() < deadline) {
        if (Pump(run, 1) > 0) {
            wrong = WrongRow(run, maze);
        }
    }
    if (wrong == 0) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "screen row " << wrong << "\n  is: " << RowText(run, wrong)
           << "\nwant: " << RowLook(maze, wrong - 2) << "\n"
           << ScreenText(run);
}

// Types the keys, takes them into the model, and waits until the screen shows what they made.
inline testing::AssertionResult Type(PtyRun& run, SeenMaze& maze, std::string_view keys) {
    SendKeys(run, keys);
    ApplyKeys(maze, keys);
    return ShowsMaze(run, maze);
}

// A question is answered only by a key typed once it could be read, READING_TIME after it was
// drawn: waits until the screen has stood still that long.
inline void WaitUntilRead(PtyRun& run) {
    WaitForQuiet(run, static_cast<int>(READING_TIME.count()) + 100, TIMEOUT_MS);
}

// Ends the editor with Esc. With unsaved edits it first asks on row 25, and Esc again answers.
inline void EndWithEsc(PtyRun& run, bool unsaved) {
    SendKeys(run, "\x1b");
    if (unsaved) {
        EXPECT_TRUE(WaitForRowText(run, 25, "unsaved edits: Esc again to quit", TIMEOUT_MS))
            << ScreenText(run);
        WaitUntilRead(run);
        SendKeys(run, "\x1b");
    }
}

class MazepadRun : public InScratchDir<> {
protected:
    void SetUp() override {
        InScratchDir::SetUp();
        Write("maze.mzw", MapText(VariedMaze()));
    }

    PtyHandle Start(std::vector<std::string> arguments, const std::vector<std::string>& env = {}) {
        arguments.insert(arguments.begin(), MAZEPAD_PATH);
        return StartOnPty(arguments, 80, 25, dir.string(), env);
    }
    PtyHandle StartOnMap(const std::vector<std::string>& env = {}) {
        return Start({"maze.mzw"}, env);
    }
    // The editor on maze.mzw with its keys from the file (or pipe) "keys"; its screen, and what
    // it says on standard error, show on the terminal.
    PtyHandle StartOnKeysFile() {
        return StartOnPty(
            {"/bin/sh", "-c", std::string("exec '") + MAZEPAD_PATH + "' maze.mzw <keys"}, 80, 25,
            dir.string());
    }
};

}  // namespace mazepadrun
