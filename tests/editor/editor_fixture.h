// The editor state with its console writing nowhere: the console's own copy of the screen
// shows what the edits drew.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "console_to_null.h"
#include "editor/editor.h"
#include "editor_model.h"

constexpr int32_t ALL_CODES[] = {WALL_CODE, EMPTY_CODE, START_CODE, TARGET_CODE};

// A cell code as the model's picture shows it; '?' for a code the grid should never hold.
inline char PictureChar(int32_t code) {
    switch (code) {
        case WALL_CODE:
            return editormodel::WALL;
        case EMPTY_CODE:
            return ' ';
        case START_CODE:
            return 'M';
        case TARGET_CODE:
            return 'X';
    }
    return '?';
}

// What a cell with this code looks like on the screen.
inline std::string Look(int32_t code) {
    return editormodel::CellLook(PictureChar(code));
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

    // The editor's grid and cursor as the model's picture.
    static editormodel::Maze MazeOf(const Editor& editor) {
        editormodel::Maze maze;
        for (int y = 0; y < ROWS; y++) {
            for (int x = 0; x < COLUMNS; x++) {
                maze.rows[y][x] = PictureChar(editor.grid[x][y]);
            }
        }
        maze.column = editor.cursorColumn;
        maze.row = editor.cursorRow;
        return maze;
    }
    static testing::AssertionResult HoldsMaze(const Editor& editor, const editormodel::Maze& want) {
        editormodel::Maze held = MazeOf(editor);
        if (held.column != want.column || held.row != want.row) {
            return testing::AssertionFailure()
                   << "cursor at (" << held.column << ", " << held.row << "), want (" << want.column
                   << ", " << want.row << ")";
        }
        for (int y = 0; y < ROWS; y++) {
            if (held.rows[y] != want.rows[y]) {
                return testing::AssertionFailure() << "grid row " << y << "\n  is: " << held.rows[y]
                                                   << "\nwant: " << want.rows[y];
            }
        }
        return testing::AssertionSuccess();
    }
    // The window copy's grid rows show the maze and its marker.
    static testing::AssertionResult ShowsMaze(const editormodel::Maze& want) {
        for (int y = 0; y < ROWS; y++) {
            if (RowText(ScreenRow(y)) != editormodel::RowLook(want, y)) {
                return testing::AssertionFailure()
                       << "screen row " << ScreenRow(y) << "\n  is: " << RowText(ScreenRow(y))
                       << "\nwant: " << editormodel::RowLook(want, y);
            }
        }
        return testing::AssertionSuccess();
    }

    Editor editor;
    Grid<int32_t> before;
};
