// The real mazerun on an 80x25 pseudo-terminal, its screen read back cell by cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_checks.h"
#include "solver_run.h"
#include "tmux_session.h"

using namespace solverrun;

namespace {

using SolverScreen = SolverRun;

TEST_F(SolverScreen, DrawsTitleMazeAndNameInTheirColours) {
    PtyHandle run = Start({"-d", "0"});
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForMaze(*run, "maps/stdmap.txt")) << ScreenText(*run);

    EXPECT_EQ(RowText(*run, 1).substr(0, 21), " Mazeworth Scanner v2");
    // A blank shows no foreground, so only the letters' is checked.
    for (int column = 1; column <= 80; column++) {
        ScreenCell cell = CellAt(*run, column, 1);
        if (cell.text != " ") {
            ASSERT_EQ(cell.fg, BLACK) << "title column " << column;
        }
        ASSERT_EQ(cell.bg, LIGHT_GREY) << "title column " << column;
    }
    // Row 0 of the maze: all walls, light grey on black, column 1 blank.
    EXPECT_EQ(RowText(*run, 2), " " + Shades(78) + " ");
    ScreenCell wall = CellAt(*run, 2, 2);
    EXPECT_EQ(wall.fg, LIGHT_GREY);
    EXPECT_EQ(wall.bg, BLACK);
    // The target at (8, 1): columns 26 to 28 of row 3, white on black.
    for (int column = 26; column <= 28; column++) {
        ScreenCell cell = CellAt(*run, column, 3);
        EXPECT_EQ(cell.text, column == 27 ? "X" : " ");
        if (column == 27) {
            EXPECT_EQ(cell.fg, WHITE);
        }
        EXPECT_EQ(cell.bg, BLACK);
    }
    // A cell of the path, in the marker colours too.
    EXPECT_EQ(CellAt(*run, 11, 3).bg, BLACK);
    // The name centred on the last row, light grey on black.
    EXPECT_EQ(RowText(*run, 25).find("maps/stdmap.txt"), 33u);
    for (int column = 34; column < 34 + 15; column++) {
        EXPECT_EQ(CellAt(*run, column, 25).fg, LIGHT_GREY) << "name column " << column;
        EXPECT_EQ(CellAt(*run, column, 25).bg, BLACK) << "name column " << column;
    }
    EXPECT_TRUE(screenchecks::EveryCellColoured(*run));
    EXPECT_FALSE(CursorVisible(*run));
}

// NO_COLOR set: not one colour sent, the title bar in reverse video, and the path and the target
// still told apart by their letters. Set but empty, it asks for nothing.
TEST_F(SolverScreen, NoColorDrawsWithoutColours) {
    for (std::string value : {"1", ""}) {
        SCOPED_TRACE("NO_COLOR=" + value);
        PtyHandle run =
            StartOnPty({MAZERUN_PATH, "-d", "0"}, 80, 25, dir.string(), {"NO_COLOR=" + value});
        ASSERT_TRUE(run);
        ASSERT_TRUE(WaitForMaze(*run, "maps/stdmap.txt")) << ScreenText(*run);
        EXPECT_EQ(CellText(*run, 3, 1), " o ");
        EXPECT_EQ(CellText(*run, 8, 1), " X ");
        if (!value.empty()) {
            EXPECT_EQ(screenchecks::ColourParameters(Output(*run)), std::vector<std::string>{});
            for (int column = 1; column <= 80; column++) {
                ASSERT_TRUE(CellAt(*run, column, 1).reverse) << "title column " << column;
            }
            EXPECT_FALSE(CellAt(*run, 2, 2).reverse);
            EXPECT_FALSE(CellAt(*run, 11, 3).reverse);
        } else {
            EXPECT_TRUE(screenchecks::EveryCellColoured(*run));
        }
        SendKeys(*run, "q");
        EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
        EXPECT_TRUE(screenchecks::TerminalRestored(*run));
    }
}

