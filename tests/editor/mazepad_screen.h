// The real mazepad on an 80x25 pseudo-terminal: the maze as a person reads it off the screen,
// and a fixture that starts the editor in a directory of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor_model.h"
#include "pty_screen.h"
#include "scratch_dir.h"
#include "screen_checks.h"

namespace mazepadscreen {

using namespace screentest;
using namespace editormodel;
namespace fs = std::filesystem;

class MazepadScreen : public InScratchDir<> {
protected:
    PtyHandle Start(std::vector<std::string> arguments, const std::vector<std::string>& env = {}) {
        arguments.insert(arguments.begin(), MAZEPAD_PATH);
        return StartOnPty(arguments, 80, 25, dir.string(), env);
    }
    PtyHandle StartOnMap(const std::vector<std::string>& env = {}) {
        Write("maze.mzw", MapText(VariedMaze()));
        return Start({"maze.mzw"}, env);
    }

    // Waits until the grid rows show the maze and its marker; on failure says which row differs.
    static testing::AssertionResult ShowsMaze(PtyRun& run, const Maze& maze) {
        return screenchecks::ShowsGridRows(
            run, [&maze](int y) { return RowLook(maze, y); }, TIMEOUT_MS);
    }
};

}  // namespace mazepadscreen
