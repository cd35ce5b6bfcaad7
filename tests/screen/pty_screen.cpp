#include "pty_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace screentest {

struct PtyRun {
    int masterFd = -1;
    pid_t pid = -1;
    bool reaped = false;
    rusage usage{};              // the child's, once reaped
    bool closedByChild = false;  // every holder of the terminal's other side has closed it
    int cols = 0;
    int rows = 0;
    VTerm* vt = nullptr;
    VTermScreen* screen = nullptr;
    bool cursorVisible = true;
    int cursorShape = VTERM_PROP_CURSORSHAPE_BLOCK;
    bool altScreen = false;
    MouseTracking mouse = MouseTracking::NONE;
    std::string output;
    std::string heldBack;  // the start of a UTF-8 character whose rest has not arrived yet
    size_t readCount = 0;
    std::chrono::steady_clock::time_point lastOutput;
    termios initialModes{};
};

namespace {

// Order of colours in the ANSI numbering, as PC palette indices; the mapping is its own
// inverse, and the bright half of each palette lies 8 above the dark one in both.
constexpr int ANSI_TO_PC[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// How long the output of a finished child may take to arrive when a background process it
// left behind keeps the terminal open.
constexpr int LAST_OUTPUT_MS = 100;
constexpr int POLL_SLICE_MS = 20;

using Clock = std::chrono::steady_clock;

Clock::time_point Deadline(int ms) {
    return Clock::now() + std::chrono::milliseconds(ms);
}

int MsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;  // the child is gone; what it would have read no longer matters
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

// Answers the child's queries (cursor position, device attributes) as a terminal would.
void AnswerQuery(const char* bytes, size_t length, void* user) {
    WriteAll(static_cast<PtyRun*>(user)->masterFd, std::string_view(bytes, length));
}

int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* run = static_cast<PtyRun*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) {
        run->cursorVisible = value->boolean;
    } else if (prop == VTERM_PROP_CURSORSHAPE) {
        run->cursorShape = value->number;
    } else if (prop == VTERM_PROP_ALTSCREEN) {
        run->altScreen = value->boolean;
    } else if (prop == VTERM_PROP_MOUSE) {
        constexpr MouseTracking TRACKING[] = {MouseTracking::NONE, MouseTracking::CLICK,
                                              MouseTracking::DRAG, MouseTracking::MOVE};
        static_assert(VTERM_PROP_MOUSE_MOVE == 3);
        run->mouse = TRACKING[value->number & 3];
    }
    return 1;
}

const VTermScreenCallbacks SCREEN_CALLBACKS = {
    .damage = nullptr,
    .moverect = nullptr,
    .movecursor = nullptr,
    .settermprop = SetTermProp,
    .bell = nullptr,
    .resize = nullptr,
    .sb_pushline = nullptr,
    .sb_popline = nullptr,
};

// How many bytes at the end of text begin a UTF-8 character that is not complete yet. The
// terminal model takes each write as whole characters and would show a character cut between
// two reads as two replacement marks.
size_t IncompleteUtf8Tail(std::string_view text) {
    for (size_t back = 1; back <= 3 && back <= text.size(); back++) {
        unsigned char c = static_cast<unsigned char>(text[text.size() - back]);
        if ((c & 0xC0) == 0x80) {
            continue;  // a continuation byte: look further back for the lead
        }
        size_t needed = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return needed > back ? back : 0;
    }
    return 0;
}

// Waits up to ms for output and feeds one read of it to the screen model. Returns the bytes
// read: 0 when nothing came, and also once the child side is closed for good.
size_t ReadOnce(PtyRun& run, int ms) {
    if (run.closedByChild) {
        return 0;
    }
    // A signal that cuts the wait short is no sign of quiet: the wait goes on to its end.
    auto deadline = Deadline(ms);
    pollfd pfd = {run.masterFd, POLLIN, 0};
    int ready;
    do {
        ready = poll(&pfd, 1, MsLeft(deadline));
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) {
        return 0;
    }
    char buffer[65536];
    ssize_t n;
    do {
        n = read(run.masterFd, buffer, sizeof buffer);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
        // Linux reports EIO on the master once no process holds the other side any more.
        run.closedByChild = true;
        return 0;
    }
    run.output.append(buffer, static_cast<size_t>(n));
    run.readCount++;
    run.lastOutput = Clock::now();
    std::string text = run.heldBack + std::string(buffer, static_cast<size_t>(n));
    size_t held = IncompleteUtf8Tail(text);
    run.heldBack = text.substr(text.size() - held);
    vterm_input_write(run.vt, text.data(), text.size() - held);
    return static_cast<size_t>(n);
}

