// The real mazerun on an 80x25 pseudo-terminal, started in a scratch directory of its own, and
// what a person sees of it: text and colours cell by cell.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "glyphs.h"
#include "pty_screen.h"
#include "scratch_dir.h"
#include "screen_checks.h"

namespace solverrun {

namespace fs = std::filesystem;

constexpr char PROMPT[] = "please specify a valid mapfile > ";

// A corridor from M along row 1 to the X at its end, every other cell a wall.
inline std::string CorridorMap() {
    std::string text;
    for (int row = 0; row < 23; row++) {
        std::string line(26, '\xB0');
        if (row == 1) {
            line.replace(1, 8, "M      X");
        }
        text += line + "\n";
    }
    return text;
}

inline void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every test gets a fresh directory, so files with odd names never meet.
class SolverRun : public InScratchDir<> {
protected:
    void SetUp() override {
        InScratchDir::SetUp();
        Write("maze.txt", CorridorMap());
    }
    screentest::PtyHandle Start(std::vector<std::string> arguments, int cols = 80, int rows = 25) {
        arguments.insert(arguments.begin(), MAZERUN_PATH);
        return screentest::StartOnPty(arguments, cols, rows, dir.string());
    }
};

// The finished screen: the name row is the last thing drawn before the key wait.
inline bool WaitForMaze(screentest::PtyRun& run, const std::string& name) {
    bool shown = screentest::WaitForRowText(run, 25, name, screentest::TIMEOUT_MS);
    screentest::WaitForQuiet(run, 200, screentest::TIMEOUT_MS);
    return shown;
}

using screenchecks::Snapshot;

}  // namespace solverrun
