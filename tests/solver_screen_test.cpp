// The real mazerun on an 80x25 pseudo-terminal, its screen read back cell by cell.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pty_screen.h"
#include "scratch_dir.h"
#include "tmux_session.h"

using namespace screentest;
namespace fs = std::filesystem;

namespace {

constexpr int TIMEOUT_MS = 10000;
constexpr char SHADE[] = "\u2591";
constexpr int BLACK = 0;
constexpr int LIGHT_GREY = 7;
constexpr int WHITE = 15;

// A small maze: a corridor from M along row 1 to the X at its end, all else wall.
std::string SmallMap() {
    std::string text;
    for (int row = 0; row < 23; row++) {
        std::string line(26, '\xB0');
        if (row == 1) {
            line.replace(1, 5, "M   X");
        }
        text += line + "\n";
    }
    return text;
}

class SolverScreen : public InScratchDir<> {
protected:
    void SetUp() override {
        InScratchDir::SetUp();
        fs::create_directory(dir / "maps");
        Write("maps/stdmap.txt", SmallMap());
    }
    PtyHandle Start(std::vector<std::string> arguments, int cols = 80, int rows = 25) {
        arguments.insert(arguments.begin(), MAZERUN_PATH);
        return StartOnPty(arguments, cols, rows, dir.string());
    }
    // Waits for the finished screen: the name row is the last thing drawn before the key wait.
    static void WaitForMaze(PtyRun& run, const std::string& name) {
        ASSERT_TRUE(WaitForRowText(run, 25, name, TIMEOUT_MS)) << ScreenText(run);
        WaitForQuiet(run, 200, TIMEOUT_MS);
    }
};

TEST_F(SolverScreen, DrawsTitleMazeAndNameInTheirColours) {
    PtyHandle run = Start({"-d", "0"});
    ASSERT_TRUE(run);
    WaitForMaze(*run, "maps/stdmap.txt");

    EXPECT_EQ(RowText(*run, 1).substr(0, 21), " Mazeworth Scanner v2");
    for (int column = 1; column <= 80; column++) {
        ScreenCell cell = CellAt(*run, column, 1);
        ASSERT_EQ(cell.fg, BLACK) << "title column " << column;
        ASSERT_EQ(cell.bg, LIGHT_GREY) << "title column " << column;
    }
    // Row 0 of the maze: all walls, in the terminal's own colours, column 1 blank.
    EXPECT_EQ(
        RowText(*run, 2), " " + [] {
            std::string walls;
            for (int i = 0; i < 78; i++)
                walls += SHADE;
            return walls;
        }() + " ");
    ScreenCell wall = CellAt(*run, 2, 2);
    EXPECT_EQ(wall.fg, DEFAULT_COLOUR);
    EXPECT_EQ(wall.bg, DEFAULT_COLOUR);
    // The target at (5, 1): columns 17 to 19 of row 3, white on black.
    for (int column = 17; column <= 19; column++) {
        ScreenCell cell = CellAt(*run, column, 3);
        EXPECT_EQ(cell.text, column == 18 ? "X" : " ");
        EXPECT_EQ(cell.fg, WHITE);
        EXPECT_EQ(cell.bg, BLACK);
    }
    // A free cell is drawn as blanks in the marker colours.
    EXPECT_EQ(CellAt(*run, 11, 3).bg, BLACK);
    EXPECT_FALSE(CursorVisible(*run));
}

TEST_F(SolverScreen, CentresTheMapNameOnTheLastRow) {
    struct Case {
        std::string name;
        int column;
    };
    for (const Case& c : {Case{"ten-ch.txt", 37}, Case{"fifteen-chr.txt", 34}}) {
        SCOPED_TRACE(c.name);
        Write(c.name, SmallMap());
        PtyHandle run = Start({"-d", "0", "-m", c.name});
        ASSERT_TRUE(run);
        WaitForMaze(*run, c.name);
        std::string row = RowText(*run, 25);
        EXPECT_EQ(row.find(c.name), static_cast<size_t>(c.column - 1)) << row;
        EXPECT_EQ(CellAt(*run, c.column, 25).fg, DEFAULT_COLOUR);
    }
}

TEST_F(SolverScreen, ALongNameStaysOnItsRowWithoutScrollingTheMaze) {
    std::string name(120, 'n');
    Write(name, SmallMap());
    PtyHandle run = Start({"-d", "0", "-m", name});
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForRowText(*run, 25, "nnnn", TIMEOUT_MS));
    WaitForQuiet(*run, 200, TIMEOUT_MS);
    EXPECT_EQ(RowText(*run, 1).substr(0, 21), " Mazeworth Scanner v2");
    EXPECT_EQ(RowText(*run, 25).substr(0, 2), " n");
}