void AppendUtf8(std::string& text, uint32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// libvterm 0.1.4 keeps SGR 30-37, 40-47, 90-97 and 100-107 as palette indices 0-15 in the
// cell, and marks the terminal's default colours by a flag on the colour instead.
int PcColour(const VTermColor& colour, bool isDefault) {
    if (isDefault) {
        return DEFAULT_COLOUR;
    }
    if (!VTERM_COLOR_IS_INDEXED(&colour) || colour.indexed.idx >= 16) {
        return OTHER_COLOUR;
    }
    int index = colour.indexed.idx;
    return ANSI_TO_PC[index % 8] + (index & 8);
}

bool IsNamed(const std::string& entry, const std::string& name) {
    return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
           entry[name.size()] == '=';
}

std::string VariableName(const std::string& entry) {
    return entry.substr(0, entry.find('='));
}

}  // namespace

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& env) {
    std::vector<std::string> settings = {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
    settings.insert(settings.end(), env.begin(), env.end());
    // LINES and COLUMNS would override the window size the program asks the terminal for.
    std::vector<std::string> dropped = {"LINES", "COLUMNS", "TMUX", "TMUX_PANE", "STY", "WINDOW"};
    for (const std::string& setting : settings) {
        dropped.push_back(VariableName(setting));
    }
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; entry++) {
        std::string variable = *entry;
        bool keep = true;
        for (const std::string& name : dropped) {
            keep = keep && !IsNamed(variable, name);
        }
        if (keep) {
            result.push_back(variable);
        }
    }
    // A later setting of the same name wins, so env overrides the defaults.
    for (size_t i = 0; i < settings.size(); i++) {
        bool overridden = false;
        for (size_t j = i + 1; j < settings.size(); j++) {
            overridden = overridden || VariableName(settings[j]) == VariableName(settings[i]);
        }
        if (!overridden) {
            result.push_back(settings[i]);
        }
    }
    return result;
}

PtyHandle StartOnPty(const std::vector<std::string>& argv, int cols, int rows,
                     const std::string& cwd, const std::vector<std::string>& env) {
    if (argv.empty()) {
        return nullptr;
    }
    // Everything the child needs is prepared before fork, which it follows only with calls that
    // are safe there.
    std::vector<std::string> environment = ChildEnvironment(env);
    std::vector<char*> childArgv;
    for (const std::string& arg : argv) {
        childArgv.push_back(const_cast<char*>(arg.c_str()));
    }
    childArgv.push_back(nullptr);
    std::vector<char*> childEnv;
    for (const std::string& entry : environment) {
        childEnv.push_back(const_cast<char*>(entry.c_str()));
    }
    childEnv.push_back(nullptr);
    std::string execFailure = "cannot run " + argv[0] + "\n";

    PtyHandle run(new PtyRun);
    run->cols = cols;
    run->rows = rows;
    winsize size = {static_cast<unsigned short>(rows), static_cast<unsigned short>(cols), 0, 0};
    int slaveFd;
    if (openpty(&run->masterFd, &slaveFd, nullptr, nullptr, &size) != 0) {
        return nullptr;
    }
    // Read now, while no child can have changed them yet.
    tcgetattr(run->masterFd, &run->initialModes);
    // Another run's child must not hold this terminal open, or it would never see end of file.
    fcntl(run->masterFd, F_SETFD, FD_CLOEXEC);

    run->pid = fork();
    if (run->pid < 0) {
        close(slaveFd);
        return nullptr;
    }
    if (run->pid == 0) {
        login_tty(slaveFd);
        // The test runner may ignore or block signals whose handling is part of what we test.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int sig = 1; sig < NSIG; sig++) {
            signal(sig, SIG_DFL);
        }
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) {
            _exit(126);
        }
        execve(childArgv[0], childArgv.data(), childEnv.data());
        ssize_t ignored = write(STDERR_FILENO, execFailure.data(), execFailure.size());
        (void)ignored;
        _exit(127);
    }
    close(slaveFd);

    run->vt = vterm_new(rows, cols);
    vterm_set_utf8(run->vt, 1);
    vterm_output_set_callback(run->vt, AnswerQuery, run.get());
    run->screen = vterm_obtain_screen(run->vt);
    vterm_screen_set_callbacks(run->screen, &SCREEN_CALLBACKS, run.get());
    vterm_screen_enable_altscreen(run->screen, 1);
    vterm_screen_reset(run->screen, 1);
    return run;
}

