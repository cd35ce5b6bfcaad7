// The screen drawn from the editor's state: the title bar, the grid and its marker, row 25, and
// when the screen output leaves the process.
#include <poll.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "editor_fixture.h"

namespace {

struct TitleCase {
    const char* fileName;
    bool modified;
    const char* shown;  // the whole title row
};

// On a grid of walls, which has no start and no target.
constexpr TitleCase TITLES[] = {
    {"new.mzw", false,
     " Mazeworth Editor 1.0  new.mzw  no start, no target                     F1 help "},
    {"new.mzw", true,
     " Mazeworth Editor 1.0  new.mzw*  no start, no target                    F1 help "},
    // The longest name that leaves room for the help key, and one longer.
    {"abcdefghijklmnopqrstuvwxyz", false,
     " Mazeworth Editor 1.0  abcdefghijklmnopqrstuvwxyz  no start, no target  F1 help "},
    {"abcdefghijklmnopqrstuvwxyz0", false,
     " Mazeworth Editor 1.0  abcdefghijklmnopqrstuvwxyz0  no start, no target         "},
    // The longest name shown whole, and longer ones cut in the middle.
    {"maps/a-name-of-thirty-six-letters.mz", false,
     " Mazeworth Editor 1.0  maps/a-name-of-thirty-six-letters.mz  no start, no target"},
    {"maps/a-name-of-thirty-seven-letters.m", false,
     " Mazeworth Editor 1.0  maps/a-name-of-thi\u2026y-seven-letters.m  no start, no target"},
    {"a/very/long/directory/name/that/does/not/fit/in/the/title/bar/at/all.mzw", true,
     " Mazeworth Editor 1.0  a/very/long/direc\u2026le/bar/at/all.mzw*  no start, no target"},
    // Cut by the columns it takes, never within a character.
    {"\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3"
     "\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4"
     "\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3"
     "\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4",
     false,
     " Mazeworth Editor 1.0  "
     "\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3"
     "\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\u2026\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4"
     "\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3"
     "\xa4\xc3\xa4  no start, no target"},
    // Bytes that could move the terminal's cursor show as question marks.
    {"a\x1b[2Jb", false,
     " Mazeworth Editor 1.0  a?[2Jb  no start, no target                      F1 help "},
};

void PrintTo(const TitleCase& c, std::ostream* out) {
    *out << c.fileName;
}

class TitleTest : public EditorTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TitleTest, FillsTheTopRowInBlackOnGrey) {
    ASSERT_TRUE(SetFileName(editor, GetParam().fileName));
    ClearMaze(editor);
    editor.dirty = GetParam().modified;
    DrawEditor(editor);
    EXPECT_EQ(RowText(1), GetParam().shown);
    for (int column = 1; column <= SCREEN_COLUMNS; column++) {
        ASSERT_EQ(CellAt(column, 1).attribute, COLOUR_LIGHT_GREY << 4 | COLOUR_BLACK)
            << "column " << column;
    }
}

INSTANTIATE_TEST_SUITE_P(Editor, TitleTest, ::testing::ValuesIn(TITLES),
                         [](const auto& info) { return std::to_string(info.index); });

// On a maze of another size the title also says where the cursor is: a long name gives way to
// it, as to the status.
TEST_F(EditorTest, TitleOfAnotherSizeSaysTheCursorsPlace) {
    editor.maze = MakeMaze(100, 60, Cell::WALL);
    editor.cursorColumn = 99;
    editor.cursorRow = 59;
    ASSERT_TRUE(SetFileName(editor, "big.maze"));
    DrawEditor(editor);
    EXPECT_EQ(RowText(1),
              " Mazeworth Editor 1.0  big.maze  no start, no target  99,59 of 100x60   F1 help ");
    ASSERT_TRUE(SetFileName(editor, "a/very/long/directory/name/that/does/not/fit.maze"));
    DrawEditor(editor);
    EXPECT_EQ(
        RowText(1),
        " Mazeworth Editor 1.0  a/very/lo\u2026/fit.maze  no start, no target  99,59 of 100x60");
}

