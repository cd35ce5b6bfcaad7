// Checks the screen harness against small shell programs whose output is known byte for byte,
// so that a failure in a program's screen test can be trusted to be the program's.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <vector>

#include "pty_screen.h"
#include "tmux_session.h"

using namespace screentest;

namespace {

PtyHandle StartShell(const std::string& script) {
    return StartOnPty({"/bin/sh", "-c", script});
}

TEST(PtyScreen, ShowsTextColoursAndCursorAsDrawn) {
    // Alternate screen, black on light grey at the top left, a blinking light-blue-on-red
    // shade at column 5 row 3, then a hidden underline cursor left at column 20 row 10.
    PtyHandle run = StartOnPty({"/usr/bin/printf",
                                "\x1b[?1049h\x1b[2J\x1b[H\x1b[30;47mAB\x1b[0m"
                                "\x1b[3;5H\x1b[5;94;41m\xe2\x96\x91\x1b[0m"
                                "\x1b[?25l\x1b[4 q\x1b[10;20H"});
    ASSERT_TRUE(run);
    ASSERT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));

    struct Expected {
        int column, row;
        std::string text;
        int fg, bg;
        bool blink;
    };
    const Expected cells[] = {
        {1, 1, "A", 0, 7, false},
        {2, 1, "B", 0, 7, false},
        {3, 1, " ", DEFAULT_COLOUR, DEFAULT_COLOUR, false},
        {4, 3, " ", DEFAULT_COLOUR, DEFAULT_COLOUR, false},
        {5, 3, "\u2591", 9, 4, true},
        {6, 3, " ", DEFAULT_COLOUR, DEFAULT_COLOUR, false},
    };
    for (const Expected& e : cells) {
        SCOPED_TRACE("column " + std::to_string(e.column) + " row " + std::to_string(e.row));
        ScreenCell cell = CellAt(*run, e.column, e.row);
        EXPECT_EQ(cell.text, e.text);
        EXPECT_EQ(cell.fg, e.fg);
        EXPECT_EQ(cell.bg, e.bg);
        EXPECT_EQ(cell.blink, e.blink);
    }
    EXPECT_EQ(RowText(*run, 1), "AB" + std::string(78, ' '));
    EXPECT_EQ(RowText(*run, 3), "    \u2591" + std::string(75, ' '));
    EXPECT_EQ(CursorPos(*run), (CursorPlace{20, 10}));
    EXPECT_FALSE(CursorVisible(*run));
    EXPECT_EQ(CursorShape(*run), 2);
    EXPECT_TRUE(AltScreen(*run));
    EXPECT_THROW(CellAt(*run, 81, 1), std::out_of_range);
}

TEST(PtyScreen, ReadsColoursBackInThePcPalette) {
    struct Case {
        std::string sgr;
        int fg, bg;
    };
    // Each PC colour once as foreground and once as background; ANSI numbers red 1 and blue 4
    // the other way round from the PC.
    const Case cases[] = {
        {"30;107", 0, 15},  // black on white
        {"34;103", 1, 14},  // blue on yellow
        {"32;105", 2, 13},  // green on light magenta
        {"36;101", 3, 12},  // cyan on light red
        {"31;106", 4, 11},  // red on light cyan
        {"35;102", 5, 10},  // magenta on light green
        {"33;104", 6, 9},   // brown on light blue
        {"37;100", 7, 8},   // light grey on dark grey
        {"90;47", 8, 7},    // dark grey on light grey
        {"94;43", 9, 6},    // light blue on brown
        {"92;45", 10, 5},   // light green on magenta
        {"96;41", 11, 4},   // light cyan on red
        {"91;46", 12, 3},   // light red on cyan
        {"95;42", 13, 2},   // light magenta on green
        {"93;44", 14, 1},   // yellow on blue
        {"97;40", 15, 0},   // white on black
        {"7;31;44", 1, 4},  // reverse video: seen as blue on red
        {"38;5;200;48;2;1;2;3", OTHER_COLOUR, OTHER_COLOUR},
        {"39;49", DEFAULT_COLOUR, DEFAULT_COLOUR},
    };
    std::string drawing;
    int row = 1;
    for (const Case& c : cases) {
        drawing += "\x1b[" + std::to_string(row++) + ";1H\x1b[0;" + c.sgr + "mX";
    }
    PtyHandle run = StartOnPty({"/usr/bin/printf", drawing});
    ASSERT_TRUE(run);
    ASSERT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
    row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE("SGR " + c.sgr);
        ScreenCell cell = CellAt(*run, 1, row++);
        EXPECT_EQ(cell.text, "X");
        EXPECT_EQ(cell.fg, c.fg);
        EXPECT_EQ(cell.bg, c.bg);
    }
}

// The pty hands over whatever is ready, so a character can arrive in two reads.
TEST(PtyScreen, JoinsACharacterSplitBetweenTwoReads) {
    PtyHandle run = StartShell("printf 'a\\342\\226'; sleep 0.3; printf '\\221b'");
    ASSERT_TRUE(run);
    ASSERT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
    EXPECT_GE(ReadCount(*run), 2u);
    EXPECT_EQ(RowText(*run, 1).substr(0, 5), "a\u2591b");
}

void Ignore(int) {}