void ClosePty(PtyRun* run) {
    if (run->pid > 0 && !run->reaped) {
        // The child leads its own process group, so this also ends whatever it started.
        kill(-run->pid, SIGKILL);
        kill(run->pid, SIGKILL);
        while (waitpid(run->pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    if (run->masterFd >= 0) {
        close(run->masterFd);
    }
    if (run->vt != nullptr) {
        vterm_free(run->vt);
    }
    delete run;
}

size_t Pump(PtyRun& run, int ms) {
    auto deadline = Deadline(ms);
    size_t total = 0;
    do {
        total += ReadOnce(run, MsLeft(deadline));
    } while (MsLeft(deadline) > 0 && !run.closedByChild);
    return total;
}

bool WaitForRowText(PtyRun& run, int row, std::string_view text, int timeoutMs) {
    auto deadline = Deadline(timeoutMs);
    while (RowText(run, row).find(text) == std::string::npos) {
        if (MsLeft(deadline) == 0 || run.closedByChild) {
            return false;
        }
        ReadOnce(run, std::min(POLL_SLICE_MS, MsLeft(deadline)));
    }
    return true;
}

bool WaitForText(PtyRun& run, std::string_view text, int timeoutMs) {
    auto deadline = Deadline(timeoutMs);
    while (ScreenText(run).find(text) == std::string::npos) {
        if (MsLeft(deadline) == 0 || run.closedByChild) {
            return false;
        }
        ReadOnce(run, std::min(POLL_SLICE_MS, MsLeft(deadline)));
    }
    return true;
}

bool WaitForQuiet(PtyRun& run, int quietMs, int timeoutMs) {
    auto deadline = Deadline(timeoutMs);
    while (MsLeft(deadline) >= quietMs) {
        if (ReadOnce(run, quietMs) == 0) {
            return true;
        }
    }
    return false;
}

std::optional<ExitStatus> WaitForExit(PtyRun& run, int timeoutMs) {
    auto deadline = Deadline(timeoutMs);
    int status = 0;
    while (!run.reaped) {
        pid_t done = wait4(run.pid, &status, WNOHANG, &run.usage);
        if (done == run.pid) {
            run.reaped = true;
        } else if (done < 0 && errno == ECHILD) {
            // Someone else reaped it, so its status is lost and its pid must not be signalled.
            run.reaped = true;
            return std::nullopt;
        } else if (MsLeft(deadline) == 0) {
            return std::nullopt;
        } else {
            ReadOnce(run, std::min(POLL_SLICE_MS, MsLeft(deadline)));
        }
    }
    WaitForQuiet(run, LAST_OUTPUT_MS, std::max(MsLeft(deadline), LAST_OUTPUT_MS));
    if (WIFSIGNALED(status)) {
        return ExitStatus{-1, WTERMSIG(status)};
    }
    return ExitStatus{WEXITSTATUS(status), 0};
}

namespace {

// The CPU time a running child has used so far, from its /proc/PID/stat; 0 once it is gone.
double RunningCpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The command is in parentheses and may hold anything; the user and system times are the
    // 12th and 13th fields after it.
    size_t end = line.rfind(')');
    if (end == std::string::npos) {
        return 0;
    }
    std::istringstream fields(line.substr(end + 1));
    std::string field;
    long long ticks = 0;
    for (int i = 1; i <= 13 && fields >> field; i++) {
        if (i >= 12) {
            ticks += std::stoll(field);
        }
    }
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

std::optional<ExitStatus> WaitForExitWhileWorking(PtyRun& run, double cpuSeconds, int idleMs) {
    double cpu = 0;
    size_t bytes = BytesRead(run);
    auto idleUntil = Deadline(idleMs);
    for (;;) {
        double used = RunningCpuSeconds(run.pid);
        if (used > cpu || BytesRead(run) > bytes) {
            cpu = std::max(cpu, used);
            bytes = BytesRead(run);
            idleUntil = Deadline(idleMs);
        }
        if (cpu > cpuSeconds || MsLeft(idleUntil) == 0) {
            return std::nullopt;
        }
        // What is left once the child has ended comes within a poll slice.
        std::optional<ExitStatus> status = WaitForExit(run, POLL_SLICE_MS);
        if (status || run.reaped) {
            return status;
        }
    }
}

pid_t ChildPid(const PtyRun& run) {
    return run.pid;
}

double ChildCpuSeconds(const PtyRun& run) {
    const rusage& usage = run.usage;
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void SendKeys(PtyRun& run, std::string_view bytes) {
    WriteAll(run.masterFd, bytes);
}

void Resize(PtyRun& run, int cols, int rows) {
    winsize size = {static_cast<unsigned short>(rows), static_cast<unsigned short>(cols), 0, 0};
    ioctl(run.masterFd, TIOCSWINSZ, &size);
    vterm_set_size(run.vt, rows, cols);
    run.cols = cols;
    run.rows = rows;
}

ScreenCell CellAt(const PtyRun& run, int column, int row) {
    if (column < 1 || column > run.cols || row < 1 || row > run.rows) {
        throw std::out_of_range("no cell at column " + std::to_string(column) + ", row " +
                                std::to_string(row));
    }
    VTermScreenCell cell;
    vterm_screen_get_cell(run.screen, VTermPos{row - 1, column - 1}, &cell);
    ScreenCell result;
    if (cell.chars[0] == 0) {
        result.text = " ";
    }
    // The right half of a wide character is marked by this code and shows nothing of its own.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0 &&
                    cell.chars[i] != static_cast<uint32_t>(-1);
         i++) {
        AppendUtf8(result.text, cell.chars[i]);
    }
    result.fg = PcColour(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
    result.bg = PcColour(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
    if (cell.attrs.reverse) {
        std::swap(result.fg, result.bg);
    }
    result.blink = cell.attrs.blink;
    result.reverse = cell.attrs.reverse;
    return result;
}

std::string RowText(const PtyRun& run, int row) {
    std::string text;
    for (int column = 1; column <= run.cols; column++) {
        text += CellAt(run, column, row).text;
    }
    return text;
}

std::string ScreenText(const PtyRun& run) {
    std::string text;
    for (int row = 1; row <= run.rows; row++) {
        if (row > 1) {
            text += '\n';
        }
        text += RowText(run, row);
    }
    return text;
}

CursorPlace CursorPos(const PtyRun& run) {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(run.vt), &pos);
    return CursorPlace{pos.col + 1, pos.row + 1};
}

bool CursorVisible(const PtyRun& run) {
    return run.cursorVisible;
}

int CursorShape(const PtyRun& run) {
    return run.cursorShape;
}

bool AltScreen(const PtyRun& run) {
    return run.altScreen;
}

MouseTracking MouseMode(const PtyRun& run) {
    return run.mouse;
}

const std::string& Output(const PtyRun& run) {
    return run.output;
}

size_t BytesRead(const PtyRun& run) {
    return run.output.size();
}

size_t ReadCount(const PtyRun& run) {
    return run.readCount;
}

std::chrono::steady_clock::time_point LastOutputTime(const PtyRun& run) {
    return run.lastOutput;
}

termios TerminalModes(const PtyRun& run) {
    // The master shares one set of modes with the child's side, so this reads the child's.
    termios modes{};
    tcgetattr(run.masterFd, &modes);
    return modes;
}

termios InitialModes(const PtyRun& run) {
    return run.initialModes;
}

std::string ModeDifferences(const termios& expected, const termios& actual) {
    struct Flags {
        const char* name;
        tcflag_t expected;
        tcflag_t actual;
    };
    const Flags flags[] = {
        {"c_iflag", expected.c_iflag, actual.c_iflag},
        {"c_oflag", expected.c_oflag, actual.c_oflag},
        {"c_cflag", expected.c_cflag, actual.c_cflag},
        {"c_lflag", expected.c_lflag, actual.c_lflag},
    };
    std::string differences;
    char line[128];
    for (const Flags& f : flags) {
        if (f.expected != f.actual) {
            snprintf(line, sizeof line, "%s: expected %#o, got %#o (bits %#o differ)\n", f.name,
                     f.expected, f.actual, f.expected ^ f.actual);
            differences += line;
        }
    }
    for (int i = 0; i < NCCS; i++) {
        if (expected.c_cc[i] != actual.c_cc[i]) {
            snprintf(line, sizeof line, "c_cc[%d]: expected %d, got %d\n", i, expected.c_cc[i],
                     actual.c_cc[i]);
            differences += line;
        }
    }
    return differences;
}

}  // namespace screentest
