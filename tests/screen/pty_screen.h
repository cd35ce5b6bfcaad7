// Runs a program on a pseudo-terminal and keeps a model of the screen it draws, so tests can
// check what a user would see: the characters, their PC colours, the cursor and the terminal
// modes the program leaves behind. All coordinates are 1-based (column, row), like the console.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A namespace because the console layer has its own ScreenCell and CellAt, and a test may well
// include both.
namespace screentest {

// Returned for colours outside the 16-colour PC palette (256-colour indices and direct RGB).
constexpr int OTHER_COLOUR = -2;
// The terminal's own default colour, as after SGR 0.
constexpr int DEFAULT_COLOUR = -1;
// The PC palette indices the programs draw in.
constexpr int BLACK = 0;
constexpr int LIGHT_GREY = 7;
constexpr int WHITE = 15;

// How long a test waits for a screen, an output or an exit before it gives up: only a safety
// net against a program that never gets there, long enough for a loaded machine.
constexpr int TIMEOUT_MS = 10000;

struct ScreenCell {
    std::string text;  // UTF-8 of the cell, " " when empty, "" on the right half of a wide one
    int fg;            // PC palette index 0-15, DEFAULT_COLOUR or OTHER_COLOUR, as seen, so
    int bg;            // reverse video is already applied
    bool blink;
    bool reverse = false;  // drawn in reverse video
};

struct CursorPlace {
    int column;
    int row;
    bool operator==(const CursorPlace&) const = default;
};

// How the child ended: exitCode for a normal exit, signal for death by a signal.
struct ExitStatus {
    int exitCode;  // -1 when signalled
    int signal;    // 0 when exited
    bool operator==(const ExitStatus&) const = default;
};

struct PtyRun;
void ClosePty(PtyRun* run);
struct PtyCloser {
    void operator()(PtyRun* run) const { ClosePty(run); }
};
// Closing kills (SIGKILL) and reaps a child still running, with its process group.
using PtyHandle = std::unique_ptr<PtyRun, PtyCloser>;

// The environment a child gets: this process's, with TERM=xterm-256color and
// LANG=LC_ALL=C.UTF-8 unless env ("NAME=value") overrides them, and without the variables that
// would tell the child a different window size or an enclosing multiplexer.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& env);

// Starts argv[0] (a path, not searched in PATH) on a new terminal of the given size, in
// ChildEnvironment(env). An empty cwd keeps the current directory. Returns null only when no
// terminal could be made; a program that cannot be started exits with status 127 (126 for a bad
// cwd).
PtyHandle StartOnPty(const std::vector<std::string>& argv, int cols = 80, int rows = 25,
                     const std::string& cwd = "", const std::vector<std::string>& env = {});

// Feeds everything the child writes within ms into the screen model; returns the bytes read.
size_t Pump(PtyRun& run, int ms);
bool WaitForText(PtyRun& run, std::string_view text, int timeoutMs);
bool WaitForRowText(PtyRun& run, int row, std::string_view text, int timeoutMs);
// True once the child has written nothing for quietMs (or closed the terminal).
bool WaitForQuiet(PtyRun& run, int quietMs, int timeoutMs);
// Waits for the child to end, reading its output meanwhile so the final screen is complete.
std::optional<ExitStatus> WaitForExit(PtyRun& run, int timeoutMs);

// The child's process id, for sending it signals; it leads its own process group.
// As WaitForExit, with no limit on the time a slow or loaded machine takes: gives up (nullopt)
// only once the child has used cpuSeconds of CPU time, or has gone idleMs neither using CPU
// time nor writing, waiting for something that does not come.
std::optional<ExitStatus> WaitForExitWhileWorking(PtyRun& run, double cpuSeconds, int idleMs);
pid_t ChildPid(const PtyRun& run);
// The user and system time the child used, once WaitForExit has seen it end.
double ChildCpuSeconds(const PtyRun& run);

// Types bytes as a terminal sends them, e.g. "\x1b[A" for Up.
void SendKeys(PtyRun& run, std::string_view bytes);
// Changes the window size; the kernel tells the child with SIGWINCH.
void Resize(PtyRun& run, int cols, int rows);

ScreenCell CellAt(const PtyRun& run, int column, int row);
std::string RowText(const PtyRun& run, int row);
std::string ScreenText(const PtyRun& run);  // rows joined with '\n'
CursorPlace CursorPos(const PtyRun& run);
bool CursorVisible(const PtyRun& run);
int CursorShape(const PtyRun& run);  // 1 block, 2 underline, 3 bar
bool AltScreen(const PtyRun& run);
// Which mouse events the terminal reports to the program: none, presses and releases, those and
// moves with a button held, or every move.
enum class MouseTracking { NONE, CLICK, DRAG, MOVE };
MouseTracking MouseMode(const PtyRun& run);

// Everything the child has written so far, and how many reads it took to get it: a redraw that
// should send only what changed can be measured by the growth of these.
const std::string& Output(const PtyRun& run);
size_t BytesRead(const PtyRun& run);
size_t ReadCount(const PtyRun& run);
// When the last of it was read.
std::chrono::steady_clock::time_point LastOutputTime(const PtyRun& run);

// The terminal's modes now, and as they were before the child ran.
termios TerminalModes(const PtyRun& run);
termios InitialModes(const PtyRun& run);
// Empty when the modes match in the flags and control characters; otherwise a readable list
// of what differs, for use as EXPECT_EQ(ModeDifferences(a, b), "").
std::string ModeDifferences(const termios& expected, const termios& actual);

}  // namespace screentest
