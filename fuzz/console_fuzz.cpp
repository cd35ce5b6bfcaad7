// The console against arbitrary writes, cursor moves, colours, clears and flushes, drawing on a
// pseudo-terminal. Whatever the programs write, the cursor never leaves the 80x25 window and
// every cell holds one printable character (control bytes show as "?") or the right half of a
// wide one. And the terminal side: after every flush, a terminal emulator (libvterm, as the
// tests use) fed everything the console sent shows exactly the back buffer, each cell's text and
// colours (a blank's background only, a right half's none of its own), with colours or with
// NO_COLOR, so that no choice of cheaper bytes ever draws something else.
//
// The first byte picks the run's kind: bit 0 NO_COLOR; bit 1 text from an alphabet of
// characters the emulator measures as the console does, so its screen can be compared cell by
// cell (otherwise the bytes are taken as they come, and only the back buffer is checked); bit 2 a
// terminal larger than the window, whose other cells must keep the terminal's own colours; bit 3
// a terminal that erases in its own colours (its terminfo entry has no bce), as the emulator is
// made to do for that run.
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/text.h"
#include "base/write_all.h"
#include "console/console.h"

namespace {

enum Operation : uint8_t {
    MOVE,
    WRITE_PLAIN,
    WRITE_COLOURED,
    FOREGROUND,
    BACKGROUND,
    CLEAR_TO_LINE_END,
    CLEAR_SCREEN,
    FIT_TO_WIDTH,
    FLUSH,
    OPERATIONS
};

// What the programs write: text, the control bytes the console acts on or shows as "?", the PC
// wall byte, and, first in each row, characters of two and three bytes in UTF-8 and two characters
// two columns wide.
constexpr std::string_view ALPHABET[] = {
    "\xC3\xA9",     " ",   " ",  " ",  " ",    "a",    "b",    "o",
    "\xE2\x82\xAC", "X",   "M",  "1",  "9",    "[",    "]",    "\n",
    "\xE8\xBF\xB7", "\r",  "\b", "\a", "\xB0", "\xB0", "\xB0", "\x1b",
    "\xE5\xAE\xAB", "\x7f"};

// The fuzzer's input read as a list of operations and their arguments.
struct Script {
    std::string_view bytes;
    bool mapped = false;

