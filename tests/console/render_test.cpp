// What the console sends at a flush, read from a pipe: only the difference from what the
// terminal already shows, in the cheapest form of the ones that matter most.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vterm.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "console/console.h"

namespace {

// A terminal whose terminfo entry has bce, background-colour erase, and one whose entry lacks it.
constexpr char ERASES_IN_COLOUR[] = "xterm-256color";
constexpr char ERASES_IN_ITS_OWN_COLOURS[] = "screen";

void DrawNothing() {}

// Seventy letters on row 7.
void DrawRowOfW() {
    MoveCursor(1, 7);
    WritePlain(std::string(70, 'w'));
}

// Every row drawn with text of its own, in the default attribute.
void DrawNumberedRows() {
    for (int row = 1; row <= SCREEN_ROWS; row++) {
        MoveCursor(1, row);
        WritePlain("row " + std::to_string(row) + " " + std::string(60, 'a' + row % 26));
    }
}

class Render : public testing::Test {
protected:
    void SetUp() override {
        const char* term = getenv("TERM");
        if (term != nullptr) {
            savedTerm = term;
        }
        Open(ERASES_IN_COLOUR);
        // The first flush erases the window and sends what is drawn.
        Sent();
    }
    void TearDown() override {
        Close();
        if (savedTerm) {
            setenv("TERM", savedTerm->c_str(), 1);
        } else {
            unsetenv("TERM");
        }
    }

