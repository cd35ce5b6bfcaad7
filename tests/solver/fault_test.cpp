// The real mazerun hit by what a terminal user can do to it: signals that end it, Ctrl+Z and
// fg, a window made too small and then large again. Whatever happens, the terminal must be
// left usable and the screen must come back as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <optional>
#include <string>
#include <vector>

#include "pty_screen.h"
#include "screen_checks.h"
#include "solver_run.h"

using namespace screenchecks;
using namespace solverrun;

namespace {

// A fatal signal leaves the terminal as the solver found it, whenever it comes.
class FatalSignal : public SolverRun, public testing::WithParamInterface<SignalCase> {
protected:
    void EndWithTheSignal(PtyRun& run) {
        ASSERT_FALSE(CursorVisible(run));
        kill(ChildPid(run), GetParam().signal);
        EXPECT_EQ(WaitForExit(run, TIMEOUT_MS), (ExitStatus{-1, GetParam().signal}));
        EXPECT_TRUE(TerminalRestored(run));
    }
};

TEST_P(FatalSignal, AtTheKeyWait) {
    PtyHandle run = Start({"-d", "0", "-m", "maze.txt"});
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForMaze(*run, "maze.txt")) << ScreenText(*run);
    EndWithTheSignal(*run);
}

// A long pause per cell keeps the solver mid-flood when the signal comes.
TEST_P(FatalSignal, MidFlood) {
    PtyHandle run = Start({"-d", "1000", "-m", "maze.txt"});
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForText(*run, "Mazeworth Scanner v2", TIMEOUT_MS)) << ScreenText(*run);
    Pump(*run, 300);
    EndWithTheSignal(*run);
}

INSTANTIATE_TEST_SUITE_P(Signals, FatalSignal, testing::ValuesIn(FATAL_SIGNALS), SignalName);

// Keys typed while the solver is busy drawing wait for its key read exactly as typed: the
// terminal's line editing must not erase them, nor its flow control stop the screen.
struct TypedAheadCase {
    const char* name;
    const char* bytes;
};

class TypedAhead : public SolverRun, public testing::WithParamInterface<TypedAheadCase> {};

TEST_P(TypedAhead, EndsTheSolverAtItsKeyWait) {
    PtyHandle run = Start({"-d", "300", "-m", "maze.txt"});
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForText(*run, "Mazeworth Scanner v2", TIMEOUT_MS)) << ScreenText(*run);
    Pump(*run, 300);
    SendKeys(*run, GetParam().bytes);
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0})) << ScreenText(*run);
    EXPECT_TRUE(TerminalRestored(*run));
}

INSTANTIATE_TEST_SUITE_P(Keys, TypedAhead,
                         testing::Values(TypedAheadCase{"LetterThenBackspace", "x\x7f"},
                                         TypedAheadCase{"LetterThenCtrlU", "x\x15"},
                                         TypedAheadCase{"CtrlS", "\x13"}),
                         [](const testing::TestParamInfo<TypedAheadCase>& info) {
                             return info.param.name;
                         });

using SolverFaults = SolverRun;

// Job control needs a shell that owns the terminal, as a user's does.
TEST_F(SolverFaults, CtrlZThenFgBringsTheScreenBack) {
    PtyHandle run = StartShell(dir.string(), TIMEOUT_MS);
    ASSERT_TRUE(run);
    SendKeys(*run, std::string(MAZERUN_PATH) + " -d 0 -m maze.txt\r");
    ASSERT_TRUE(WaitForMaze(*run, "maze.txt")) << ScreenText(*run);
    ASSERT_FALSE(CursorVisible(*run));
    ExpectStopThenResume(*run);

    // Still alive and reading keys: one ends it and the shell is back.
    SendKeys(*run, " ");
    EXPECT_TRUE(WaitForText(*run, "$ ", TIMEOUT_MS)) << ScreenText(*run);
    SendKeys(*run, "exit\r");
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
}

TEST_F(SolverFaults, TooSmallAWindowShowsTheMessageThenTheScreenAsItWas) {
    PtyHandle run = Start({"-d", "0", "-m", "maze.txt"});
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForMaze(*run, "maze.txt")) << ScreenText(*run);
    ExpectTooSmallThenBack(*run, "mazerun", 60, 20);

    SendKeys(*run, " ");
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
    EXPECT_TRUE(TerminalRestored(*run));
}

// A key pressed while the message hides the maze was pressed blind: it does not end the solver
// once the maze is back, but a key pressed then does.
TEST_F(SolverFaults, KeysTypedWhileTooSmallAreDropped) {
    PtyHandle run = Start({"-d", "0", "-m", "maze.txt"});
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForMaze(*run, "maze.txt")) << ScreenText(*run);
    ExpectTooSmallThenBack(*run, "mazerun", 60, 20, " q\r");

    EXPECT_EQ(WaitForExit(*run, 500), std::nullopt) << ScreenText(*run);
    SendKeys(*run, " ");
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
    EXPECT_TRUE(TerminalRestored(*run));
}

}  // namespace