    uint8_t Byte() {
        if (bytes.empty()) {
            return 0;
        }
        uint8_t byte = static_cast<uint8_t>(bytes[0]);
        bytes.remove_prefix(1);
        return byte;
    }
    std::string Text() {
        std::string_view text = bytes.substr(0, Byte());
        bytes.remove_prefix(text.size());
        if (!mapped) {
            return std::string(text);
        }
        std::string mappedText;
        for (char c : text) {
            mappedText += ALPHABET[static_cast<uint8_t>(c) % std::size(ALPHABET)];
        }
        return mappedText;
    }
};

void Check(bool condition) {
    if (!condition) {
        abort();
    }
}

bool IsPrintable(const char* glyph) {
    size_t length = strlen(glyph);
    if (length == 0 || length > 4) {
        return false;
    }
    for (size_t i = 0; i < length; i++) {
        unsigned char c = static_cast<unsigned char>(glyph[i]);
        if (c < 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

void CheckCursor() {
    Check(CursorColumn() >= 1 && CursorColumn() <= SCREEN_COLUMNS);
    Check(CursorRow() >= 1 && CursorRow() <= SCREEN_ROWS);
}

// Every cell holds one printable character, or the right half of the wide one before it; a wide
// character is never cut off at the right edge.
void CheckCells() {
    for (int row = 1; row <= SCREEN_ROWS; row++) {
        bool wideBefore = false;
        for (int column = 1; column <= SCREEN_COLUMNS; column++) {
            const char* glyph = CellAt(column, row).glyph;
            bool rightHalf = glyph[0] == '\0';
            Check(rightHalf == wideBefore);
            Check(rightHalf || IsPrintable(glyph));
            wideBefore = !rightHalf && DisplayWidth(glyph) == 2;
        }
        Check(!wideBefore);
    }
}

// Fits a text as the console counts its columns: it fills exactly the width asked for.
void CheckFit(std::string_view text, int width) {
    std::string fitted = FitToWidth(text, width);
    MoveCursor(1, 1);
    WritePlain(fitted);
    int written = (CursorRow() - 1) * SCREEN_COLUMNS + CursorColumn() - 1;
    Check(written == width ||
          (width > SCREEN_COLUMNS * (SCREEN_ROWS - 1) && CursorRow() == SCREEN_ROWS));
}

// The window as a flush left it, to be held against what the terminal shows once the bytes sent
// up to then have reached the emulator.
struct Snapshot {
    ScreenCell cells[SCREEN_ROWS][SCREEN_COLUMNS];
    int column;
    int row;
    bool noColour;
    int flush;  // which of the run's flushes left it, for the report
};

// A pseudo-terminal whose other side feeds a terminal emulator. A thread takes what the console
// writes as it comes, so that no write waits for ever on a full terminal. Each flush only marks
// its place in the stream; the screens are compared when a run ends (or enough have waited), so
// that a run waits once for the terminal rather than once per flush.
struct Terminal {
    int columns = SCREEN_COLUMNS;
    int rows = SCREEN_ROWS;
    int master = -1;
    int slave = -1;
    VTerm* vterm = nullptr;
    VTermScreen* screen = nullptr;
    std::mutex lock;
    std::condition_variable arrived;
    std::string received;
    bool ended = false;
    // What is done once the bytes up to each sync marker sent have been fed to the emulator, in
    // the order they were sent: a blank screen for the next run (RESET), or the window a flush
    // left (its place in windows) compared with the screen. Both keep their room from run to run.
    std::vector<int> marks;
    std::vector<Snapshot> windows;
    int flushes = 0;  // in the run so far
    // The run being fed to the emulator draws on a terminal without bce; the background and
    // reverse video the console last set there.
    bool ownColours = false;
    std::string background = "49";
    bool reverse = false;
};

// Never sent by the console, which shows every control byte of the programs' text as "?".
constexpr std::string_view SYNC = "\x1b]999;sync\x07";

// The marks that give the next run a blank screen, on a terminal that erases in the background
// in force or in its own colours.
constexpr int RESET = -1;
constexpr int RESET_OWN_COLOURS = -2;

// Marks sent at most before the terminal is caught up with, which bounds the snapshots and the
// bytes held meanwhile.
constexpr size_t LONGEST_WAIT = 64;

// A read cut short by a signal (libFuzzer's timer rings every few seconds) is read again.
void ReadAll(Terminal* terminal) {
    char buffer[65536];
    for (;;) {
        ssize_t count = read(terminal->master, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        std::lock_guard<std::mutex> guard(terminal->lock);
        if (count <= 0) {
            terminal->ended = true;
            terminal->arrived.notify_all();
            return;
        }
        terminal->received.append(buffer, static_cast<size_t>(count));
        terminal->arrived.notify_all();
    }
}

void OpenTerminal(Terminal& terminal) {
    winsize size = {};
    size.ws_col = static_cast<unsigned short>(terminal.columns);
    size.ws_row = static_cast<unsigned short>(terminal.rows);
    Check(openpty(&terminal.master, &terminal.slave, nullptr, nullptr, &size) == 0);
    terminal.vterm = vterm_new(terminal.rows, terminal.columns);
    vterm_set_utf8(terminal.vterm, 1);
    terminal.screen = vterm_obtain_screen(terminal.vterm);
    // It reads for as long as the process lives.
    std::thread(ReadAll, &terminal).detach();
}

// Whether the emulator's cell holds the glyph, as UTF-8 in the form the back buffer keeps it: a
// blank as a space, the right half of a wide character as nothing.
bool ShowsGlyph(const VTermScreenCell& cell, const char* glyph) {
    if (cell.chars[0] == 0) {
        return strcmp(glyph, " ") == 0;
    }
    if (cell.chars[0] == static_cast<uint32_t>(-1)) {
        return glyph[0] == '\0';
    }
    char text[VTERM_MAX_CHARS_PER_CELL * 3 + 1];
    size_t length = 0;
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; i++) {
        uint32_t code = cell.chars[i];
        if (code < 0x80) {
            text[length++] = static_cast<char>(code);
        } else if (code < 0x800) {
            text[length++] = static_cast<char>(0xC0 | (code >> 6));
            text[length++] = static_cast<char>(0x80 | (code & 0x3F));
        } else {
            text[length++] = static_cast<char>(0xE0 | (code >> 12));
            text[length++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text[length++] = static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    text[length] = '\0';
    return strcmp(text, glyph) == 0;
}

// PC palette index to the terminal's colour index: PC 1 is blue (ANSI 4), PC 4 red (ANSI 1).
int AnsiIndex(int pc) {
    constexpr int PC_TO_ANSI[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return PC_TO_ANSI[pc & 7] + (pc & 8);
}

bool IsColour(const VTermColor& colour, int index) {
    return VTERM_COLOR_IS_INDEXED(&colour) && !VTERM_COLOR_IS_DEFAULT_FG(&colour) &&
           !VTERM_COLOR_IS_DEFAULT_BG(&colour) && colour.indexed.idx == index;
}

// Says where the emulator's screen and the back buffer differ, then stops.
void CheckCell(bool same, const char* what, int column, int row, const Snapshot& window) {
    if (!same) {
        fprintf(
            stderr,
            "console_fuzz: after flush %d the terminal shows another %s at column %d of row %d\n",
            window.flush, what, column, row);
        abort();
    }
}

// The emulator's screen is the back buffer as the flush left it, cell for cell, as a person
// sees it.
void CheckShown(Terminal& terminal, const Snapshot& window) {
    for (int row = 1; row <= SCREEN_ROWS; row++) {
        for (int column = 1; column <= SCREEN_COLUMNS; column++) {
            const ScreenCell& copy = window.cells[row - 1][column - 1];
            VTermScreenCell shown;
            vterm_screen_get_cell(terminal.screen, VTermPos{row - 1, column - 1}, &shown);
            CheckCell(ShowsGlyph(shown, copy.glyph), "character", column, row, window);
            if (copy.glyph[0] == '\0') {
                continue;  // a right half shows in the colours of the wide character it is part of
            }
            bool blank = strcmp(copy.glyph, " ") == 0;
            int foreground = copy.attribute & 0x0F;
            int background = (copy.attribute >> 4) & 0x07;
            if (window.noColour) {
                CheckCell(
                    VTERM_COLOR_IS_DEFAULT_FG(&shown.fg) && VTERM_COLOR_IS_DEFAULT_BG(&shown.bg),
                    "colour", column, row, window);
                CheckCell(static_cast<bool>(shown.attrs.reverse) == (background != 0),
                          "reverse video", column, row, window);
            } else {
                CheckCell(IsColour(shown.bg, AnsiIndex(background)) && !shown.attrs.reverse,
                          "background", column, row, window);
                CheckCell(blank || IsColour(shown.fg, AnsiIndex(foreground)), "foreground", column,
                          row, window);
            }
            CheckCell(
                blank || static_cast<bool>(shown.attrs.blink) == ((copy.attribute & 0x80) != 0),
                "blinking", column, row, window);
        }
    }
    for (int row = 1; row <= terminal.rows; row++) {
        for (int column = 1; column <= terminal.columns; column++) {
            if (row <= SCREEN_ROWS && column <= SCREEN_COLUMNS) {
                continue;
            }
            VTermScreenCell shown;
            vterm_screen_get_cell(terminal.screen, VTermPos{row - 1, column - 1}, &shown);
            CheckCell(
                shown.chars[0] == 0 && VTERM_COLOR_IS_DEFAULT_BG(&shown.bg) && !shown.attrs.reverse,
                "cell outside the window", column, row, window);
        }
    }
    VTermPos cursor;
    vterm_state_get_cursorpos(vterm_obtain_state(terminal.vterm), &cursor);
    CheckCell(cursor.row == window.row - 1 && cursor.col == window.column - 1, "cursor",
              window.column, window.row, window);
}

// Notes the background and reverse video that the SGR parameters leave in force.
void NoteRendition(Terminal& terminal, std::string_view parameters) {
    while (true) {
        size_t end = std::min(parameters.find(';'), parameters.size());
        std::string parameter(parameters.substr(0, end));
        if (parameter.empty() || parameter == "0") {
            terminal.background = "49";
            terminal.reverse = false;
        } else if (parameter.size() == 2 && parameter[0] == '4') {
            terminal.background = parameter;
        } else if (parameter == "7" || parameter == "27") {
            terminal.reverse = parameter == "7";
        }
        if (end == parameters.size()) {
            return;
        }
        parameters.remove_prefix(end + 1);
    }
}

// Feeds the emulator the bytes as a terminal without bce takes them, where the run draws on one:
// the emulator erases, and fills what inserting or deleting characters or lines leaves, in the
// background in force, so each of those sequences is sent it in its own colours instead, the
// colours in force set again after it.
void Feed(Terminal& terminal, std::string_view bytes) {
    if (!terminal.ownColours) {
        vterm_input_write(terminal.vterm, bytes.data(), bytes.size());
        return;
    }
    std::string fed;
    for (size_t at = bytes.find("\x1b["); at != std::string_view::npos; at = bytes.find("\x1b[")) {
        size_t end = bytes.find_first_not_of("0123456789;", at + 2);
        if (end == std::string_view::npos) {
            break;
        }
        fed.append(bytes.substr(0, at));
        std::string_view sequence = bytes.substr(at, end - at + 1);
        if (bytes[end] == 'm') {
            NoteRendition(terminal, bytes.substr(at + 2, end - at - 2));
            fed.append(sequence);
        } else if (strchr("JKX@PLM", bytes[end]) != nullptr) {
            fed.append("\x1b[49;27m").append(sequence);
            fed.append("\x1b[" + terminal.background + (terminal.reverse ? ";7m" : "m"));
        } else {
            fed.append(sequence);
        }
        bytes.remove_prefix(end + 1);
    }
    fed.append(bytes);
    vterm_input_write(terminal.vterm, fed.data(), fed.size());
}

// Feeds the emulator what the console has sent up to each marker in turn, and does what waited
// for it there.
void Settle(Terminal& terminal) {
    std::unique_lock<std::mutex> guard(terminal.lock);
    size_t from = 0;
    for (int mark : terminal.marks) {
        size_t at;
        terminal.arrived.wait(guard, [&] {
            at = terminal.received.find(SYNC, from);
            return at != std::string::npos || terminal.ended;
        });
        Check(at != std::string::npos);
        Feed(terminal, std::string_view(terminal.received).substr(from, at - from));
        from = at + SYNC.size();
        if (mark == RESET || mark == RESET_OWN_COLOURS) {
            vterm_screen_reset(terminal.screen, 1);
            terminal.ownColours = mark == RESET_OWN_COLOURS;
            terminal.background = "49";
            terminal.reverse = false;
        } else {
            CheckShown(terminal, terminal.windows[static_cast<size_t>(mark)]);
        }
    }
    terminal.received.erase(0, from);
    terminal.marks.clear();
    terminal.windows.clear();
}

// Marks the place in the stream where the mark is to be acted on. The terminal is full while
// the reading thread waits for a turn on a loaded machine, and libFuzzer's timer can cut the
// wait short: the marker is written whole all the same, as the console writes.
void Mark(Terminal& terminal, int mark) {
    Check(WriteAll(terminal.slave, SYNC));
    terminal.marks.push_back(mark);
    if (terminal.marks.size() >= LONGEST_WAIT) {
        Settle(terminal);
    }
}

// Keeps the back buffer as it stands, to be compared once the terminal has caught up.
void MarkWindow(Terminal& terminal, bool noColour) {
    Snapshot& window = terminal.windows.emplace_back();
    for (int row = 1; row <= SCREEN_ROWS; row++) {
        for (int column = 1; column <= SCREEN_COLUMNS; column++) {
            window.cells[row - 1][column - 1] = CellAt(column, row);
        }
    }
    window.column = CursorColumn();
    window.row = CursorRow();
    window.noColour = noColour;
    window.flush = ++terminal.flushes;
    Mark(terminal, static_cast<int>(terminal.windows.size() - 1));
}

// The terminal of the window's size, or of a larger one, made once and used by every run: each
// run starts on a blank screen, once what the last one sent is taken in, erasing as the run's
// terminal does.
Terminal& SharedTerminal(bool larger, bool ownColours) {
    // Never freed: their reading threads use them for as long as the process lives.
    static Terminal* terminals = new Terminal[2];
    Terminal& terminal = terminals[larger];
    if (terminal.vterm == nullptr) {
        terminal.columns = SCREEN_COLUMNS + (larger ? 10 : 0);
        terminal.rows = SCREEN_ROWS + (larger ? 5 : 0);
        OpenTerminal(terminal);
        terminal.windows.reserve(LONGEST_WAIT);
    }
    Mark(terminal, ownColours ? RESET_OWN_COLOURS : RESET);
    terminal.flushes = 0;
    return terminal;
}

void Run(Script& script, Terminal& terminal, bool compare, bool noColour) {
    switch (script.Byte() % OPERATIONS) {
        case MOVE: {
            int column = static_cast<int8_t>(script.Byte());
            int row = static_cast<int8_t>(script.Byte());
            MoveCursor(column, row);
            break;
        }
        case WRITE_PLAIN:
            WritePlain(script.Text());
            break;
        case WRITE_COLOURED:
            WriteColoured(script.Text());
            break;
        case FOREGROUND:
            SetForeground(static_cast<int8_t>(script.Byte()));
            break;
        case BACKGROUND:
            SetBackground(static_cast<int8_t>(script.Byte()));
            break;
        case CLEAR_TO_LINE_END:
            ClearToLineEnd();
            break;
        case CLEAR_SCREEN:
            ClearScreen();
            break;
        case FIT_TO_WIDTH: {
            int width = script.Byte() % SCREEN_COLUMNS;
            CheckFit(script.Text(), width);
            break;
        }
        case FLUSH:
            FlushConsole();
            if (compare) {
                MarkWindow(terminal, noColour);
            }
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The back buffer takes text as UTF-8, as the emulator does.
    setenv("LC_ALL", "C.UTF-8", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Script script{std::string_view(reinterpret_cast<const char*>(data), size)};
    uint8_t kind = script.Byte();
    bool noColour = (kind & 1) != 0;
    script.mapped = (kind & 2) != 0;
    if (noColour) {
        setenv("NO_COLOR", "1", 1);
    } else {
        unsetenv("NO_COLOR");
    }
    // The console reads whether the terminal erases in the background in force from the
    // terminfo entry TERM names.
    bool ownColours = (kind & 8) != 0;
    setenv("TERM", ownColours ? "screen" : "xterm-256color", 1);
    Terminal& terminal = SharedTerminal((kind & 4) != 0, ownColours);
    if (!OpenConsole({.programName = "fuzz", .outputFd = terminal.slave})) {
        abort();
    }
    while (!script.bytes.empty()) {
        Run(script, terminal, script.mapped, noColour);
        CheckCursor();
    }
    CheckCells();
    FlushConsole();
    // Every flush is checked before the run ends, so that a fault is laid at the input that
    // made it.
    if (script.mapped) {
        MarkWindow(terminal, noColour);
        Settle(terminal);
    }
    CloseConsole();
    return 0;
}
