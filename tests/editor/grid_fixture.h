// The editor's state alone, for what the edits, the history and the strokes do to its grid, and
// the grid as the model of the editor pictures it.
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor_model.h"

constexpr Cell ALL_KINDS[] = {Cell::WALL, Cell::FREE, Cell::START, Cell::TARGET};

// A cell as the model's picture shows it.
inline char PictureChar(Cell kind) {
    switch (kind) {
        case Cell::WALL:
            return editormodel::WALL;
        case Cell::FREE:
            return ' ';
        case Cell::START:
            return 'M';
        case Cell::TARGET:
            return 'X';
    }
    return '?';
}

inline Cell KindOfPicture(char c) {
    return c == 'M' ? Cell::START : c == 'X' ? Cell::TARGET : c == ' ' ? Cell::FREE : Cell::WALL;
}

// What a cell of this kind looks like on the screen.
inline std::string Look(Cell kind) {
    return editormodel::CellLook(PictureChar(kind));
}

// The cell of the editor's maze at column x, row y.
inline Cell& GridCell(Editor& editor, int x, int y) {
    return At(editor.maze, {x, y});
}
inline Cell GridCell(const Editor& editor, int x, int y) {
    return At(editor.maze, {x, y});
}

// The rows into the editor's maze, its markers found again as an edit finds them.
inline void SetGrid(Editor& editor, const editormodel::Rows& rows) {
    for (int y = 0; y < MAP_ROWS; y++) {
        for (int x = 0; x < MAP_COLUMNS; x++) {
            GridCell(editor, x, y) = KindOfPicture(rows[y][x]);
        }
    }
    FindMarkers(editor.maze);
}

inline editormodel::Rows RowsOf(const Maze& maze) {
    editormodel::Rows rows(maze.rows, std::string(maze.columns, ' '));
    for (int y = 0; y < maze.rows; y++) {
        for (int x = 0; x < maze.columns; x++) {
            rows[y][x] = PictureChar(At(maze, {x, y}));
        }
    }
    return rows;
}

// The editor's grid and cursor as the model's picture.
inline editormodel::SeenMaze MazeOf(const Editor& editor) {
    editormodel::SeenMaze maze;
    maze.rows = RowsOf(editor.maze);
    maze.column = editor.cursorColumn;
    maze.row = editor.cursorRow;
    return maze;
}

// The map file of a grid, as the model writes it.
inline std::string MapTextOf(const std::vector<Cell>& cells) {
    Maze grid = MakeMaze(MAP_COLUMNS, MAP_ROWS, Cell::WALL);
    grid.cells = cells;
    editormodel::SeenMaze maze;
    maze.rows = RowsOf(grid);
    return editormodel::MapText(maze);
}

inline testing::AssertionResult HoldsMaze(const Editor& editor, const editormodel::SeenMaze& want) {
    editormodel::SeenMaze held = MazeOf(editor);
    if (held.column != want.column || held.row != want.row) {
        return testing::AssertionFailure() << "cursor at (" << held.column << ", " << held.row
                                           << "), want (" << want.column << ", " << want.row << ")";
    }
    for (int y = 0; y < MAP_ROWS; y++) {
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
        before = editor.maze.cells;
    }

    // A grid where a shift by one cell in any direction changes many cells.
    void FillPattern(unsigned seed) {
        std::mt19937 random(seed);
        for (Cell& cell : editor.maze.cells) {
            cell = ALL_KINDS[random() % 4];
        }
        FindMarkers(editor.maze);
        before = editor.maze.cells;
    }
    bool GridUnchanged() const { return editor.maze.cells == before; }
    // The cell at column x, row y as it was before.
    Cell Before(int x, int y) const { return before[IndexOf(editor.maze, {x, y})]; }

    Editor editor;
    std::vector<Cell> before;
};

// The state alone: no console is open, nor linked.
using GridTest = WithEditor<testing::Test>;
