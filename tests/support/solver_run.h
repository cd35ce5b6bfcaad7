// The real mazerun on an 80x25 pseudo-terminal, started in a scratch directory of its own, and
// what a person sees of it: text and colours cell by cell.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "glyphs.h"
#include "maze/map_file.h"
#include "pty_screen.h"
#include "scratch_dir.h"
#include "view/view.h"

namespace solverrun {

using namespace screentest;
namespace fs = std::filesystem;

constexpr char PROMPT[] = "please specify a valid mapfile > ";

// A corridor from M along row 1 to the X at its end, every other cell a wall.
inline std::string CorridorMap() {
    std::string text;
    for (int row = 0; row < MAP_ROWS; row++) {
        std::string line(MAP_COLUMNS, '\xB0');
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

// Every test gets a fresh directory, so files with odd names never meet. The corridor is there
// as maze.txt and under the name the solver reads when it is given none.
class SolverRun : public InScratchDir<> {
protected:
    void SetUp() override {
        InScratchDir::SetUp();
        Write("maze.txt", CorridorMap());
        fs::create_directory(dir / "maps");
        Write("maps/stdmap.txt", CorridorMap());
    }
    // The corridor under a name of any length, in directories made for it.
    void WriteCorridor(const std::string& name) {
        fs::path path = dir / name;
        fs::create_directories(path.parent_path());
        WriteFile(path, CorridorMap());
        ASSERT_TRUE(fs::exists(path));
    }
    PtyHandle Start(std::vector<std::string> arguments, int cols = 80, int rows = 25) {
        arguments.insert(arguments.begin(), MAZERUN_PATH);
        return StartOnPty(arguments, cols, rows, dir.string());
    }
};

// The finished screen: the name row is the last thing drawn before the key wait.
inline bool WaitForMaze(PtyRun& run, const std::string& name) {
    bool shown = WaitForRowText(run, 25, name, TIMEOUT_MS);
    WaitForQuiet(run, 200, TIMEOUT_MS);
    return shown;
}

// The three screen columns of grid cell (column, row).
inline std::string CellText(const PtyRun& run, int column, int row) {
    std::string text;
    for (int i = 0; i < 3; i++) {
        text += CellAt(run, ScreenColumn(column) + i, ScreenRow(row)).text;
    }
    return text;
}

}  // namespace solverrun
