// The terminal itself: taking it over and giving it back, what its terminfo entry says of it,
// its modes while keys are read, and the signals that end, stop, continue or resize the program.
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/write_all.h"
#include "console/cast.h"
#include "console/internal.h"

namespace {

// Written from signal handlers, so built ahead of time.
char restoreSequence[128];
size_t restoreLength = 0;
void (*emergencyHook)(int) = nullptr;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t continued = 0;
volatile sig_atomic_t timesContinued = 0;

constexpr int HANDLED_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void RestoreTerminalNow() {
    if (console.isTerminal) {
        WriteAll(console.outputFd, std::string_view(restoreSequence, restoreLength));
    }
    if (console.ttyFd >= 0) {
        tcsetattr(console.ttyFd, TCSANOW, &console.original);
    }
}

void NotifyScreenEvent() {
    int saved = errno;
    char byte = 0;
    if (write(console.signalPipe[1], &byte, 1) < 0) {
        // The pipe is full, so an event is already waiting to be handled.
    }
    errno = saved;
}

void OnFatalSignal(int signal) {
    // The hook runs on the user's own screen, so what it says on standard error stays visible.
    RestoreTerminalNow();
    if (emergencyHook) {
        emergencyHook(signal);
    }
    ::signal(signal, SIG_DFL);
    raise(signal);
}

void OnStop(int) {
    RestoreTerminalNow();
    ::signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);  // delivered, and the process stopped, when this handler returns
}

void OnContinue(int) {
    ::signal(SIGTSTP, OnStop);
    continued = 1;
    timesContinued = timesContinued + 1;
    NotifyScreenEvent();
}

void OnResize(int) {
    resized = 1;
    NotifyScreenEvent();
}

