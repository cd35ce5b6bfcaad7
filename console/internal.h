// What the console's source files share: its state, and what each part offers the parts that
// build on it. Not for the programs. The parts call one way only: line_input.cpp uses
// keyboard.cpp and console.cpp, keyboard.cpp uses terminal.cpp and console.cpp, terminal.cpp uses
// console.cpp and render.cpp, console.cpp uses render.cpp, and render.cpp uses none of them.
#pragma once

#include <signal.h>
#include <termios.h>

#include <optional>
#include <string>
#include <string_view>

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
    bool noColour = false;        // NO_COLOR: renditions without colours
    bool newlineReturns = false;  // the terminal's output mapping sends "\n" as "\r\n"
    // The terminal's size; erasing stays within the window when the terminal is larger.
    int termColumns = SCREEN_COLUMNS;
    int termRows = SCREEN_ROWS;

    // The terminal's side. Drawing changes only the cells above; each flush sends what makes
    // the terminal show them.
    Shown shown;
    bool shownKnown = false;   // false: the next flush erases the window and sends it all
    uint32_t changedRows = 0;  // bit row - 1: a row drawn in since the last flush
    bool modesNeeded = false;  // the next flush first sets the modes the console draws in
    int shownCursor = -1;      // the terminal's cursor: -1 not known, 0 hidden, 1 visible
    int bells = 0;             // rung since the last flush
    bool echoNext = false;     // the flush leaves the default attribute's rendition in force

    // Keyboard: terminal modes and bytes read but not yet used.
    int ttyFd = -1;  // standard input when it is a terminal
    termios original{};
    termios quiet{};  // as found, without echo: between reads
    // Bytes that followed a key in one burst, for the next key.
    std::string pendingKeys;
    // An event a reader gave back, for the next read before any other.
    std::optional<InputEvent> unreadEvent;
    int pendingScan = -1;  // the second code of a two-code key, for ReadKey's next call
    // The rest of the line a word came from, for the next word only: as on a PC, where a word
    // is read through a line buffer that key presses never see.
    std::string pendingLine;

    int signalPipe[2] = {-1, -1};  // written by the resize and continue handlers

    bool mouseReports = false;    // the program takes mouse reports as events
    bool mouseReporting = false;  // the terminal has been asked to send them
};

extern Console console;

// Escape sequences sent from more than one place.
constexpr char RESET_ATTRIBUTES[] = "\x1b[0m";  // the terminal's own colours, outside the window
constexpr char CURSOR_VISIBLE[] = "\x1b[?25h";
constexpr char CURSOR_INVISIBLE[] = "\x1b[?25l";
constexpr char ALTERNATE_SCREEN_ON[] = "\x1b[?1049h";  // the user's screen kept aside meanwhile
constexpr char ALTERNATE_SCREEN_OFF[] = "\x1b[?1049l";
// A line feed on the window's bottom row scrolls the window's rows only, not a taller terminal.
constexpr char SCROLL_WINDOW_ROWS[] = "\x1b[1;25r";
constexpr char SCROLL_WHOLE_SCREEN[] = "\x1b[r";
constexpr char ERASE_SCREEN[] = "\x1b[2J";
// Presses and releases (1000), moves with a button held (1002), reported in the SGR encoding
// (1006), which has no limit on the position and tells which button was let go.
constexpr char MOUSE_REPORTS_ON[] = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr char MOUSE_REPORTS_OFF[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
static_assert(SCREEN_ROWS == 25, "SCROLL_WINDOW_ROWS names the window's last row");

constexpr char SHADE_UTF8[] = "\xE2\x96\x91";
constexpr uint32_t ALL_ROWS = (1u << SCREEN_ROWS) - 1;

// render.cpp: what the terminal shows, and the bytes that make it show the window copy.

// Adds bytes for the terminal to the output buffer, as they are.
void Append(std::string_view bytes);
// The next flush sends the whole window afresh, with the modes the console draws in: when it
// takes the terminal, and after a resize or a return from the background.
void RepaintAll();
// What the terminal shows and where its cursor is are no longer known, as when another program
// or the terminal's echo has written meanwhile: the next flush sends the whole window.
void ForgetScreen();
// Sends what makes the terminal show the window copy, its cursor where the programs' cursor
// is, and writes the output buffer out.
void WriteOut();
// The terminal's own echo of a line writes in the colours in force: the next flush leaves them
// the default attribute's, as the window copy takes the echo to be.
void PrepareEcho();

// console.cpp: the window copy.

// Every cell blank in the default attribute, which is also the current one, the cursor at
// (1, 1), nothing known of what the terminal shows.
void ResetWindow();
// Takes the bytes the terminal echoed for one input line into the window copy.
void NoteEchoedLine(std::string_view line);

// terminal.cpp: the terminal's modes and the events its signals bring.

// Brings the screen up to date after a resize or a return from the background, if one
// happened; waits while the terminal is too small. Returns true when it repainted.
bool HandleScreenEvents();
// The terminal modes between key and word reads, while a key is awaited, and while a word is.
void ApplyQuietMode();
void EnterRawMode();
void EnterLineMode();
// Asks the terminal to send mouse reports, or to stop; only for a program that takes them, with
// the keys and the screen on the terminal.
void ReportMouse(bool on);
