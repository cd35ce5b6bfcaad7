// The real mazepad hit by what can happen to it while edits are unsaved: signals that end it,
// Ctrl+Z and fg, a window made too small and then large again. The terminal must be left as it
// was found, the edits must be kept in the recovery file, and the screen must come back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "glyphs.h"
#include "mazepad_run.h"
#include "screen_checks.h"

using namespace mazepadrun;
using namespace screenchecks;

namespace {

// Moves and edits of every kind: a row deleted, a column inserted, cells set and toggled.
constexpr char EDITS[] = "\x1b[B\x1b[C\x1b[C\x19x\x1b[B \x1bx\x1b[2~m";

// The edits typed, and the maze they make, once the screen shows it.
SeenMaze TypeEdits(PtyRun& run) {
    SeenMaze maze = VariedMaze();
    EXPECT_TRUE(ShowsMaze(run, maze));
    SendKeys(run, EDITS);
    ApplyKeys(maze, EDITS);
    EXPECT_TRUE(ShowsMaze(run, maze));
    WaitForQuiet(run, 100, TIMEOUT_MS);
    return maze;
}

// A fatal signal leaves the terminal as the editor found it and keeps unsaved edits, whether it
// comes in the key loop or at a prompt with a name half typed.
class EditorSignal : public MazepadRun, public testing::WithParamInterface<SignalCase> {
protected:
    // The editor with the edits typed, as the screen shows them, and the maze they make.
    PtyHandle StartAndEdit(SeenMaze& edited) {
        PtyHandle run = StartOnMap();
        EXPECT_TRUE(run);
        if (run) {
            edited = TypeEdits(*run);
            EXPECT_FALSE(CursorVisible(*run));
            EXPECT_TRUE(AltScreen(*run));
            EXPECT_EQ(MouseMode(*run), MouseTracking::DRAG);
        }
        return run;
    }
    // Ends the editor with the signal: the terminal as found, the map as it was, and the edits
    // in the recovery file beside it, which the editor names on its way out.
    void EndKeepingTheEdits(PtyRun& run, const SeenMaze& edited) {
        kill(ChildPid(run), GetParam().signal);
        EXPECT_EQ(WaitForExit(run, TIMEOUT_MS), (ExitStatus{-1, GetParam().signal}));
        EXPECT_TRUE(TerminalRestored(run));
        EXPECT_NE(ScreenText(run).find("mazepad: unsaved maze written to maze.mzw.save"),
                  std::string::npos)
            << ScreenText(run);
        std::string saved = Read("maze.mzw.save");
        EXPECT_EQ(saved.size(), size_t{MAP_ROWS * (MAP_COLUMNS + 1)});
        EXPECT_EQ(saved, MapText(edited));
        EXPECT_EQ(Read("maze.mzw"), MapText(VariedMaze()));
    }
};

TEST_P(EditorSignal, InTheKeyLoop) {
    SeenMaze edited;
    PtyHandle run = StartAndEdit(edited);
    ASSERT_FALSE(HasFailure());
    EndKeepingTheEdits(*run, edited);
}

TEST_P(EditorSignal, AtAPrompt) {
    SeenMaze edited;
    PtyHandle run = StartAndEdit(edited);
    ASSERT_FALSE(HasFailure());
    SendKeys(*run, "\x1bOR");  // F3
    ASSERT_TRUE(WaitForRowText(*run, 25, "Save As > ", TIMEOUT_MS)) << ScreenText(*run);
    SendKeys(*run, "half");
    ASSERT_TRUE(WaitForRowText(*run, 25, "Save As > half", TIMEOUT_MS)) << ScreenText(*run);
    EndKeepingTheEdits(*run, edited);
}

// With nothing unsaved, even after moves, there is nothing to keep and nothing to say about it.
TEST_P(EditorSignal, WithoutEditsWritesNoRecoveryFile) {
    PtyHandle run = StartOnMap();
    ASSERT_TRUE(run);
    SeenMaze maze = VariedMaze();
    ASSERT_TRUE(ShowsMaze(*run, maze));
    SendKeys(*run, "\x1b[B\x1b[C");
    ApplyKeys(maze, "\x1b[B\x1b[C");
    ASSERT_TRUE(ShowsMaze(*run, maze));
    kill(ChildPid(*run), GetParam().signal);
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{-1, GetParam().signal}));
    EXPECT_TRUE(TerminalRestored(*run));
    EXPECT_FALSE(fs::exists(dir / "maze.mzw.save"));
    EXPECT_EQ(ScreenText(*run).find("unsaved"), std::string::npos) << ScreenText(*run);
    EXPECT_EQ(Read("maze.mzw"), MapText(VariedMaze()));
}