void Install(int signal, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

void InstallSignalHandlers() {
    for (int signal : HANDLED_SIGNALS) {
        Install(signal, OnFatalSignal);
    }
    Install(SIGTSTP, OnStop);
    Install(SIGCONT, OnContinue);
    Install(SIGWINCH, OnResize);
}

void RemoveSignalHandlers() {
    for (int signal : HANDLED_SIGNALS) {
        ::signal(signal, SIG_DFL);
    }
    ::signal(SIGTSTP, SIG_DFL);
    ::signal(SIGCONT, SIG_DFL);
    ::signal(SIGWINCH, SIG_DFL);
}

bool MouseCanReport() {
    return console.mouseReports && console.isTerminal && console.ttyFd >= 0;
}

// What every program expects to find when it is given the terminal: its own colours, a visible
// cursor, the whole screen to scroll, and a mouse that selects text rather than sends reports.
std::string HandBackModes() {
    std::string modes = std::string(RESET_ATTRIBUTES) + CURSOR_VISIBLE + SCROLL_WHOLE_SCREEN;
    return MouseCanReport() ? modes + MOUSE_REPORTS_OFF : modes;
}

void BuildRestoreSequence() {
    // The shell's prompt comes back on the user's own screen, or below the window on this one.
    // Leaving the alternate screen brings back the cursor state saved on entering it, and a
    // repaint after a resize or a return from the background enters it again while the cursor
    // is hidden: so the cursor is shown once more on the user's screen. The scrolling region
    // is reset before, since resetting it homes the cursor, which leaving restores.
    std::string ending = console.alternateScreen
                             ? std::string(ALTERNATE_SCREEN_OFF) + CURSOR_VISIBLE
                             : std::string("\x1b[25;1H\r\n");
    int length = snprintf(restoreSequence, sizeof restoreSequence, "%s%s", HandBackModes().c_str(),
                          ending.c_str());
    restoreLength = static_cast<size_t>(length);
}

// The terminal's size, or false when it does not tell.
bool TerminalSize(int& columns, int& rows) {
    winsize size = {};
    if (ioctl(console.outputFd, TIOCGWINSZ, &size) < 0 || size.ws_col == 0 || size.ws_row == 0) {
        return false;
    }
    columns = size.ws_col;
    rows = size.ws_row;
    return true;
}

// What the output goes to is taken as the window's size when it does not tell its own. Its
// newline mapping, like its size, is the user's and may change while the program is stopped.
void NoteTerminalSize() {
    termios modes;
    console.newlineReturns = console.isTerminal && tcgetattr(console.outputFd, &modes) == 0 &&
                             (modes.c_oflag & OPOST) && (modes.c_oflag & ONLCR);
    console.termColumns = SCREEN_COLUMNS;
    console.termRows = SCREEN_ROWS;
    int columns = 0;
    int rows = 0;
    if (console.isTerminal && TerminalSize(columns, rows)) {
        console.termColumns = columns;
        console.termRows = rows;
    }
}

bool TerminalTooSmall(int& columns, int& rows) {
    return TerminalSize(columns, rows) && (columns < SCREEN_COLUMNS || rows < FEWEST_ROWS);
}

std::string SizeMessage(int columns, int rows) {
    char text[160];
    snprintf(text, sizeof text, "%s: the terminal is %dx%d; it needs at least %dx%d",
             console.programName, columns, rows, SCREEN_COLUMNS, FEWEST_ROWS);
    return text;
}

// libtinfo's calls, declared here so that building needs no curses headers: the library is
// loaded at run time, where the system has it.
using SetUpTermCall = int (*)(const char* term, int fd, int* error);
using TiGetFlagCall = int (*)(const char* capability);
using TiGetStrCall = char* (*)(const char* capability);
using SetCurTermCall = void* (*)(void* terminal);
using DelCurTermCall = int (*)(void* terminal);
constexpr char TINFO_LIBRARY[] = "libtinfo.so.6";
// ECMA-48's repeat, the one form the renderer sends: the character, then CSI count b.
constexpr char REPEAT_FORM[] = "%p1%c\x1b[%p2%{1}%-%db";

// What the terminfo entry of the terminal TERM names says of it: whether it fills erased cells
// with the background in force (the bce flag), and whether it repeats the character before (rep,
// in ECMA-48's form). Without the library, TERM, or an entry for it, the answer is no to both,
// since what is written out in full looks right on every terminal.
void ReadTerminfo() {
    console.backgroundErase = false;
    console.repeats = false;
    const char* term = getenv("TERM");
    if (term == nullptr || term[0] == '\0') {
        return;
    }
    // Loaded once and kept: what setupterm leaves behind stays the library's.
    static void* library = dlopen(TINFO_LIBRARY, RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) {
        return;
    }
    auto setUpTerm = reinterpret_cast<SetUpTermCall>(dlsym(library, "setupterm"));
    auto tiGetFlag = reinterpret_cast<TiGetFlagCall>(dlsym(library, "tigetflag"));
    auto tiGetStr = reinterpret_cast<TiGetStrCall>(dlsym(library, "tigetstr"));
    auto setCurTerm = reinterpret_cast<SetCurTermCall>(dlsym(library, "set_curterm"));
    auto delCurTerm = reinterpret_cast<DelCurTermCall>(dlsym(library, "del_curterm"));
    // Given somewhere to say what went wrong, setupterm neither prints nor exits.
    int error = 0;
    if (!setUpTerm || !tiGetFlag || !tiGetStr || !setCurTerm || !delCurTerm ||
        setUpTerm(term, console.outputFd, &error) != 0) {
        return;
    }
    console.backgroundErase = tiGetFlag("bce") == 1;
    const char* repeat = tiGetStr("rep");
    console.repeats = repeat != nullptr && repeat != reinterpret_cast<char*>(-1) &&
                      strcmp(repeat, REPEAT_FORM) == 0;
    delCurTerm(setCurTerm(nullptr));
}

// The handlers' notes have done their work once the events are looked at.
void DrainSignalPipe() {
    char drain[64];
    while (read(console.signalPipe[0], drain, sizeof drain) > 0) {
    }
}

// Waits, saying why on the screen, until the terminal is large enough for the window. Keys
// pressed meanwhile were pressed without seeing the screen they would act on, so none of them
// is kept: neither those the terminal holds nor those already read.
void WaitWhileTooSmall() {
    int columns = 0;
    int rows = 0;
    if (!TerminalTooSmall(columns, rows)) {
        return;
    }
    do {
        // The mouse selects the message's text meanwhile; the repaint afterwards asks for
        // reports again.
        std::string message = std::string(RESET_ATTRIBUTES) + SCROLL_WHOLE_SCREEN + ERASE_SCREEN +
                              "\x1b[H" + SizeMessage(columns, rows) +
                              (console.mouseReporting ? MOUSE_REPORTS_OFF : "");
        SendTerminal(message);
        pollfd wait = {console.signalPipe[0], POLLIN, 0};
        poll(&wait, 1, -1);
        DrainSignalPipe();
    } while (TerminalTooSmall(columns, rows));
    if (console.ttyFd >= 0) {
        tcflush(console.ttyFd, TCIFLUSH);
        console.pendingKeys.clear();
    }
}

}  // namespace

bool HandleScreenEvents() {
    if (!console.open || console.signalPipe[0] < 0) {
        return false;
    }
    DrainSignalPipe();
    if (!resized && !continued) {
        return false;
    }
    if (continued) {
        SetKeyMode(console.keyMode);  // the stop gave the terminal back in its own modes
    }
    resized = 0;
    continued = 0;
    WaitWhileTooSmall();
    NoteTerminalSize();
    return true;
}

int TimesContinued() {
    return timesContinued;
}