    // The console on a pipe, told by TERM what terminal it draws on (none when null).
    void Open(const char* term) {
        if (term != nullptr) {
            setenv("TERM", term, 1);
        } else {
            unsetenv("TERM");
        }
        ASSERT_EQ(pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
        ASSERT_TRUE(OpenConsole({.programName = "test", .outputFd = ends[1]}));
    }
    void Close() {
        CloseConsole();
        for (int& end : ends) {
            if (end >= 0) {
                close(end);
                end = -1;
            }
        }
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

    int ends[2] = {-1, -1};
    std::string stream;  // everything sent since the console opened
    std::optional<std::string> savedTerm;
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

// The first erase (ED, EL or ECH) in the bytes that is sent while a background other than the
// terminal's own is in force; empty when there is none. A terminal without bce would fill the
// erased cells with its own background instead.
std::string ErasedInColour(const std::string& bytes) {
    bool coloured = false;
    for (size_t at = bytes.find("\x1b["); at != std::string::npos;
         at = bytes.find("\x1b[", at + 2)) {
        size_t end = bytes.find_first_not_of("0123456789;", at + 2);
        if (end == std::string::npos) {
            break;
        }
        std::string parameters = bytes.substr(at + 2, end - at - 2);
        char final = bytes[end];
        if (final == 'm') {
            for (size_t from = 0; from <= parameters.size();) {
                size_t to = std::min(parameters.find(';', from), parameters.size());
                int parameter = to > from ? std::stoi(parameters.substr(from, to - from)) : 0;
                if (parameter == 0 || parameter == 49 || parameter == 27) {
                    coloured = false;
                } else if ((parameter >= 40 && parameter <= 47) || parameter == 7) {
                    coloured = true;
                }
                from = to + 1;
            }
        } else if (coloured && (final == 'J' || final == 'K' || final == 'X')) {
            return bytes.substr(at, end - at + 1);
        }
    }
    return "";
}

struct EraseCase {
    const char* name;
    void (*before)();     // drawn and sent first
    void (*change)();     // drawn next, its flush the bytes compared
    std::string withBce;  // those bytes where the terminal erases in the background in force
    std::optional<std::string> without;  // and where it does not, unless too many to spell out
};

void PrintTo(const EraseCase& c, std::ostream* out) {
    *out << c.name;
}

class Erasing : public Render, public testing::WithParamInterface<EraseCase> {
protected:
    void SetUp() override {}
    // The case's bytes on a terminal that erases as TERM's terminfo entry says; all it was sent
    // in allSent.
    std::string Draw(const char* term, std::string& allSent) {
        Open(term);
        GetParam().before();
        allSent = Sent();
        GetParam().change();
        std::string bytes = Sent();
        allSent += bytes;
        return bytes;
    }
};

// With bce, blanks in colour are erased, as cheaply as ever; without it, no erase is sent while
// a colour is in force and blanks are written instead, on the first screen too. Lines and
// characters inserted or deleted leave the terminal's own colours behind without bce, and those
// cells are written over in the same flush.
TEST_P(Erasing, UsesTheBackgroundInForceOnlyWhereTheTerminalDoes) {
    const EraseCase& c = GetParam();
    std::string allSent;
    EXPECT_EQ(Draw(ERASES_IN_COLOUR, allSent), c.withBce);
    Close();
    std::string bytes = Draw(ERASES_IN_ITS_OWN_COLOURS, allSent);
    if (c.without) {
        EXPECT_EQ(bytes, *c.without);
    }
    EXPECT_EQ(ErasedInColour(allSent), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Erasing,
    testing::Values(EraseCase{"BlankRunMidRow", DrawRowOfW,
                              [] {
                                  MoveCursor(21, 7);
                                  WritePlain(std::string(20, ' ') + "v");
                              },
                              "\x1b[21G\x1b[20X\x1b[41Gv", "\x1b[21G" + std::string(20, ' ') + "v"},
                    EraseCase{"ToTheRowsEnd", DrawRowOfW,
                              [] {
                                  MoveCursor(50, 7);
                                  ClearToLineEnd();
                              },
                              "\x1b[50G\x1b[K", "\x1b[50G" + std::string(21, ' ') + "\x1b[50G"},
                    EraseCase{"TitleBar", DrawNothing,
                              [] {
                                  SetForeground(COLOUR_BLACK);
                                  SetBackground(COLOUR_LIGHT_GREY);
                                  MoveCursor(1, 1);
                                  WriteColoured(" Title");
                                  ClearToLineEnd();
                              },
                              "\x1b[30;47m Title\x1b[K",
                              "\x1b[30;47m Title" + std::string(74, ' ') + "\r\x1b[7G"},
                    EraseCase{"ClearScreenInColour", DrawNumberedRows,
                              [] {
                                  SetBackground(1);
                                  ClearScreen();
                              },
                              "\x1b[44m\x1b[2J\x1b[H", std::nullopt},
                    EraseCase{"RowsMovedDown", DrawNumberedRows,
                              [] {
                                  for (int row = 24; row > 10; row--) {
                                      MoveCursor(1, row);
                                      WritePlain("row " + std::to_string(row - 1) + " " +
                                                 std::string(60, 'a' + (row - 1) % 26));
                                  }
                                  MoveCursor(1, 10);
                                  WritePlain(std::string(67, ' '));
                                  MoveCursor(1, 10);
                                  WritePlain("new");
                              },
                              "\x1b[A\r\x1b[M\x1b[10H\x1b[L\rnew",
                              "\x1b[A\r\x1b[M\x1b[10H\x1b[L\rnew" + std::string(77, ' ') + "\rnew"},
                    EraseCase{"CellsMovedAlong",
                              [] {
                                  MoveCursor(1, 4);
                                  WritePlain(" abcdefghijklmnopqrstuvwxyz0123456789");
                              },
                              [] {
                                  MoveCursor(11, 4);
                                  WritePlain("___jklmnopqrstuvwxyz0123456789");
                              },
                              "\x1b[11G\x1b[3@___\x1b[41G", "\x1b[11G\x1b[3@___\x1b[41G"}),
    [](const testing::TestParamInfo<EraseCase>& info) { return info.param.name; });

struct TermCase {
    const char* name;
    const char* term;  // null: not set
    bool erases;
};

void PrintTo(const TermCase& c, std::ostream* out) {
    *out << c.name;
}

class TerminfoEntry : public Render, public testing::WithParamInterface<TermCase> {
protected:
    void SetUp() override {}
};

// Whether the terminal erases in the background in force is its terminfo entry's bce flag; with
// no entry to read, blanks are written, which look right on any terminal.
TEST_P(TerminfoEntry, SaysWhetherBlankRunsAreErased) {
    Open(GetParam().term);
    DrawRowOfW();
    Sent();
    MoveCursor(21, 7);
    WritePlain(std::string(20, ' ') + "v");
    std::string bytes = Sent();
    EXPECT_EQ(bytes.find("\x1b[20X") != std::string::npos, GetParam().erases) << bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Terms, TerminfoEntry,
    testing::Values(TermCase{"Xterm256Colour", "xterm-256color", true},
                    TermCase{"LinuxConsole", "linux", true}, TermCase{"GnuScreen", "screen", false},
                    TermCase{"Tmux", "tmux-256color", false},
                    TermCase{"NoSuchTerminal", "no-such-terminal", false},
                    TermCase{"Empty", "", false}, TermCase{"Unset", nullptr, false}),
    [](const testing::TestParamInfo<TermCase>& info) { return info.param.name; });

class RenderNoColour : public Render {
protected:
    void SetUp() override {}
};

// The same bytes whether the terminal erases in the colour in force or not, since without colours
// the terminal's own are the only ones.
TEST_F(RenderNoColour, ALightBackgroundIsReverseVideoAndNoColourIsSent) {
    for (const char* term : {ERASES_IN_COLOUR, ERASES_IN_ITS_OWN_COLOURS}) {
        SCOPED_TRACE(term);
        setenv("NO_COLOR", "1", 1);
        Open(term);
        unsetenv("NO_COLOR");
        SetForeground(COLOUR_BLACK);
        SetBackground(COLOUR_LIGHT_GREY);
        WriteColoured(" title");
        SetForeground(COLOUR_WHITE);
        SetBackground(COLOUR_BLACK);
        WriteColoured(" o");
        EXPECT_EQ(Sent(), "\x1b[0m\x1b[2J\x1b[H\x1b[7m title\x1b[27m o\x1b[?25h");
        Close();
    }
}

}  // namespace
