// What the console's source files share: its state, and what each part offers the parts that
// build on it. Not for the programs. The parts call one way only, each only parts above it in
// this list: console.cpp (the back buffer and the state) uses none; cast.cpp (the recording)
// uses console.cpp; terminal.cpp uses cast.cpp and console.cpp; render.cpp uses terminal.cpp and
// console.cpp; keyboard.cpp uses render.cpp, terminal.cpp, console.cpp and keys.cpp;
// file_names.cpp uses none; line_input.cpp uses keyboard.cpp, file_names.cpp and console.cpp;
// and session.cpp, where the programs open and close the console, uses terminal.cpp, render.cpp
// and console.cpp.
#pragma once

#include <signal.h>
#include <termios.h>

#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"
#include "console/console.h"

// What the terminal shows of one cell: its glyph and its look, the rendition it is drawn in. A
// blank's foreground cannot be seen, so a blank's look is its background alone.
struct ShownCell {
    char glyph[5];
    int look;
};

// What the terminal is known to show: every cell of the window, where its cursor is and the
// rendition in force. The renderer keeps it in step with every byte it sends.
struct Shown {
    ShownCell cells[SCREEN_ROWS][SCREEN_COLUMNS];
    int column = 0;  // the terminal's cursor; 0 when not known (as after the last column)
    int row = 0;
    int rendition = -1;  // UNKNOWN_RENDITION, TERMINAL_RENDITION or a rendition
};

// How keys are read from a terminal: quiet between reads (no echo, Ctrl+C a signal), raw while a
// key is awaited (Ctrl+C and Ctrl+\ arrive as keys).
enum class KeyMode { QUIET, RAW };

struct Console {
    ScreenCell cells[SCREEN_ROWS][SCREEN_COLUMNS];
    int column = 1;  // the cursor as the programs see it
    int row = 1;
    uint16_t attribute = DEFAULT_ATTRIBUTE;
    bool cursorHidden = false;

    std::string out;  // bytes for the terminal not yet written
    int outputFd = 1;
    const char* programName = "";
    bool open = false;
    bool isTerminal = false;  // outputFd is a terminal we draw on
    bool utf8 = true;
    bool alternateScreen = false;
    bool noColour = false;  // NO_COLOR: renditions without colours
    // The terminal erases, and fills what inserting or deleting leaves, in the background in
    // force (terminfo's bce); otherwise in its own colours, whatever is in force.
    bool backgroundErase = false;
    // The terminal repeats the character before as many times as CSI n b says (terminfo's rep).
    bool repeats = false;
    bool newlineReturns = false;  // the terminal's output mapping sends "\n" as "\r\n"
    // The terminal's size; erasing stays within the window when the terminal is larger.
    int termColumns = SCREEN_COLUMNS;
    int termRows = SCREEN_ROWS;
    bool lastRowSpare = false;  // ConsoleOptions::lastRowSpare
    // On a terminal one row short: row 25 stands over row 24 as the terminal shows it.
    bool lastRowOver = false;

    // The terminal's side. Drawing changes only the cells above; each flush sends what makes
    // the terminal show them.
    Shown shown;
    bool shownKnown = false;   // false: the next flush erases the window and sends it all
    uint32_t changedRows = 0;  // bit row - 1: a row drawn in since the last flush
    bool modesNeeded = false;  // the next flush first sets the modes the console draws in
    int shownCursor = -1;      // the terminal's cursor: -1 not known, 0 hidden, 1 visible
    int bells = 0;             // rung since the last flush

    // Keyboard: terminal modes and bytes read but not yet used.
    int inputFd = 0;  // where keys are read
    int ttyFd = -1;   // inputFd when it is a terminal
    termios original{};
    termios quiet{};  // as found, without echo: between reads
    // The mode in force, applied again on a return from the background.
    KeyMode keyMode = KeyMode::QUIET;
    // Bytes that followed a key in one burst, for the next key.
    std::string pendingKeys;
    // An event a reader gave back, for the next read before any other, and where its first
    // byte stands in the input.
    std::optional<InputEvent> unreadEvent;
    uint64_t unreadAt = 0;
    // Bytes read from the input so far: the input's next byte stands at inputRead less
    // what pendingKeys holds.
    uint64_t inputRead = 0;
    // Where the input stood, and when, as the screen last changed on the terminal: what came
    // before, or soon after, was typed ahead of that screen.
    uint64_t inputSeenFrom = 0;
    ConsoleClock::time_point screenChangedAt;