// Each ask says first, on a row of its own, why the name was refused.
TEST_F(SolverScreen, PromptsUntilAnExistingFileIsNamed) {
    Write("good.txt", CorridorMap());
    fs::create_directory(dir / "adir");
    PtyHandle run = Start({"-m", "nosuch.txt", "-d", "0"});
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForRowText(*run, 2, PROMPT, TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(RowText(*run, 1).substr(0, 50), "cannot read nosuch.txt: No such file or directory ");
    EXPECT_TRUE(CursorVisible(*run));
    SendKeys(*run, "adir\r");  // a directory is no map file either
    ASSERT_TRUE(WaitForRowText(*run, 4, PROMPT, TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(RowText(*run, 3).substr(0, 33), "cannot read adir: Is a directory ");
    // The answer stays on its row, in the window's colours too, and each ask takes the next rows.
    EXPECT_EQ(RowText(*run, 2).substr(0, 38), std::string(PROMPT) + "adir ");
    EXPECT_TRUE(screenchecks::EveryCellColoured(*run));
    SendKeys(*run, "nosuch.txt\r");
    ASSERT_TRUE(WaitForRowText(*run, 6, PROMPT, TIMEOUT_MS)) << ScreenText(*run);
    SendKeys(*run, "good.txt\r");
    ASSERT_TRUE(WaitForMaze(*run, "good.txt")) << ScreenText(*run);
    EXPECT_EQ(RowText(*run, 1).substr(0, 21), " Mazeworth Scanner v2");
}

TEST_F(SolverScreen, EndOfInputAtThePromptIsAnError) {
    PtyHandle run = Start({"-m", "nosuch.txt"});
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForText(*run, PROMPT, TIMEOUT_MS));
    SendKeys(*run, "\x04");
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{1, 0}));
    EXPECT_NE(ScreenText(*run).find("mazerun: no map file given"), std::string::npos);
    EXPECT_TRUE(screenchecks::TerminalRestored(*run));
}

struct AnswerCase {
    const char* name;
    std::string typed;  // at the prompt, Enter included
    std::string taken;  // the map name the solver then shows
};

void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << c.name;
}

class PromptAnswer : public SolverRun, public testing::WithParamInterface<AnswerCase> {};

// The answer is the whole line, without the blanks around it: a name with a space in it is one
// name, even where its first word names a map too.
TEST_P(PromptAnswer, IsTheWholeLineTrimmed) {
    Write("my", CorridorMap());
    Write("my maze.txt", CorridorMap());
    PtyHandle run = Start({"-m", "nosuch.txt", "-d", "0"});
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForText(*run, PROMPT, TIMEOUT_MS));
    SendKeys(*run, GetParam().typed);
    ASSERT_TRUE(WaitForMaze(*run, GetParam().taken)) << ScreenText(*run);
    std::string nameRow = RowText(*run, 25);
    EXPECT_EQ(nameRow.substr(nameRow.find_first_not_of(' '), GetParam().taken.size() + 1),
              GetParam().taken + " ")
        << nameRow;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PromptAnswer,
    testing::Values(AnswerCase{"SpaceInside", "my maze.txt\r", "my maze.txt"},
                    AnswerCase{"BlanksAround", "   my maze.txt  \r", "my maze.txt"},
                    AnswerCase{"BlankLineWaitsOn", "  \r\rmy\r", "my"},
                    // Typed as a terminal sends it: the Backspace within the line takes "x".
                    AnswerCase{"Edited",
                               "my mxaze.txt\x1b[D\x1b[D\x1b[D\x1b[D\x1b[D\x1b[D\x1b[D\x7f\r",
                               "my maze.txt"}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

// Esc and Ctrl+C give up the question as the end of input does. Ctrl+C is a key from the moment
// the question shows, not a signal that would end the program before it says why.
TEST_F(SolverScreen, CancelAtThePromptIsAnError) {
    for (std::string key : {"\x1b", "\x03"}) {
        PtyHandle run = Start({"-m", "nosuch.txt"});
        ASSERT_TRUE(run);
        ASSERT_TRUE(WaitForText(*run, PROMPT, TIMEOUT_MS));
        EXPECT_EQ(TerminalModes(*run).c_cc[VINTR], _POSIX_VDISABLE);
        SendKeys(*run, "maze" + key);
        EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{1, 0}));
        EXPECT_NE(ScreenText(*run).find("mazerun: no map file given"), std::string::npos)
            << ScreenText(*run);
        EXPECT_TRUE(screenchecks::TerminalRestored(*run));
    }
}