TEST_F(SolverScreen, PromptsUntilAnExistingFileIsNamed) {
    Write("good.txt", SmallMap());
    fs::create_directory(dir / "adir");
    PtyHandle run = Start({"-m", "nosuch.txt", "-d", "0"});
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForText(*run, "please specify a valid mapfile > ", TIMEOUT_MS));
    SendKeys(*run, "adir\r");  // a directory is no map file either
    ASSERT_TRUE(WaitForRowText(*run, 2, "please specify a valid mapfile > ", TIMEOUT_MS))
        << ScreenText(*run);
    SendKeys(*run, "good.txt\r");
    WaitForMaze(*run, "good.txt");
    EXPECT_EQ(RowText(*run, 1).substr(0, 21), " Mazeworth Scanner v2");
}

TEST_F(SolverScreen, EndOfInputAtThePromptIsAnError) {
    PtyHandle run = Start({"-m", "nosuch.txt"});
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForText(*run, "please specify a valid mapfile > ", TIMEOUT_MS));
    SendKeys(*run, "\x04");
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{1, 0}));
    EXPECT_NE(ScreenText(*run).find("mazerun: no map file given"), std::string::npos);
    EXPECT_EQ(ModeDifferences(InitialModes(*run), TerminalModes(*run)), "");
}

TEST_F(SolverScreen, ANameLongerThan255IsNeverCutShort) {
    std::string name(255, 'a');
    Write(name, SmallMap());  // the first 255 bytes of the longer name
    PtyHandle run = Start({"-d", "0", "-m", name + "b"});
    ASSERT_TRUE(run);
    EXPECT_TRUE(WaitForText(*run, "please specify a valid mapfile > ", TIMEOUT_MS));
}

TEST_F(SolverScreen, AnyKeyEndsWithTheTerminalRestored) {
    for (std::string key : {"q", "\x1b[15~", " "}) {
        PtyHandle run = Start({"-d", "0"});
        ASSERT_TRUE(run);
        WaitForMaze(*run, "maps/stdmap.txt");
        SendKeys(*run, key);
        EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
        EXPECT_TRUE(CursorVisible(*run));
        EXPECT_EQ(ModeDifferences(InitialModes(*run), TerminalModes(*run)), "");
    }
}

TEST_F(SolverScreen, KeepsToTheTopLeftWindowOfALargerTerminal) {
    PtyHandle run = Start({"-d", "0"}, 120, 40);
    ASSERT_TRUE(run);
    WaitForMaze(*run, "maps/stdmap.txt");
    EXPECT_EQ(CellAt(*run, 80, 1).bg, LIGHT_GREY);
    EXPECT_NE(CellAt(*run, 81, 1).bg, LIGHT_GREY);
    EXPECT_EQ(CellAt(*run, 81, 1).text, " ");
    EXPECT_EQ(CellAt(*run, 2, 2).text, SHADE);
    EXPECT_EQ(CellAt(*run, 18, 3).text, "X");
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

// The line naming the ignored arguments comes after the terminal is given back: whole, on a row
// of its own below the maze's name row (its line feed scrolls the screen up by one).
TEST_F(SolverScreen, NamesIgnoredArgumentsAfterTheScreen) {
    PtyHandle run = Start({"-M", "maze.txt", "-d", "0"});
    ASSERT_TRUE(run);
    WaitForMaze(*run, "maps/stdmap.txt");
    EXPECT_EQ(ScreenText(*run).find("ignored"), std::string::npos);
    SendKeys(*run, "k");
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
    std::string line = "mazerun: ignored: -M maze.txt";
    EXPECT_EQ(RowText(*run, 23).find("maps/stdmap.txt"), 33u) << ScreenText(*run);
    EXPECT_EQ(RowText(*run, 24), line + std::string(80 - line.size(), ' ')) << ScreenText(*run);
}

TEST_F(SolverScreen, RefusesATerminalSmallerThanTheWindow) {
    PtyHandle run = Start({"-d", "0"}, 80, 24);
    ASSERT_TRUE(run);
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{1, 0}));
    EXPECT_NE(ScreenText(*run).find("mazerun: the terminal is 80x24; it needs at least 80x25"),
              std::string::npos)
        << ScreenText(*run);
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