TEST_F(EditorTest, ShowsEveryCellPlainWithBlankEdgesAndTheMarker) {
    FillPattern(9);
    editor.cursorColumn = 7;
    editor.cursorRow = 3;
    DrawEditor(editor);
    EXPECT_TRUE(ShowsMaze(MazeOf(editor)));
    for (int y = 0; y < MAP_ROWS; y++) {
        for (int column = 2; column < SCREEN_COLUMNS; column++) {
            ASSERT_EQ(CellAt(column, ScreenRow(y)).attribute, DEFAULT_ATTRIBUTE);
        }
        EXPECT_STREQ(CellAt(1, ScreenRow(y)).glyph, " ");
        EXPECT_STREQ(CellAt(SCREEN_COLUMNS, ScreenRow(y)).glyph, " ");
    }
    EXPECT_EQ(RowText(SCREEN_ROWS), std::string(SCREEN_COLUMNS, ' '));
}

struct StateCase {
    const char* name;
    const char* message;
    bool help;
};

// Row 25 blank, a message, one too long to start at the prompts' column, the help screen.
constexpr StateCase STATES[] = {
    {"Blank", "", false},
    {"Message", "saved maze.mzw", false},
    {"LongQuestion",
     "unsaved edits: Esc again to quit, F2 to save and quit, any other key to go on", false},
    {"Help", "", true},
};

void PrintTo(const StateCase& c, std::ostream* out) {
    *out << c.name;
}

class DrawnFromState : public EditorTest, public testing::WithParamInterface<StateCase> {};

// Whatever the window held before, drawing the same state gives the same window, every cell and
// its colours, and leaves the console's cursor in the same place.
TEST_P(DrawnFromState, WhateverTheWindowHeldBefore) {
    FillPattern(6);
    editor.cursorColumn = 11;
    editor.cursorRow = 20;
    editor.message = GetParam().message;
    editor.helpShown = GetParam().help;
    DrawEditor(editor);
    std::vector<std::string> drawn;
    for (int row = 1; row <= SCREEN_ROWS; row++) {
        for (int column = 1; column <= SCREEN_COLUMNS; column++) {
            drawn.push_back(std::string(CellAt(column, row).glyph) + "/" +
                            std::to_string(CellAt(column, row).attribute));
        }
    }
    int cursorColumn = CursorColumn();
    int cursorRow = CursorRow();

    SetForeground(COLOUR_WHITE);
    SetBackground(1);
    for (int row = 1; row <= SCREEN_ROWS; row++) {
        MoveCursor(1, row);
        WriteColoured(std::string(row < SCREEN_ROWS ? SCREEN_COLUMNS : SCREEN_COLUMNS - 1, '#'));
    }
    DrawEditor(editor);

    size_t at = 0;
    for (int row = 1; row <= SCREEN_ROWS; row++) {
        for (int column = 1; column <= SCREEN_COLUMNS; column++, at++) {
            ASSERT_EQ(std::string(CellAt(column, row).glyph) + "/" +
                          std::to_string(CellAt(column, row).attribute),
                      drawn[at])
                << "column " << column << ", row " << row;
        }
    }
    EXPECT_EQ(CursorColumn(), cursorColumn);
    EXPECT_EQ(CursorRow(), cursorRow);
}

INSTANTIATE_TEST_SUITE_P(Editor, DrawnFromState, testing::ValuesIn(STATES),
                         [](const auto& info) { return std::string(info.param.name); });

// Each key should reach the terminal in one write, made when the key loop next waits for a
// key: drawing must only collect its output.
TEST(EditorOutput, EditsWaitForTheFlush) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_TRUE(OpenConsole({.programName = "t", .outputFd = ends[1]}));
    Editor editor;
    ClearMaze(editor);
    DrawEditor(editor);
    FlushConsole();
    char drain[65536];
    ASSERT_GT(read(ends[0], drain, sizeof drain), 0);

    editor.cursorColumn = 4;
    editor.cursorRow = 4;
    for (auto edit : {PlaceStart, InsertRow, DeleteColumn, ClearMaze}) {
        edit(editor);
    }
    DrawEditor(editor);
    pollfd ready = {ends[0], POLLIN, 0};
    EXPECT_EQ(poll(&ready, 1, 0), 0) << "drawing wrote to the terminal";

    FlushConsole();
    EXPECT_EQ(poll(&ready, 1, 0), 1);
    CloseConsole();
    close(ends[0]);
    close(ends[1]);
}

}  // namespace