    int signalPipe[2] = {-1, -1};  // written by the resize and continue handlers

    bool mouseReports = false;     // the program takes mouse reports as events
    bool mouseReporting = false;   // the terminal has been asked to send them
    bool mouseRequestDue = false;  // and is yet to be told of the last change of that

    Cast* cast = nullptr;  // where what the terminal is sent is recorded too
};

extern Console console;

// Escape sequences sent from more than one place.
constexpr char RESET_ATTRIBUTES[] = "\x1b[0m";  // the terminal's own colours, outside the window
constexpr char CURSOR_VISIBLE[] = "\x1b[?25h";
constexpr char CURSOR_INVISIBLE[] = "\x1b[?25l";
constexpr char ALTERNATE_SCREEN_ON[] = "\x1b[?1049h";  // the user's screen kept aside meanwhile
constexpr char ALTERNATE_SCREEN_OFF[] = "\x1b[?1049l";
// A line feed on the window's bottom row scrolls the window's rows only, not a taller terminal;
// on a terminal one row short, the rows it shows.
constexpr char SCROLL_WINDOW_ROWS[] = "\x1b[1;25r";
constexpr char SCROLL_SHORT_WINDOW_ROWS[] = "\x1b[1;24r";
constexpr char SCROLL_WHOLE_SCREEN[] = "\x1b[r";
constexpr char ERASE_SCREEN[] = "\x1b[2J";
// Presses and releases (1000), moves with a button held (1002), reported in the SGR encoding
// (1006), which has no limit on the position and tells which button was let go.
constexpr char MOUSE_REPORTS_ON[] = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr char MOUSE_REPORTS_OFF[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
static_assert(SCREEN_ROWS == 25 && FEWEST_ROWS == 24, "the scrolling regions name the last row");

constexpr uint32_t ALL_ROWS = (1u << SCREEN_ROWS) - 1;

// The right half of a wide character: its cell holds no glyph of its own.
inline bool IsRightHalf(const char* glyph) {
    return glyph[0] == '\0';
}

// console.cpp: the back buffer.

// Every cell blank in the default attribute, which is also the current one, the cursor at
// (1, 1) and shown.
void ResetWindow();

// terminal.cpp: the terminal's modes and capabilities, and the events its signals bring.

// Takes the terminal the options name: its size, its capabilities, its modes and the signals
// that would leave it changed. When it is a terminal smaller than the window, says so on
// standard error and returns false, having taken nothing.
bool TakeTerminal(const ConsoleOptions& options);
// Gives the terminal back as it was found, for good.
void GiveBackTerminal();
// Writes the bytes to the terminal, and to the recording when there is one: everything the
// terminal is sent goes this way, but for the hand-back when the program ends or is stopped.
void SendTerminal(std::string_view bytes);
// Hands the terminal over in its normal state, for another program to use meanwhile.
void LendTerminal();
// Deals with a resize or a return from the background, if one happened: the key mode applied
// again, a wait while the terminal is too small, its size noted. Returns true when one happened,
// and so the screen is to be painted afresh.
bool HandleScreenEvents();
// Puts the terminal in the mode, which stays in force until the next call.
void SetKeyMode(KeyMode mode);
// Notes, as the screen is about to change on the terminal, that the input come so far, read or
// waiting, was typed ahead of it.
void NoteInputAhead();
// Asks the terminal to send mouse reports, or to stop; only for a program that takes them, with
// the keys and the screen on the terminal. The request goes out with the next flush, once.
void ReportMouse(bool on);

// render.cpp: what the terminal shows, and the bytes that make it show the back buffer.

// The window's rows the terminal shows: 25, or 24 on a terminal one row short.
int ShownRows();

// The next flush sends the whole window afresh, with the modes the console draws in: when it
// takes the terminal, and after a resize or a return from the background.
void RepaintAll();
// What the terminal shows, where its cursor is and whether it shows it are no longer known: the
// next flush sends the whole window.
void ForgetScreen();
