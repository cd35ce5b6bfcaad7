// The keys that steer the flood while mazerun draws it with a delay, on an 80x25 pseudo-terminal:
// pause, steps forward and back, speed, finishing at once, and the keys it leaves for its key
// wait. Delays are long, so that what a key does is never overtaken by the flood under load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maze/map_file.h"
#include "screen_checks.h"
#include "solver_run.h"
#include "view/view.h"

using namespace screenchecks;
using namespace solverrun;

namespace {

constexpr char RIGHT[] = "\x1b[C";
constexpr char LEFT[] = "\x1b[D";
// The corridor of maze.txt: row 1, the start in column 1 and six free cells after it, numbered
// with their column; the target in column 8.
constexpr int CORRIDOR_ROW = 1;
constexpr int CORRIDOR_CELLS = 7;
constexpr char FINAL_TITLE[] = "shortest path 7 steps, 7 cells reached";

std::string Repeat(const std::string& keys, int times) {
    std::string all;
    for (int i = 0; i < times; i++) {
        all += keys;
    }
    return all;
}

// The title while the flood runs: the map's name, and the delay at the right end.
std::string FloodTitle(const std::string& state) {
    std::string left = " Mazeworth Scanner v2  maze.txt";
    return left + std::string(80 - left.size() - state.size(), ' ') + state;
}

// How many corridor cells show their number.
int Shown(const PtyRun& run) {
    int shown = 0;
    for (int column = 1; column <= CORRIDOR_CELLS; column++) {
        shown += CellText(run, column, CORRIDOR_ROW) == " " + std::to_string(column) + " ";
    }
    return shown;
}

bool WaitForShown(PtyRun& run, int shown) {
    for (int waited = 0; Shown(run) != shown && waited < TIMEOUT_MS; waited += 20) {
        Pump(run, 20);
    }
    return Shown(run) == shown;
}

// Every screen cell of the grid rows and the name row, with its colours.
using Cells = std::vector<ScreenCell>;
Cells GridAndNameCells(const PtyRun& run) {
    Cells cells;
    for (int row = 2; row <= 25; row++) {
        for (int column = 1; column <= 80; column++) {
            cells.push_back(CellAt(run, column, row));
        }
    }
    return cells;
}

// The grid cells (column, row) whose look differs between two captures; (-1, -1) for a change
// outside the grid.
std::vector<std::pair<int, int>> ChangedCells(const Cells& before, const Cells& after) {
    std::vector<std::pair<int, int>> changed;
    for (size_t i = 0; i < before.size(); i++) {
        const ScreenCell& a = before[i];
        const ScreenCell& b = after[i];
        // A blank shows its background only.
        if (a.text == b.text && (a.fg == b.fg || a.text == " ") && a.bg == b.bg) {
            continue;
        }
        int row = static_cast<int>(i / 80) + 2;
        int column = static_cast<int>(i % 80) + 1;
        std::pair<int, int> cell = {-1, -1};
        if (row <= ScreenRow((MAP_ROWS - 1)) && column >= ScreenColumn(0) &&
            column < ScreenColumn(MAP_COLUMNS)) {
            cell = {(column - ScreenColumn(0)) / 3, row - ScreenRow(0)};
        }
        if (changed.empty() || changed.back() != cell) {
            changed.push_back(cell);
        }
    }
    return changed;
}

class FloodKeys : public SolverRun {
protected:
    // mazerun on the corridor, paused right after it has drawn the start; the title shows the
    // delay before the pause and says "paused" once the key is taken.
    PtyHandle StartPaused(int delay) {
        PtyHandle run = StartFlood(delay);
        if (run) {
            SendKeys(*run, " ");
            EXPECT_TRUE(WaitForTitle(*run, "paused  " + DelayText(delay))) << ScreenText(*run);
            WaitForQuiet(*run, 200, TIMEOUT_MS);
        }
        return run;
    }
    // mazerun on the corridor once the start's number is on the screen.
    PtyHandle StartFlood(int delay) {
        PtyHandle run = Start({"-d", std::to_string(delay), "-m", "maze.txt"});
        if (!run) {
            ADD_FAILURE() << "mazerun did not start";
            return run;
        }
        EXPECT_TRUE(WaitForShown(*run, 1)) << ScreenText(*run);
        EXPECT_EQ(RowText(*run, 1), FloodTitle(DelayText(delay))) << ScreenText(*run);
        return run;
    }
    static std::string DelayText(int delay) { return "delay " + std::to_string(delay) + " ms "; }
    static bool WaitForTitle(PtyRun& run, const std::string& state) {
        return WaitForRowText(run, 1, FloodTitle(state), TIMEOUT_MS);
    }
    // The final screen, and then the usual key wait, which a key ends.
    static void ExpectFinalScreenAndKeyWait(PtyRun& run) {
        ASSERT_TRUE(WaitForRowText(run, 1, FINAL_TITLE, TIMEOUT_MS)) << ScreenText(run);
        for (int column = 1; column <= CORRIDOR_CELLS; column++) {
            EXPECT_EQ(CellText(run, column, CORRIDOR_ROW), " o ") << column;
        }
        EXPECT_TRUE(WaitForQuiet(run, 300, TIMEOUT_MS));
        SendKeys(run, "q");
        EXPECT_EQ(WaitForExit(run, TIMEOUT_MS), (ExitStatus{0, 0}));
    }
};

TEST_F(FloodKeys, PauseHoldsTheNumbersStillUntilSpaceAgain) {
    PtyHandle run = StartPaused(300);
    ASSERT_TRUE(run);
    std::vector<std::string> held = Snapshot(*run);
    Pump(*run, 1500);  // five delays
    EXPECT_EQ(Snapshot(*run), held);

    SendKeys(*run, " ");
    EXPECT_TRUE(WaitForTitle(*run, DelayText(300))) << ScreenText(*run);
    ExpectFinalScreenAndKeyWait(*run);
}

struct StepCase {
    const char* name;
    std::string setup;  // keys first, while paused
    std::string keys;
    int change;  // +1: the next cell numbered; -1: the last taken back; 0: nothing changes
};

void PrintTo(const StepCase& c, std::ostream* out) {
    *out << c.name;
}

class Steps : public FloodKeys, public testing::WithParamInterface<StepCase> {};

// "+" then "-" around each group of keys is a fence: once the title shows its delay, the keys
// before it have been acted on.
TEST_P(Steps, ChangeExactlyTheCellTheyStepOver) {
    const StepCase& c = GetParam();
    PtyHandle run = StartPaused(2000);
    ASSERT_TRUE(run);
    SendKeys(*run, c.setup + "+");
    ASSERT_TRUE(WaitForTitle(*run, "paused  delay 1000 ms ")) << ScreenText(*run);
    Cells before = GridAndNameCells(*run);
    int shown = Shown(*run);

    SendKeys(*run, c.keys + "-");
    ASSERT_TRUE(WaitForTitle(*run, "paused  delay 2000 ms ")) << ScreenText(*run);
    WaitForQuiet(*run, 100, TIMEOUT_MS);
    // However far back the keys step, the flood keeps its start.
    EXPECT_EQ(CellText(*run, 1, CORRIDOR_ROW), " 1 ") << ScreenText(*run);
    std::vector<std::pair<int, int>> changed = ChangedCells(before, GridAndNameCells(*run));
    if (c.change == 0) {
        EXPECT_TRUE(changed.empty()) << ScreenText(*run);
        return;
    }
    int column = c.change > 0 ? shown + 1 : shown;
    EXPECT_EQ(changed, (std::vector<std::pair<int, int>>{{column, CORRIDOR_ROW}}))
        << ScreenText(*run);
    EXPECT_EQ(Shown(*run), shown + c.change);
    if (c.change < 0) {
        // As before it was numbered: a free cell, blank on black.
        for (int i = 0; i < 3; i++) {
            ScreenCell cell = CellAt(*run, ScreenColumn(column) + i, ScreenRow(CORRIDOR_ROW));
            EXPECT_EQ(cell.text, " ");
            EXPECT_EQ(cell.bg, BLACK);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Steps,
    testing::Values(
        StepCase{"RightDrawsTheNextCell", "", RIGHT, +1},
        StepCase{"FullStopDrawsTheNextCell", "", ".", +1},
        StepCase{"LeftTakesTheLastCellBack", Repeat(RIGHT, 2), LEFT, -1},
        StepCase{"RightThenLeftLeaveTheScreenAsItWas", "", std::string(RIGHT) + LEFT, 0},
        StepCase{"LeftAtTheStartDoesNothingMore", Repeat(LEFT, CORRIDOR_CELLS), LEFT, 0},
        StepCase{"RightAfterTheLastCellDoesNothing", Repeat(RIGHT, CORRIDOR_CELLS), RIGHT, 0}),
    [](const testing::TestParamInfo<StepCase>& info) { return info.param.name; });

struct SpeedCase {
    const char* name;
    std::string keys;
    int delay;  // shown in the title afterwards
};

void PrintTo(const SpeedCase& c, std::ostream* out) {
    *out << c.name;
}

class Speed : public FloodKeys, public testing::WithParamInterface<SpeedCase> {};

// From 2000 ms; each case ends on a key whose result tells whether the bound held before it.
TEST_P(Speed, ChangesTheDelayInTheTitleWithinItsBounds) {
    const SpeedCase& c = GetParam();
    PtyHandle run = StartPaused(2000);
    ASSERT_TRUE(run);
    SendKeys(*run, c.keys);
    EXPECT_TRUE(WaitForTitle(*run, "paused  " + DelayText(c.delay))) << ScreenText(*run);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Speed,
    testing::Values(SpeedCase{"PlusHalves", "+", 1000}, SpeedCase{"MinusDoublesBack", "+-", 2000},
                    SpeedCase{"MinusStopsAtTwoSeconds", "-+", 1000},
                    SpeedCase{"PlusStopsAtOneMillisecond", std::string(12, '+') + "-", 2},
                    SpeedCase{"HalvesRoundDown", "++++-", 250}),
    [](const testing::TestParamInfo<SpeedCase>& info) { return info.param.name; });

// With the delay running, not paused, a change shows at once.
TEST_F(FloodKeys, TheTitleShowsAChangedDelayWhileTheFloodRuns) {
    PtyHandle run = StartFlood(2000);
    ASSERT_TRUE(run);
    SendKeys(*run, "+");
    EXPECT_TRUE(WaitForTitle(*run, DelayText(1000))) << ScreenText(*run);
}

struct FinishCase {
    const char* name;
    const char* keys;
};

void PrintTo(const FinishCase& c, std::ostream* out) {
    *out << c.name;
}

class Finish : public FloodKeys, public testing::WithParamInterface<FinishCase> {};

// At 5 s a cell the rest of the corridor would take half a minute.
TEST_P(Finish, ReachesTheFinalScreenAtOnceThenWaitsForAKey) {
    PtyHandle run = StartFlood(5000);
    ASSERT_TRUE(run);
    SendKeys(*run, GetParam().keys);
    ExpectFinalScreenAndKeyWait(*run);
}

INSTANTIATE_TEST_SUITE_P(Keys, Finish,
                         testing::Values(FinishCase{"Esc", "\x1b"}, FinishCase{"Enter", "\r"},
                                         FinishCase{"EscWhilePaused", " \x1b"}),
                         [](const testing::TestParamInfo<FinishCase>& info) {
                             return info.param.name;
                         });

struct OtherKeyCase {
    const char* name;
    bool paused;
    const char* keys;
};

void PrintTo(const OtherKeyCase& c, std::ostream* out) {
    *out << c.name;
}

class OtherKey : public FloodKeys, public testing::WithParamInterface<OtherKeyCase> {};

// The key would end the program at the key wait after the flood, so the flood finishes at once
// for it, even at a pace that would take hours, and the key wait then takes the key. The keys
// after it are not read at all: a Space after it pauses nothing. The finished screen, its path
// marked, stays one row up, as the shell's prompt comes below it (its title row scrolled away).
TEST_P(OtherKey, FinishesTheFloodAndEndsTheProgramAtOnce) {
    const OtherKeyCase& c = GetParam();
    constexpr int HOURS_TO_FINISH = 1000000;  // milliseconds a cell
    PtyHandle run = c.paused ? StartPaused(HOURS_TO_FINISH) : StartFlood(HOURS_TO_FINISH);
    ASSERT_TRUE(run);
    size_t before = Output(*run).size();
    SendKeys(*run, c.keys);
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0})) << ScreenText(*run);
    EXPECT_EQ(Output(*run).substr(before).find("paused"), std::string::npos);
    for (int column = 1; column <= CORRIDOR_CELLS; column++) {
        EXPECT_EQ(CellText(*run, column, CORRIDOR_ROW - 1), " o ") << column << ScreenText(*run);
    }
    EXPECT_TRUE(TerminalRestored(*run));
}

