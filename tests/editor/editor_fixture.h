// The editor state with its console writing nowhere: the console's own copy of the screen
// shows what the edits drew.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "console_to_null.h"
#include "editor/editor.h"
#include "glyphs.h"

constexpr int32_t ALL_CODES[] = {WALL_CODE, EMPTY_CODE, START_CODE, TARGET_CODE};

// What a cell with this code looks like on the screen.
inline std::string Look(int32_t code) {
    switch (code) {
        case WALL_CODE:
            return Shades(3);
        case EMPTY_CODE:
            return "   ";
        case START_CODE:
            return " M ";
        case TARGET_CODE:
            return " X ";
    }
    return "bad code " + std::to_string(code);
}

class EditorTest : public ConsoleToNull {
protected:
    // A grid where a shift by one cell in any direction changes many cells.
    void FillPattern(unsigned seed) {
        std::mt19937 random(seed);
        for (auto& column : editor.grid) {
            for (int32_t& cell : column) {
                cell = ALL_CODES[random() % 4];
            }
        }
        memcpy(before, editor.grid, sizeof before);
    }

    Editor editor;
    Grid<int32_t> before;
};