INSTANTIATE_TEST_SUITE_P(Signals, EditorSignal, testing::ValuesIn(FATAL_SIGNALS), SignalName);

using EditorFaults = MazepadRun;

// Job control needs a shell that owns the terminal, as a user's does.
TEST_F(EditorFaults, CtrlZThenFgBringsTheScreenBackWithTheMarker) {
    PtyHandle run = StartShell(dir.string(), TIMEOUT_MS);
    ASSERT_TRUE(run);
    SendKeys(*run, std::string(MAZEPAD_PATH) + " maze.mzw\r");
    SeenMaze maze = TypeEdits(*run);
    ASSERT_FALSE(HasFailure());
    ExpectStopThenResume(*run);
    EXPECT_EQ(MouseMode(*run), MouseTracking::DRAG);

    // Still reading keys as before the stop, with the grid as it was: Ctrl+C is a key that does
    // nothing rather than a signal, an edit shows, and Esc gives the shell back.
    SendKeys(*run, "\x03\x1b[A ");
    ApplyKeys(maze, "\x03\x1b[A ");
    EXPECT_TRUE(ShowsMaze(*run, maze));
    EndWithEsc(*run, true);
    EXPECT_TRUE(WaitForText(*run, "$ ", TIMEOUT_MS)) << ScreenText(*run);
    SendKeys(*run, "exit\r");
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
}

struct WindowSize {
    const char* name;
    int columns;
    int rows;
};

class EditorTooSmall : public MazepadRun, public testing::WithParamInterface<WindowSize> {};

TEST_P(EditorTooSmall, ShowsTheMessageThenTheScreenAsItWas) {
    const WindowSize& size = GetParam();
    PtyHandle run = StartOnMap();
    ASSERT_TRUE(run);
    SeenMaze maze = TypeEdits(*run);
    ASSERT_FALSE(HasFailure());
    ExpectTooSmallThenBack(*run, "mazepad", size.columns, size.rows);
    EXPECT_EQ(MouseMode(*run), MouseTracking::DRAG);

    SendKeys(*run, "\x1b[D.");
    ApplyKeys(maze, "\x1b[D.");
    EXPECT_TRUE(ShowsMaze(*run, maze));
    EndWithEsc(*run, true);
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
    EXPECT_TRUE(TerminalRestored(*run));
}

// Two lines short, one column short, and much smaller.
INSTANTIATE_TEST_SUITE_P(Resizes, EditorTooSmall,
                         testing::Values(WindowSize{"To80x23", 80, 23},
                                         WindowSize{"To79x25", 79, 25},
                                         WindowSize{"To60x20", 60, 20}),
                         [](const testing::TestParamInfo<WindowSize>& info) {
                             return info.param.name;
                         });

// Keys pressed while the message hides the grid were pressed blind: none of them acts, then or
// once the grid is back (here a wall toggled, a Save As to a new name and a save); keys pressed
// after that act again.
TEST_F(EditorFaults, KeysTypedWhileTooSmallAreDropped) {
    PtyHandle run = StartOnMap();
    ASSERT_TRUE(run);
    SeenMaze maze = TypeEdits(*run);
    ASSERT_FALSE(HasFailure());
    ExpectTooSmallThenBack(*run, "mazepad", 60, 20, " \x1bORtyped.mzw\r\x1bOQ");

    SendKeys(*run, "\x1b[D.");
    ApplyKeys(maze, "\x1b[D.");
    EXPECT_TRUE(ShowsMaze(*run, maze));
    EXPECT_FALSE(fs::exists(dir / "typed.mzw"));
    EXPECT_EQ(Read("maze.mzw"), MapText(VariedMaze()));
    EndWithEsc(*run, true);
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
}

using EditorNames = MazepadRun;