INSTANTIATE_TEST_SUITE_P(Keys, OtherKey,
                         testing::Values(OtherKeyCase{"Letter", false, "q"},
                                         OtherKeyCase{"LetterThenSpace", false, "q "},
                                         OtherKeyCase{"FunctionKey", false, "\x1b[15~"},
                                         OtherKeyCase{"LetterWhilePaused", true, "q"}),
                         [](const testing::TestParamInfo<OtherKeyCase>& info) {
                             return info.param.name;
                         });

struct FinishedCase {
    const char* name;
    std::string keys;
};

void PrintTo(const FinishedCase& c, std::ostream* out) {
    *out << c.name;
}

class FinishedScreen : public FloodKeys, public testing::WithParamInterface<FinishedCase> {};

// However the flood was steered on its way, the finished screen is the one a flood left alone
// ends on, cell by cell and colour by colour: the title bar's colours, which a pause or a change
// of speed puts in force, never spread to the rest.
TEST_P(FinishedScreen, LooksAsAfterAFloodLeftAlone) {
    std::vector<std::string> alone;
    {
        PtyHandle run = Start({"-d", "0", "-m", "maze.txt"});
        ASSERT_TRUE(run);
        ASSERT_TRUE(WaitForMaze(*run, "maze.txt")) << ScreenText(*run);
        alone = Snapshot(*run);
    }
    PtyHandle run = StartFlood(2000);
    ASSERT_TRUE(run);
    SendKeys(*run, GetParam().keys);
    ASSERT_TRUE(WaitForRowText(*run, 1, FINAL_TITLE, TIMEOUT_MS)) << ScreenText(*run);
    WaitForScreen(*run, alone, TIMEOUT_MS);
    EXPECT_EQ(Snapshot(*run), alone);
    for (int column = 1; column <= 80; column++) {
        ASSERT_EQ(CellAt(*run, column, 25).bg, BLACK) << "name row, column " << column;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FinishedScreen,
    testing::Values(FinishedCase{"Esc", "\x1b"}, FinishedCase{"SpaceThenEsc", " \x1b"},
                    FinishedCase{"SpaceThenEnter", " \r"},
                    FinishedCase{"SpaceRightThenEsc", std::string(" ") + RIGHT + "\x1b"},
                    FinishedCase{"SpaceRightLeftThenEnter", std::string(" ") + RIGHT + LEFT + "\r"},
                    FinishedCase{"FasterThenEsc", "+\x1b"}),
    [](const testing::TestParamInfo<FinishedCase>& info) { return info.param.name; });

// What follows the key stays typed, in order, for whoever reads the terminal next.
TEST_F(FloodKeys, KeysAfterAnotherKeyReachTheShellInOrder) {
    PtyHandle run = StartShell(dir.string(), TIMEOUT_MS);
    ASSERT_TRUE(run);
    SendKeys(*run, std::string(MAZERUN_PATH) + " -d 300 -m maze.txt\r");
    ASSERT_TRUE(WaitForText(*run, "delay 300 ms", TIMEOUT_MS)) << ScreenText(*run);
    SendKeys(*run, "q echo kept$((6 * 7))\r");
    EXPECT_TRUE(WaitForText(*run, "kept42", TIMEOUT_MS)) << ScreenText(*run);
    SendKeys(*run, "exit\r");
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
}

TEST_F(FloodKeys, AResizeDuringAPauseBringsTheScreenBack) {
    PtyHandle run = StartPaused(2000);
    ASSERT_TRUE(run);
    ExpectTooSmallThenBack(*run, "mazerun", 60, 20);

    // Still paused, and still steered.
    int shown = Shown(*run);
    SendKeys(*run, RIGHT);
    EXPECT_TRUE(WaitForShown(*run, shown + 1)) << ScreenText(*run);
    SendKeys(*run, "\r");
    ExpectFinalScreenAndKeyWait(*run);
}

// Job control needs a shell that owns the terminal, as a user's does.
TEST_F(FloodKeys, CtrlZAndFgDuringAPauseBringTheScreenBack) {
    PtyHandle run = StartShell(dir.string(), TIMEOUT_MS);
    ASSERT_TRUE(run);
    SendKeys(*run, std::string(MAZERUN_PATH) + " -d 2000 -m maze.txt\r");
    ASSERT_TRUE(WaitForText(*run, "delay 2000 ms", TIMEOUT_MS)) << ScreenText(*run);
    SendKeys(*run, " ");
    ASSERT_TRUE(WaitForText(*run, "paused", TIMEOUT_MS)) << ScreenText(*run);
    WaitForQuiet(*run, 200, TIMEOUT_MS);
    ExpectStopThenResume(*run);

    // Still paused and reading its keys: Enter finishes, a key ends it, the shell is back.
    std::vector<std::string> resumed = Snapshot(*run);
    Pump(*run, 500);
    EXPECT_EQ(Snapshot(*run), resumed);
    SendKeys(*run, "\r");
    ASSERT_TRUE(WaitForText(*run, FINAL_TITLE, TIMEOUT_MS)) << ScreenText(*run);
    SendKeys(*run, "q");
    EXPECT_TRUE(WaitForText(*run, "$ ", TIMEOUT_MS)) << ScreenText(*run);
    SendKeys(*run, "exit\r");
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
}

}  // namespace
