// What the console's source files share: its state, and what each part offers the parts that
// build on it. Not for the programs. The parts call one way only: keyboard.cpp uses
// terminal.cpp and console.cpp, terminal.cpp uses console.cpp, and console.cpp uses neither.
#pragma once

#include <signal.h>
#include <termios.h>

#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"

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
    bool alternateScreen = false;

    // What the terminal is known to show; 0 or -1 when unknown and to be sent afresh.
    int termColumn = 0;
    int termRow = 0;
    int termAttribute = -1;
    // The terminal shows exactly the cells above, so a write that changes none needs no bytes.
    bool screenKnown = false;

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
};

extern Console console;

// Escape sequences sent from more than one place.
constexpr char RESET_ATTRIBUTES[] = "\x1b[0m";  // the terminal's own colours
constexpr char CURSOR_VISIBLE[] = "\x1b[?25h";
constexpr char CURSOR_INVISIBLE[] = "\x1b[?25l";
constexpr char ALTERNATE_SCREEN_ON[] = "\x1b[?1049h";  // the user's screen kept aside meanwhile
constexpr char ALTERNATE_SCREEN_OFF[] = "\x1b[?1049l";
// A line feed on the window's bottom row scrolls the window's rows only, not a taller terminal.
constexpr char SCROLL_WINDOW_ROWS[] = "\x1b[1;25r";
constexpr char SCROLL_WHOLE_SCREEN[] = "\x1b[r";
constexpr char ERASE_SCREEN[] = "\x1b[2J";
static_assert(SCREEN_ROWS == 25, "SCROLL_WINDOW_ROWS names the window's last row");

// console.cpp: the window copy and the output buffer.

// Adds bytes for the terminal to the output buffer.
void Append(std::string_view bytes);
// Every cell blank in the terminal's own colours, the cursor at (1, 1), the current attribute
// the terminal's own, nothing known of what the terminal shows.
void ResetWindow();
// Sends the whole window afresh, with the modes the console draws in: when it takes the terminal,
// and after a resize or a return from the background.
void RepaintAll();
// What the terminal shows and where its cursor is are no longer known, as when another program
// or the terminal's echo has written meanwhile: the next output is sent in full.
void ForgetScreen();
// Sends whether the cursor is hidden.
void SendCursorVisibility();
// Writes the output buffer to the terminal, with the terminal's cursor placed where the
// programs' cursor is.
void WriteOut();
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