// A typed name over 255 bytes is refused whole, with the system's reason, even where its first
// 255 name a map; a typed path longer than 255 bytes is taken.
TEST_F(SolverScreen, ATypedNameLongerThan255IsRefusedAndALongerPathTaken) {
    std::string name(255, 'a');
    Write(name, CorridorMap());
    const std::string folder(200, 'd');
    fs::create_directory(dir / folder);
    Write(folder + "/" + name, CorridorMap());
    PtyHandle run = Start({"-m", "nosuch.txt", "-d", "0"});
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForRowText(*run, 2, PROMPT, TIMEOUT_MS)) << ScreenText(*run);
    SendKeys(*run, name + "b\r");
    ASSERT_TRUE(WaitForRowText(*run, 4, PROMPT, TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_TRUE(RowText(*run, 3).starts_with("cannot read aaaa")) << RowText(*run, 3);
    EXPECT_NE(RowText(*run, 3).find("aab: File name too long "), std::string::npos)
        << RowText(*run, 3);
    SendKeys(*run, folder + "/" + name + "\r");
    ASSERT_TRUE(WaitForMaze(*run, "dddd")) << ScreenText(*run);
    EXPECT_EQ(CellText(*run, 8, 1), " X ");
}

TEST_F(SolverScreen, ANameLongerThan255IsNeverCutShort) {
    std::string name(255, 'a');
    Write(name, CorridorMap());  // the first 255 bytes of the longer name
    PtyHandle run = Start({"-d", "0", "-m", name + "b"});
    ASSERT_TRUE(run);
    EXPECT_TRUE(WaitForText(*run, PROMPT, TIMEOUT_MS));
}

TEST_F(SolverScreen, AnyKeyEndsWithTheTerminalRestored) {
    for (std::string key : {"q", "\x1b[15~", " "}) {
        PtyHandle run = Start({"-d", "0"});
        ASSERT_TRUE(run);
        ASSERT_TRUE(WaitForMaze(*run, "maps/stdmap.txt")) << ScreenText(*run);
        SendKeys(*run, key);
        EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
        EXPECT_TRUE(screenchecks::TerminalRestored(*run));
    }
}

TEST_F(SolverScreen, KeepsToTheTopLeftWindowOfALargerTerminal) {
    PtyHandle run = Start({"-d", "0"}, 120, 40);
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForMaze(*run, "maps/stdmap.txt")) << ScreenText(*run);
    EXPECT_EQ(CellAt(*run, 80, 1).bg, LIGHT_GREY);
    EXPECT_EQ(CellAt(*run, 80, 25).bg, BLACK);
    EXPECT_TRUE(screenchecks::EveryCellColoured(*run));
    // The rest of the terminal is not the window's, and keeps the terminal's own colours.
    for (auto [column, row] : {std::pair{81, 1}, {120, 25}, {1, 26}, {120, 40}}) {
        EXPECT_EQ(CellAt(*run, column, row).bg, DEFAULT_COLOUR) << column << "," << row;
        EXPECT_EQ(CellAt(*run, column, row).text, " ") << column << "," << row;
    }
    EXPECT_EQ(CellAt(*run, 2, 2).text, SHADE);
    EXPECT_EQ(CellAt(*run, 27, 3).text, "X");
}

// Run where the working directory has no maps/, an installed mazerun shows the shipped maze from
// where the install put it (here the source tree's maps/, which the install copies).
TEST_F(SolverScreen, ShowsTheInstalledMazeWhenNoneIsHere) {
    fs::remove_all(dir / "maps");
    PtyHandle run = StartOnPty({MAZERUN_SOURCE_MAPS_PATH, "-d", "0"}, 80, 25, dir.string());
    ASSERT_TRUE(run);
    WaitForMaze(*run, MAPS_DIR "/stdmap.txt");
    EXPECT_TRUE(RowText(*run, 1).starts_with(
        " Mazeworth Scanner v2  shortest path 82 steps, 316 cells reached"))
        << RowText(*run, 1);
    SendKeys(*run, "k");
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
}