// A test process may have signals of its own arrive while it waits (a timer, a child's end): an
// interrupted wait is no sign that the program has gone quiet.
TEST(PtyScreen, QuietOutlastsSignalsThatInterruptTheWait) {
    PtyHandle run = StartShell("echo ready; sleep 0.2; echo late");
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForText(*run, "ready", TIMEOUT_MS));
    struct sigaction interrupting = {};
    interrupting.sa_handler = Ignore;
    struct sigaction before;
    sigaction(SIGALRM, &interrupting, &before);
    itimerval often = {{0, 5000}, {0, 5000}};
    setitimer(ITIMER_REAL, &often, nullptr);
    // The child ends after its last line, which ends the quiet wait at once.
    bool quiet = WaitForQuiet(*run, TIMEOUT_MS, 3 * TIMEOUT_MS);
    itimerval never = {};
    setitimer(ITIMER_REAL, &never, nullptr);
    sigaction(SIGALRM, &before, nullptr);
    EXPECT_TRUE(quiet);
    EXPECT_NE(ScreenText(*run).find("late"), std::string::npos) << ScreenText(*run);
}

TEST(PtyScreen, ReportsHowTheChildEndedWithItsLastOutput) {
    struct Case {
        std::vector<std::string> argv;
        ExitStatus status;
        std::string lastWords;
    };
    const Case cases[] = {
        {{"/bin/sh", "-c", "echo bye; exit 3"}, {3, 0}, "bye"},
        {{"/bin/sh", "-c", "echo going; kill -TERM $$"}, {-1, SIGTERM}, "going"},
        {{"/nonexistent/program"}, {127, 0}, "cannot run /nonexistent/program"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argv.back());
        PtyHandle run = StartOnPty(c.argv);
        ASSERT_TRUE(run);
        EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), c.status);
        EXPECT_NE(ScreenText(*run).find(c.lastWords), std::string::npos) << ScreenText(*run);
    }
}

TEST(PtyScreen, ClosingEndsAChildStillRunning) {
    PtyHandle run = StartShell("echo pid $$; exec sleep 60");
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForRowText(*run, 1, "pid ", TIMEOUT_MS));
    pid_t pid = std::stoi(RowText(*run, 1).substr(4));
    ASSERT_EQ(kill(pid, 0), 0);
    run.reset();
    // Gone, not merely dying: a zombie would still accept signal 0.
    int result = kill(pid, 0);
    int error = errno;
    EXPECT_EQ(result, -1);
    EXPECT_EQ(error, ESRCH);
}

TEST(PtyScreen, DeliversKeysAndAnswersQueriesAndSeesModes) {
    // The program asks where the cursor is, then reads the answer and one Up key raw.
    PtyHandle run = StartShell(
        "old=$(stty -g); stty -icanon -echo min 1; printf '\\033[5;7H\\033[6nready';"
        "head -c 9 | od -An -tx1; stty \"$old\"");
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForText(*run, "ready", TIMEOUT_MS));
    EXPECT_NE(ModeDifferences(InitialModes(*run), TerminalModes(*run)).find("c_lflag"),
              std::string::npos);
    SendKeys(*run, "\x1b[A");
    EXPECT_TRUE(WaitForText(*run, "1b 5b 35 3b 37 52 1b 5b 41", TIMEOUT_MS)) << ScreenText(*run);
    ASSERT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
    EXPECT_EQ(ModeDifferences(InitialModes(*run), TerminalModes(*run)), "");
    EXPECT_GE(ReadCount(*run), 2u);
    EXPECT_EQ(BytesRead(*run), Output(*run).size());
}

TEST(PtyScreen, ResizeReachesTheProgramAndTheScreen) {
    PtyHandle run = StartShell(
        "trap 'echo resized $(stty size)' WINCH; echo ready; while :; do sleep 0.05; done");
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForText(*run, "ready", TIMEOUT_MS));
    Resize(*run, 100, 30);
    EXPECT_TRUE(WaitForText(*run, "resized 30 100", TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(RowText(*run, 30).size(), 100u);
    EXPECT_TRUE(WaitForQuiet(*run, 200, TIMEOUT_MS));
}

TEST(TmuxSession, RunsTypesAndCapturesInARealTerminal) {
    TmuxHandle session = StartTmux(
        "old=$(stty -g); stty -icanon -echo min 1;"
        "printf 'hi \\342\\226\\221 \\033[31mred\\033[0m\\n'; stty size;"
        "head -c 3 | od -An -tx1; stty \"$old\"; exit 4");
    ASSERT_TRUE(session);
    ASSERT_TRUE(WaitForPaneText(*session, "25 80", TIMEOUT_MS)) << CapturePane(*session);
    ASSERT_TRUE(SendKeysTmux(*session, "\x1b[A"));
    EXPECT_TRUE(WaitForPaneText(*session, "1b 5b 41", TIMEOUT_MS)) << CapturePane(*session);
    EXPECT_EQ(WaitForPaneExit(*session, TIMEOUT_MS), (ExitStatus{4, 0}));
    EXPECT_NE(CapturePane(*session).find("hi \u2591 red"), std::string::npos);
    EXPECT_NE(CapturePane(*session, true).find("\x1b[31mred"), std::string::npos);
}

}  // namespace