bool TakeTerminal(const ConsoleOptions& options) {
    console.programName = options.programName;
    console.outputFd = options.outputFd;
    console.alternateScreen = options.alternateScreen;
    console.mouseReports = options.mouseReports;
    console.inputFd = options.inputFd;
    console.lastRowSpare = options.lastRowSpare;
    console.lastRowOver = false;
    console.cast = options.cast;
    console.mouseReporting = false;
    console.mouseRequestDue = false;
    // What was read before was typed before there was a screen.
    console.inputSeenFrom = console.inputRead;
    console.isTerminal = isatty(options.outputFd);
    console.utf8 = Utf8();
    const char* noColour = getenv("NO_COLOR");
    console.noColour = noColour != nullptr && noColour[0] != '\0';
    int columns = 0;
    int rows = 0;
    if (console.isTerminal && TerminalTooSmall(columns, rows)) {
        fprintf(stderr, "%s\n", SizeMessage(columns, rows).c_str());
        return false;
    }
    NoteTerminalSize();
    ReadTerminfo();
    if (isatty(console.inputFd) && tcgetattr(console.inputFd, &console.original) == 0) {
        console.ttyFd = console.inputFd;
        console.quiet = console.original;
        // Keys typed ahead wait unseen and unchanged until a read takes them, as on a PC
        // console: no echo, no line editing (erase, kill and end-of-file would act on them), no
        // flow control, no carriage return mapping. Only the signal keys act meanwhile.
        console.quiet.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN);
        console.quiet.c_iflag &= ~(IXON | ICRNL | INLCR | IGNCR);
        console.quiet.c_cc[VMIN] = 1;
        console.quiet.c_cc[VTIME] = 0;
    }
    if (pipe2(console.signalPipe, O_NONBLOCK | O_CLOEXEC) < 0) {
        console.signalPipe[0] = console.signalPipe[1] = -1;
    }
    BuildRestoreSequence();
    console.open = true;
    if (console.isTerminal || console.ttyFd >= 0) {
        InstallSignalHandlers();
    }
    SetKeyMode(KeyMode::QUIET);
    return true;
}

void GiveBackTerminal() {
    RemoveSignalHandlers();
    RestoreTerminalNow();
    console.open = false;
    console.cast = nullptr;
    for (int& fd : console.signalPipe) {
        if (fd >= 0) {
            close(fd);
            fd = -1;
        }
    }
}

// A recording holds what the terminal received: where the terminal's output mapping turns each
// line feed into a carriage return and a line feed, so does the recording, since a player takes
// its bytes as they are.
void SendTerminal(std::string_view bytes) {
    WriteAll(console.outputFd, bytes);
    if (console.cast == nullptr || bytes.empty()) {
        return;
    }
    std::string received;
    for (char c : bytes) {
        if (c == '\n' && console.newlineReturns) {
            received += '\r';
        }
        received += c;
    }
    RecordCast(*console.cast, received, ConsoleClock::now());
}

void LendTerminal() {
    SendTerminal(HandBackModes());
    console.mouseReporting = false;  // until the next key is awaited
    console.mouseRequestDue = false;
    if (console.ttyFd >= 0) {
        tcsetattr(console.ttyFd, TCSANOW, &console.original);
    }
}

void SetEmergencyHook(void (*hook)(int)) {
    emergencyHook = hook;
    // With no terminal to restore the signals were left to end the program at once, but the
    // hook still has its work to do.
    if (console.open && hook) {
        for (int signal : HANDLED_SIGNALS) {
            Install(signal, OnFatalSignal);
        }
    }
}

void SetKeyMode(KeyMode mode) {
    console.keyMode = mode;
    if (console.ttyFd < 0) {
        return;
    }
    if (mode == KeyMode::QUIET) {
        tcsetattr(console.ttyFd, TCSANOW, &console.quiet);
        return;
    }
    // Ctrl+C and Ctrl+\ arrive as keys while a key is awaited; Ctrl+Z still suspends, as
    // users of a terminal expect.
    termios raw = console.quiet;
    raw.c_lflag |= ISIG;
    raw.c_cc[VINTR] = _POSIX_VDISABLE;
    raw.c_cc[VQUIT] = _POSIX_VDISABLE;
    tcsetattr(console.ttyFd, TCSANOW, &raw);
}

void NoteInputAhead() {
    int waiting = 0;
    if (ioctl(console.inputFd, FIONREAD, &waiting) < 0 || waiting < 0) {
        waiting = 0;
    }
    console.inputSeenFrom = console.inputRead + static_cast<uint64_t>(waiting);
    console.screenChangedAt = ConsoleClock::now();
}

void ReportMouse(bool on) {
    if (MouseCanReport() && on != console.mouseReporting) {
        console.mouseReporting = on;
        console.mouseRequestDue = true;
    }
}