// A mistake on the command line is told before the terminal is taken: its two lines on the
// screen as it was, not one escape sequence, and no maze.
TEST_F(SolverScreen, AMistakeInTheArgumentsDrawsNothing) {
    PtyHandle run = Start({"-d", "0", "maze.txt", "-M"});
    ASSERT_TRUE(run);
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{2, 0})) << ScreenText(*run);
    std::string mistake = "mazerun: unknown option -M";
    std::string usage = "usage: mazerun [-a NAME] [-d MILLISECONDS] [--cast FILE] [[-m] MAPFILE]";
    EXPECT_EQ(RowText(*run, 1), mistake + std::string(80 - mistake.size(), ' '));
    EXPECT_EQ(RowText(*run, 2), usage + std::string(80 - usage.size(), ' '));
    EXPECT_EQ(RowText(*run, 3), std::string(80, ' '));
    EXPECT_EQ(Output(*run).find('\x1b'), std::string::npos) << Output(*run);
}

// A name too long for the title keeps both its ends, which tell names apart, around a "…"; the
// delay keeps its place at the right end.
TEST_F(SolverScreen, CutsALongNameInTheTitleInTheMiddle) {
    std::string head = "0123456789abcdefghij";
    std::string tail = "ABCDEFGHIJ0123456789";
    std::string name = head + std::string(30, '-') + tail;
    WriteCorridor(name);
    PtyHandle run = Start({"-d", "2000", name});
    ASSERT_TRUE(run);
    std::string title = " Mazeworth Scanner v2  " + head + "\u2026" + tail + "  delay 2000 ms ";
    ASSERT_TRUE(WaitForRowText(*run, 1, title, TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(RowText(*run, 1), title);
}

TEST_F(SolverScreen, RefusesATerminalSmallerThanTheWindow) {
    PtyHandle run = Start({"-d", "0"}, 80, 23);
    ASSERT_TRUE(run);
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{1, 0}));
    EXPECT_NE(ScreenText(*run).find("mazerun: the terminal is 80x23; it needs at least 80x24"),
              std::string::npos)
        << ScreenText(*run);
}

// The rows of the solved shipped maze as the terminal shows them, the key pressed after.
std::vector<std::string> SolvedRows(PtyHandle run, int rows) {
    std::vector<std::string> seen;
    EXPECT_TRUE(WaitForRowText(*run, 1, "shortest path 82 steps, 316 cells reached", TIMEOUT_MS))
        << ScreenText(*run);
    WaitForQuiet(*run, 200, TIMEOUT_MS);
    for (int row = 1; row <= rows; row++) {
        seen.push_back(RowText(*run, row));
    }
    SendKeys(*run, "k");
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
    EXPECT_TRUE(screenchecks::TerminalRestored(*run));
    return seen;
}

// On 80x24, the size most terminals start at, the shipped maze shows whole, row by row as on
// 80x25: the title and its 23 rows, the target on the last one. Only the name row is left out.
TEST_F(SolverScreen, ShowsTheShippedMazeWholeOn80x24) {
    fs::copy_file(MAPS_DIR "/stdmap.txt", dir / "maps/stdmap.txt",
                  fs::copy_options::overwrite_existing);
    PtyHandle tallRun = Start({"-d", "0"}, 80, 25);
    ASSERT_TRUE(tallRun);
    std::vector<std::string> tall = SolvedRows(std::move(tallRun), 25);
    PtyHandle shortRun = Start({"-d", "0"}, 80, 24);
    ASSERT_TRUE(shortRun);
    std::vector<std::string> low = SolvedRows(std::move(shortRun), 24);
    for (int row = 1; row <= 24; row++) {
        EXPECT_EQ(low[row - 1], tall[row - 1]) << "row " << row;
    }
    EXPECT_NE(low[23].find(" X "), std::string::npos) << low[23];
    EXPECT_EQ(low[23].find("stdmap"), std::string::npos) << low[23];
}

TEST_F(SolverScreen, ShowsTheMazeInTmux) {
    TmuxHandle tmux = StartTmux("cd " + dir.string() + " && " + MAZERUN_PATH + " -d 0");
    ASSERT_TRUE(tmux);
    ASSERT_TRUE(WaitForPaneText(*tmux, "maps/stdmap.txt\n", TIMEOUT_MS)) << CapturePane(*tmux);
    std::string pane = CapturePane(*tmux);
    EXPECT_EQ(pane.substr(0, 21), " Mazeworth Scanner v2");
    EXPECT_NE(pane.find(" X "), std::string::npos);
    SendKeysTmux(*tmux, "k");
    EXPECT_EQ(WaitForPaneExit(*tmux, TIMEOUT_MS), (ExitStatus{0, 0}));
}

}  // namespace