// Each character of this name takes two columns, the name 84 in all: the title holds its start
// and its end, cut between whole characters, and row 25 the start and the end of the message
// that begins with it, what to do included, a character that would cross the gap between them
// left out. Nothing wraps onto the next row or scrolls the grid, and nothing of it stays once
// another name is loaded.
TEST_F(EditorNames, WideNameStaysOnTheTitleAndRow25) {
    std::string name = Repeated(WIDE, 40) + ".mzw";
    Write(name, MapText(VariedMaze()));
    PtyHandle run = Start({name});
    ASSERT_TRUE(run);
    ASSERT_TRUE(ShowsMaze(*run, VariedMaze()));
    const std::string WIDE_TITLE = " Mazeworth Editor 1.0  " + Repeated(WIDE, 6) + "…" +
                                   Repeated(WIDE, 4) + ".mzw  no path, 45 starts, 46 targets";
    EXPECT_EQ(RowText(*run, 1), WIDE_TITLE);

    Write(name, MapText(VariedMaze()) + "\n");  // changed on disk, so F2 warns, naming the file
    SendKeys(*run, "\x1bOQ");
    ASSERT_TRUE(WaitForRowText(*run, 25, WIDE, TIMEOUT_MS)) << ScreenText(*run);
    WaitForQuiet(*run, 100, TIMEOUT_MS);
    EXPECT_EQ(RowText(*run, 25), Repeated(WIDE, 10) + "…" + Repeated(WIDE, 7) +
                                     ".mzw changed on disk: F2 again to overwrite  ");
    EXPECT_TRUE(ShowsMaze(*run, VariedMaze()));
    EXPECT_EQ(RowText(*run, 1), WIDE_TITLE);

    // Drawn over by a short name, the wide characters leave nothing behind.
    SendKeys(*run, "\x1bOSmaze.mzw\r");  // F4
    ASSERT_TRUE(WaitForRowText(*run, 1, "maze.mzw", TIMEOUT_MS)) << ScreenText(*run);
    WaitForQuiet(*run, 100, TIMEOUT_MS);
    EXPECT_EQ(RowText(*run, 1),
              " Mazeworth Editor 1.0  maze.mzw  no path, 45 starts, 46 targets         F1 help ");
    EXPECT_EQ(RowText(*run, 25), "    loaded maze.mzw" + std::string(61, ' '));
    EXPECT_TRUE(ShowsMaze(*run, VariedMaze()));
}

// A name can hold what a terminal takes for a command; on standard error it shows as "?" too.
TEST_F(EditorNames, NameOnStandardErrorShowsEscapeAsQuestionMark) {
    std::string name = "odd\x1b[7m.mzw";
    Write(name, MapText(VariedMaze()));
    PtyHandle run = Start({name});
    ASSERT_TRUE(run);
    ASSERT_TRUE(ShowsMaze(*run, VariedMaze()));
    SendKeys(*run, " ");
    WaitForQuiet(*run, 100, TIMEOUT_MS);
    kill(ChildPid(*run), SIGTERM);
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{-1, SIGTERM}));
    EXPECT_NE(ScreenText(*run).find("mazepad: unsaved maze written to odd?[7m.mzw.save"),
              std::string::npos)
        << ScreenText(*run);
}

// With keys from a pipe there are no terminal modes to restore, but the edits are still worth
// keeping when a signal ends the editor.
TEST_F(EditorFaults, SignalWithKeysFromAPipeStillKeepsTheEdits) {
    ASSERT_EQ(mkfifo((dir / "keys").c_str(), 0600), 0);
    // Opened for both reading and writing, so that it neither blocks nor ends the editor's input.
    int keys = open((dir / "keys").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(keys, 0);
    ASSERT_EQ(write(keys, "\x19x", 2), 2);
    PtyHandle run = StartOnKeysFile();
    ASSERT_TRUE(run);
    // The keys are taken once the pipe is empty and the editor waits for more.
    std::string state = "/proc/" + std::to_string(ChildPid(*run)) + "/stat";
    for (int waited = 0; waited < TIMEOUT_MS; waited += 10) {
        int unread = -1;
        ioctl(keys, FIONREAD, &unread);
        std::ifstream stat(state);
        std::string pid, command, runState;
        stat >> pid >> command >> runState;
        if (unread == 0 && command == "(mazepad)" && runState == "S") {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    kill(ChildPid(*run), SIGTERM);
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{-1, SIGTERM}));
    close(keys);
    SeenMaze maze = VariedMaze();
    ApplyKeys(maze, "\x19x");
    EXPECT_EQ(Read("maze.mzw.save"), MapText(maze));
}

}  // namespace
