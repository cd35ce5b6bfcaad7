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

#include "glyphs.h"
#include "pty_screen.h"
#include "scratch_dir.h"
#include "screen_checks.h"

namespace mazepadscreen {

using namespace screentest;
namespace fs = std::filesystem;

constexpr int COLUMNS = 26;
constexpr int ROWS = 23;

// The maze as a person reads it: '#' wall, ' ', 'M', 'X'; and where the marker is.
struct Picture {
    std::vector<std::string> rows;
    int column = 0;
    int row = 0;
};

// Every column and row differs from its neighbours, so any shift shows.
inline Picture StartPicture() {
    Picture picture;
    for (int y = 0; y < ROWS; y++) {
        std::string row;
        for (int x = 0; x < COLUMNS; x++) {
            int n = (x * 7 + y * 3 + x * y) % 9;
            row += n < 3 ? '#' : n == 4 ? 'M' : n == 7 ? 'X' : ' ';
        }
        picture.rows.push_back(row);
    }
    return picture;
}

inline std::string MapFileText(const Picture& picture) {
    std::string text;
    for (const std::string& row : picture.rows) {
        for (char c : row) {
            text += c == '#' ? '\xB0' : c;
        }
        text += '\n';
    }
    return text;
}

inline std::string Glyph(char c) {
    return c == '#' ? SHADE : std::string(1, c);
}

// Screen row y + 2: blank column 1, three columns a cell, blank column 80.
inline std::string RowLook(const Picture& picture, int y) {
    std::string text = " ";
    for (int x = 0; x < COLUMNS; x++) {
        char c = picture.rows[y][x];
        if (x == picture.column && y == picture.row) {
            text += "[" + Glyph(c) + "]";
        } else if (c == '#') {
            text += std::string(SHADE) + SHADE + SHADE;
        } else {
            text += " " + std::string(1, c) + " ";
        }
    }
    return text + " ";
}

class MazepadScreen : public InScratchDir<> {
protected:
    PtyHandle Start(std::vector<std::string> arguments, const std::vector<std::string>& env = {}) {
        arguments.insert(arguments.begin(), MAZEPAD_PATH);
        return StartOnPty(arguments, 80, 25, dir.string(), env);
    }
    PtyHandle StartOnMap(const std::vector<std::string>& env = {}) {
        Write("maze.mzw", MapFileText(StartPicture()));
        return Start({"maze.mzw"}, env);
    }

    // Waits until the grid rows show the picture; on failure says which row differs.
    static testing::AssertionResult ShowsPicture(PtyRun& run, const Picture& picture) {
        return screenchecks::ShowsGridRows(
            run, [&picture](int y) { return RowLook(picture, y); }, TIMEOUT_MS);
    }
};

}  // namespace mazepadscreen
