// Maps from pipes: the real mazerun on a pseudo-terminal with its map from standard input, a
// FIFO or a process substitution, its keys typed at the terminal; and the refusals, each with
// its reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_checks.h"
#include "solver_run.h"

using namespace solverrun;

namespace {

constexpr char SHIPPED_RESULT[] = "shortest path 82 steps, 316 cells reached";

struct PipeCase {
    const char* name;
    std::string command;  // for bash, with the shipped maze as $MAP and mazerun as $RUN
    std::string shownName;
};

class PipedMap : public SolverRun, public testing::WithParamInterface<PipeCase> {
protected:
    PtyHandle StartShell(const std::string& command) {
        return StartOnPty(
            {"/bin/bash", "-c", command}, 80, 25, dir.string(),
            {"MAP=" MAPS_DIR "/stdmap.txt", "RUN=" MAZERUN_PATH, "GEN=" MAZEGEN_PATH});
    }
};

// The shipped maze comes through the pipe, while maps/stdmap.txt here is the corridor. A key
// typed at the terminal halves the pause, which only a key read from the terminal can do; Esc
// finishes, and the next key ends the run.
TEST_P(PipedMap, IsSolvedWithKeysFromTheTerminal) {
    PtyHandle run = StartShell(GetParam().command);
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForRowText(*run, 1, "delay 60000 ms", TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_NE(RowText(*run, 1).find(GetParam().shownName), std::string::npos) << RowText(*run, 1);
    SendKeys(*run, "+");
    ASSERT_TRUE(WaitForRowText(*run, 1, "delay 30000 ms", TIMEOUT_MS)) << ScreenText(*run);
    SendKeys(*run, "\x1b");
    ASSERT_TRUE(WaitForRowText(*run, 1, SHIPPED_RESULT, TIMEOUT_MS)) << ScreenText(*run);
    ASSERT_TRUE(WaitForRowText(*run, 25, GetParam().shownName, TIMEOUT_MS)) << ScreenText(*run);
    WaitForQuiet(*run, 200, TIMEOUT_MS);
    EXPECT_EQ(CellAt(*run, ScreenColumn(24) + 1, ScreenRow(22)).text, "X");
    SendKeys(*run, "k");
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
    EXPECT_TRUE(screenchecks::TerminalRestored(*run));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PipedMap,
    testing::Values(
        PipeCase{"Pipe", "cat \"$MAP\" | \"$RUN\" -d 60000", "(standard input)"},
        PipeCase{"DashFromAFile", "exec \"$RUN\" -d 60000 - < \"$MAP\"", "(standard input)"},
        PipeCase{"DashAfterM", "cat \"$MAP\" | \"$RUN\" -d 60000 -m -", "(standard input)"},
        PipeCase{"DevStdin", "cat \"$MAP\" | \"$RUN\" -d 60000 /dev/stdin", "/dev/stdin"},
        PipeCase{"Fifo", "mkfifo fifo && { cat \"$MAP\" > fifo & exec \"$RUN\" -d 60000 fifo; }",
                 "fifo"},
        PipeCase{"ProcessSubstitution", "exec \"$RUN\" -d 60000 <(cat \"$MAP\")", "/dev/fd/"}),
    [](const testing::TestParamInfo<PipeCase>& info) { return info.param.name; });

// mazegen's maze through a pipe into mazerun, whose output goes into a pipe too: the solved maze
// as text, no key awaited.
TEST_F(SolverRun, TextModeReadsItsMapFromAPipe) {
    PtyHandle run = StartOnPty(
        {"/bin/bash", "-c", "\"$GEN\" -s 7 | \"$RUN\" | cat > out.txt; \"$GEN\" -s 7 -o m.txt"}, 80,
        25, dir.string(), {"RUN=" MAZERUN_PATH, "GEN=" MAZEGEN_PATH});
    ASSERT_TRUE(run);
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
    PtyHandle named = StartOnPty({"/bin/bash", "-c", "\"$RUN\" m.txt | cat > named.txt"}, 80, 25,
                                 dir.string(), {"RUN=" MAZERUN_PATH});
    ASSERT_TRUE(named);
    EXPECT_EQ(WaitForExit(*named, TIMEOUT_MS), (ExitStatus{0, 0}));
    EXPECT_NE(Read("out.txt").find("shortest path"), std::string::npos) << Read("out.txt");
    EXPECT_EQ(Read("out.txt"), Read("named.txt"));
}

struct RefusalCase {
    const char* name;
    std::string command;  // for bash, with mazerun as $RUN and mazepad as $PAD
    std::string said;
};

class Refusal : public SolverRun, public testing::WithParamInterface<RefusalCase> {};

// Each refusal says why on standard error, and the exit status is 1.
TEST_P(Refusal, SaysWhy) {
    PtyHandle run = StartOnPty({"/bin/bash", "-c", "set -o pipefail; " + GetParam().command}, 80,
                               25, dir.string(), {"RUN=" MAZERUN_PATH, "PAD=" MAZEPAD_PATH});
    ASSERT_TRUE(run);
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{1, 0}));
    // A line longer than the terminal goes on at the start of the next row.
    std::string text = ScreenText(*run);
    std::erase(text, '\n');
    EXPECT_NE(text.find(GetParam().said), std::string::npos) << ScreenText(*run);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refusal,
    testing::Values(
        RefusalCase{"NoTerminalForKeys", "cat maze.txt | setsid -w \"$RUN\" -d 0",
                    "mazerun: the map comes from standard input, and there is no terminal to "
                    "read keys from: /dev/tty: No such device or address"},
        RefusalCase{"EmptyInput", "\"$RUN\" - < /dev/null | cat",
                    "mazerun: cannot read (standard input): nothing was read, no map"},
        RefusalCase{"LongerThanFormat1", "head -c 70000 /dev/zero | \"$RUN\" | cat",
                    "mazerun: cannot read (standard input): more than 65536 bytes, more than "
                    "any map its first lines allow"},
        RefusalCase{"LongerThanItsHeader",
                    "{ echo 'maze 2 5 5'; head -c 200000 /dev/zero; } | \"$RUN\" | cat",
                    "mazerun: cannot read (standard input): more than 69667 bytes"},
        RefusalCase{"ADevice", "\"$RUN\" /dev/zero | cat",
                    "mazerun: cannot read /dev/zero: a device, not a plain file"},
        RefusalCase{"MazepadOnStandardInput", "\"$PAD\" - < maze.txt",
                    "mazepad: cannot edit standard input: a maze is saved back to the file it "
                    "came from"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

}  // namespace
