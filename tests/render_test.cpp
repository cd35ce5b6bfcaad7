// What the console sends at a flush, read from a pipe: only the difference from what the
// terminal already shows, in the cheapest form of the ones that matter most.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vterm.h>

#include <cstdlib>
#include <string>

#include "console/console.h"

namespace {

class Render : public testing::Test {
protected:
    void SetUp() override { Open(); }
    void TearDown() override { Close(); }

    void Open() {
        ASSERT_EQ(pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
        ASSERT_TRUE(OpenConsole({.programName = "test", .outputFd = ends[1]}));
        // The first flush erases the window and sends what is drawn.
        Sent();
    }
    void Close() {
        CloseConsole();
        close(ends[0]);
        close(ends[1]);
    }
    // Flushes and returns what went to the terminal.
    std::string Sent() {
        FlushConsole();
        std::string bytes;
        char buffer[65536];
        for (ssize_t count; (count = read(ends[0], buffer, sizeof buffer)) > 0;) {
            bytes.append(buffer, static_cast<size_t>(count));
        }
        stream += bytes;
        return bytes;
    }
    // Every row drawn with text of its own, in the default attribute.
    static void DrawNumberedRows() {
        for (int row = 1; row <= SCREEN_ROWS; row++) {
            MoveCursor(1, row);
            WritePlain("row " + std::to_string(row) + " " + std::string(60, 'a' + row % 26));
        }
    }

    int ends[2] = {-1, -1};
    std::string stream;  // everything sent since the console opened
};

TEST_F(Render, WhatIsDrawnOverBeforeTheFlushCostsNothing) {
    MoveCursor(10, 5);
    WritePlain("abc");
    EXPECT_NE(Sent(), "");
    MoveCursor(10, 5);
    WritePlain("xyz");
    ClearScreen();
    SetForeground(COLOUR_LIGHT_GREY);
    SetBackground(COLOUR_BLACK);
    MoveCursor(10, 5);
    WritePlain("abc");
    EXPECT_EQ(Sent(), "");
}

TEST_F(Render, AColourChangeNamesOnlyWhatChanges) {
    MoveCursor(1, 3);
    WritePlain("a");
    Sent();
    SetForeground(COLOUR_WHITE);
    SetBackground(COLOUR_BLACK);
    WriteColoured("b");
    EXPECT_EQ(Sent(), "\x1b[97mb");
    SetForeground(COLOUR_BLACK);
    SetBackground(COLOUR_LIGHT_GREY);
    WriteColoured("c");
    EXPECT_EQ(Sent(), "\x1b[30;47mc");
}

struct MoveCase {
    const char* name;
    int column, row;  // from the cell after "x" at (20, 10)
    const char* bytes;
};

class Moves : public Render, public testing::WithParamInterface<MoveCase> {};

// A letter written after "x" at (20, 10), which leaves the terminal's cursor at (21, 10).
TEST_P(Moves, TakeTheShortestSequence) {
    MoveCursor(20, 10);
    WritePlain("x");
    Sent();
    MoveCursor(GetParam().column, GetParam().row);
    WritePlain("y");
    EXPECT_EQ(Sent(), std::string(GetParam().bytes) + "y");
}

INSTANTIATE_TEST_SUITE_P(
    Render, Moves,
    testing::Values(MoveCase{"Here", 21, 10, ""}, MoveCase{"BackOne", 20, 10, "\b"},
                    MoveCase{"BackFive", 16, 10, "\x1b[5D"}, MoveCase{"RightOver", 23, 10, "  "},
                    MoveCase{"RightFar", 30, 10, "\x1b[9C"}, MoveCase{"UpOne", 21, 9, "\x1b[A"},
                    MoveCase{"DownTwo", 21, 12, "\x1b[2B"}, MoveCase{"NextRowStart", 1, 11, "\r\n"},
                    MoveCase{"RowStart", 1, 10, "\r"}, MoveCase{"Column", 5, 10, "\x1b[5G"},
                    MoveCase{"Far", 60, 22, "\x1b[22;60H"}, MoveCase{"Home", 1, 1, "\x1b[H"}),
    [](const testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

struct WrapCase {
    const char* name;
    int column, row;  // the cursor's place after a cell in column 80 of row 10
};

class PendingWrap : public Render, public testing::WithParamInterface<WrapCase> {};

// After a cell in the last column a terminal's cursor waits there to wrap, a state in which
// terminals read a relative move differently: what a terminal makes of the bytes leaves the
// cell where it was drawn and the cursor where it was placed all the same.
TEST_P(PendingWrap, TheCursorLandsWhereItWasPlaced) {
    MoveCursor(SCREEN_COLUMNS, 10);
    WritePlain("a");
    MoveCursor(GetParam().column, GetParam().row);
    Sent();
    VTerm* terminal = vterm_new(SCREEN_ROWS, SCREEN_COLUMNS);
    vterm_set_utf8(terminal, 1);
    VTermScreen* screen = vterm_obtain_screen(terminal);
    vterm_screen_reset(screen, 1);
    vterm_input_write(terminal, stream.data(), stream.size());
    std::string shown;
    for (int row = 1; row <= SCREEN_ROWS; row++) {
        for (int column = 1; column <= SCREEN_COLUMNS; column++) {
            VTermScreenCell cell;
            vterm_screen_get_cell(screen, VTermPos{row - 1, column - 1}, &cell);
            if (cell.chars[0] != 0) {
                shown += std::string(1, static_cast<char>(cell.chars[0])) + " at " +
                         std::to_string(column) + "," + std::to_string(row) + "; ";
            }
        }
    }
    VTermPos cursor;
    vterm_state_get_cursorpos(vterm_obtain_state(terminal), &cursor);
    vterm_free(terminal);
    EXPECT_EQ(shown, "a at 80,10; ");
    EXPECT_EQ(cursor.col + 1, GetParam().column);
    EXPECT_EQ(cursor.row + 1, GetParam().row);
}

INSTANTIATE_TEST_SUITE_P(Render, PendingWrap,
                         testing::Values(WrapCase{"LeftOnTheRow", 75, 10},
                                         WrapCase{"OneLeft", 79, 10}, WrapCase{"RowStart", 1, 10},
                                         WrapCase{"Below", 80, 11}, WrapCase{"NextRow", 5, 11},
                                         WrapCase{"NextRowStart", 1, 11}, WrapCase{"Above", 78, 9}),
                         [](const testing::TestParamInfo<WrapCase>& info) {
                             return info.param.name;
                         });

TEST_F(Render, BlankRunsAreErased) {
    MoveCursor(1, 7);
    WritePlain(std::string(70, 'w'));
    Sent();
    // Twenty cells mid-row: one erase-character, the cursor then stepping past them.
    MoveCursor(21, 7);
    WritePlain(std::string(20, ' ') + "v");
    EXPECT_EQ(Sent(), "\x1b[21G\x1b[20X\x1b[41Gv");
    // To the right edge: erase to the end of the line.
    MoveCursor(50, 7);
    ClearToLineEnd();
    EXPECT_EQ(Sent(), "\x1b[8C\x1b[K");
}

TEST_F(Render, ABlankTakesTheBackgroundInForceWhateverItsForeground) {
    SetForeground(COLOUR_WHITE);
    SetBackground(COLOUR_BLACK);
    MoveCursor(5, 5);
    WriteColoured("o");
    Sent();
    MoveCursor(1, 5);
    WritePlain(" ");
    WriteColoured(" ");  // as the erase left them: only the cursor moves back
    EXPECT_EQ(Sent(), "\b\b\b");
    SetBackground(COLOUR_LIGHT_GREY);
    MoveCursor(6, 5);
    WriteColoured(" ");
    // The cursor steps over "  o" by writing it again, in the colours still in force.
    EXPECT_EQ(Sent(), "  o\x1b[47m ");
}

TEST_F(Render, RowsMovedDownAreInsertedAndDeletedLines) {
    DrawNumberedRows();
    Sent();
    // Rows 10 to 23 one row down, as the editor's Alt+Y moves the grid's rows, a new row 10.
    for (int row = 24; row > 10; row--) {
        MoveCursor(1, row);
        WritePlain("row " + std::to_string(row - 1) + " " + std::string(60, 'a' + (row - 1) % 26));
    }
    MoveCursor(1, 10);
    WritePlain(std::string(67, ' '));
    MoveCursor(1, 10);
    WritePlain("new");
    EXPECT_EQ(Sent(), "\x1b[A\r\x1b[M\x1b[10H\x1b[L\rnew");
}

TEST_F(Render, RowsMovedUpAreDeletedAndInsertedLines) {
    DrawNumberedRows();
    Sent();
    for (int row = 3; row < 20; row++) {
        MoveCursor(1, row);
        WritePlain("row " + std::to_string(row + 1) + " " + std::string(60, 'a' + (row + 1) % 26));
    }
    MoveCursor(1, 20);
    WritePlain(std::string(67, ' '));
    MoveCursor(1, 20);
    EXPECT_EQ(Sent(), "\x1b[3H\x1b[M\x1b[20H\x1b[L\r");
}

TEST_F(Render, CellsMovedAlongARowAreInsertedCharacters) {
    MoveCursor(1, 4);
    WritePlain(" abcdefghijklmnopqrstuvwxyz0123456789");
    Sent();
    MoveCursor(11, 4);
    WritePlain("___jklmnopqrstuvwxyz0123456789");
    EXPECT_EQ(Sent(), "\x1b[11G\x1b[3@___\x1b[41G");
}

// The terminal's cursor is two columns on after a wide character, even when only the character
// changed and its right half did not: the step to the next change counts from there.
TEST_F(Render, AWideCharacterMovesTheCursorTwoColumns) {
    MoveCursor(10, 7);
    WritePlain("\u8ff7");
    Sent();
    MoveCursor(10, 7);
    WritePlain("\u5bab");
    MoveCursor(20, 7);
    WritePlain("a");
    EXPECT_EQ(Sent(), "\b\b\u5bab\x1b[8Ca");
}

TEST_F(Render, TheBellRingsAtTheFlush) {
    WritePlain("\a");
    EXPECT_EQ(Sent(), "\a");
}

TEST_F(Render, AResumedConsoleSendsTheWholeWindowAgain) {
    MoveCursor(3, 3);
    WritePlain("kept");
    Sent();
    SuspendConsole();
    Sent();
    ResumeConsole();
    std::string again = Sent();
    EXPECT_NE(again.find("\x1b[2J"), std::string::npos);
    EXPECT_NE(again.find("kept"), std::string::npos);
}

TEST(RenderNoColour, ALightBackgroundIsReverseVideoAndNoColourIsSent) {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
    setenv("NO_COLOR", "1", 1);
    bool opened = OpenConsole({.programName = "test", .outputFd = ends[1]});
    unsetenv("NO_COLOR");
    ASSERT_TRUE(opened);
    SetForeground(COLOUR_BLACK);
    SetBackground(COLOUR_LIGHT_GREY);
    WriteColoured(" title");
    SetForeground(COLOUR_WHITE);
    SetBackground(COLOUR_BLACK);
    WriteColoured(" o");
    FlushConsole();
    char buffer[4096];
    ssize_t count = read(ends[0], buffer, sizeof buffer);
    ASSERT_GT(count, 0);
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(count)),
              "\x1b[0m\x1b[2J\x1b[H\x1b[7m title\x1b[27m o\x1b[?25h");
    CloseConsole();
    close(ends[0]);
    close(ends[1]);
}

}  // namespace
