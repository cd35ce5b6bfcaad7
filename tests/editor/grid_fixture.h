// The editor's state alone, for what the edits, the history and the strokes do to its grid, and
// the grid as the model of the editor pictures it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "editor/editor.h"
#include "editor_model.h"

constexpr CellKind ALL_KINDS[] = {CellKind::WALL, CellKind::FREE, CellKind::START,
                                  CellKind::TARGET};

// A cell as the model's picture shows it.
inline char PictureChar(CellKind kind) {
    switch (kind) {
        case CellKind::WALL:
            return editormodel::WALL;
        case CellKind::FREE:
            return ' ';
        case CellKind::START:
            return 'M';
        case CellKind::TARGET:
            return 'X';
    }
    return '?';
}

inline CellKind KindOfPicture(char c) {
    return c == 'M'   ? CellKind::START
           : c == 'X' ? CellKind::TARGET
           : c == ' ' ? CellKind::FREE
                      : CellKind::WALL;
}

// What a cell of this kind looks like on the screen.
inline std::string Look(CellKind kind) {
    return editormodel::CellLook(PictureChar(kind));
}

inline void SetGrid(Editor& editor, const editormodel::Rows& rows) {
    for (int y = 0; y < ROWS; y++) {
        for (int x = 0; x < COLUMNS; x++) {
            editor.grid[x][y] = KindOfPicture(rows[y][x]);
        }
    }
}

inline editormodel::Rows RowsOf(const Grid<CellKind>& grid) {
    editormodel::Rows rows(ROWS, std::string(COLUMNS, ' '));
    for (int y = 0; y < ROWS; y++) {
        for (int x = 0; x < COLUMNS; x++) {
            rows[y][x] = PictureChar(grid[x][y]);
        }
    }
    return rows;
}

// The editor's grid and cursor as the model's picture.
inline editormodel::Maze MazeOf(const Editor& editor) {
    editormodel::Maze maze;
    maze.rows = RowsOf(editor.grid);
    maze.column = editor.cursorColumn;
    maze.row = editor.cursorRow;
    return maze;
}

// The map file of a grid, as the model writes it.
inline std::string MapTextOf(const Grid<CellKind>& grid) {
    editormodel::Maze maze;
    maze.rows = RowsOf(grid);
    return editormodel::MapText(maze);
}

inline testing::AssertionResult HoldsMaze(const Editor& editor, const editormodel::Maze& want) {
    editormodel::Maze held = MazeOf(editor);
    if (held.column != want.column || held.row != want.row) {
        return testing::AssertionFailure() << "cursor at (" << held.column << ", " << held.row
                                           << "), want (" << want.column << ", " << want.row << ")";
    }
    for (int y = 0; y < ROWS; y++) {
        if (held.rows[y] != want.rows[y]) {
            return testing::AssertionFailure()
                   << "grid row " << y << "\n  is: " << held.rows[y] << "\nwant: " << want.rows[y];
        }
    }
    return testing::AssertionSuccess();
}

template <typename Base>
class WithEditor : public Base {
protected:
    // The grid as the program starts it, all walls, so that no test reads a cell never set.
    WithEditor() {
        ClearMaze(editor);
        memcpy(before, editor.grid, sizeof before);
    }

    // A grid where a shift by one cell in any direction changes many cells.
    void FillPattern(unsigned seed) {
        std::mt19937 random(seed);
        for (auto& column : editor.grid) {
            for (CellKind& cell : column) {
                cell = ALL_KINDS[random() % 4];
            }
        }
        memcpy(before, editor.grid, sizeof before);
    }
    bool GridUnchanged() const { return memcmp(editor.grid, before, sizeof before) == 0; }

    Editor editor;
    Grid<CellKind> before;
};

// The state alone: no console is open, nor linked.
using GridTest = WithEditor<testing::Test>;
