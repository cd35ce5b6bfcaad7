// The text console both programs draw and read through: an 80 by 25 window at the top left of
// a POSIX terminal, addressed in 1-based (column, row) coordinates, with the 16-colour PC
// palette. The layer keeps its own copy of the window's cells and tracks the one cursor that
// coloured writes, plain writes and echoed input share. Whenever the screen must be current it
// sends the terminal, in one write, only the difference between what the terminal shows and the
// copy as it is then: what was drawn and drawn over in between costs nothing.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int SCREEN_COLUMNS = 80;
constexpr int SCREEN_ROWS = 25;
// The fewest rows a terminal may have: row 25 is then drawn over row 24 (OpenConsole).
constexpr int FEWEST_ROWS = SCREEN_ROWS - 1;

// PC palette indices used by the programs.
constexpr int COLOUR_BLACK = 0;
constexpr int COLOUR_LIGHT_GREY = 7;
constexpr int COLOUR_WHITE = 15;

// An attribute is the PC attribute byte (bits 0-3 foreground, 4-6 background, 7 blink). The
// default attribute, light grey on black, is what plain text and the first clears are drawn in.
// Every cell of the window is sent in its own colours, so the screens look the same on a
// terminal with a light theme as on a dark one; with NO_COLOR set no colour is sent at all, and
// a light background shows as reverse video.
constexpr uint16_t DEFAULT_ATTRIBUTE = COLOUR_BLACK << 4 | COLOUR_LIGHT_GREY;

// The code of a two-code key (the PC's extended keys): its second code is the event's scan.
constexpr int KEY_EXTENDED = 0;

// A mouse report: which button, what it did, where (1-based screen column and row, 0 where the
// terminal's encoding could not tell), and the modifier keys held, MOUSE_SHIFT and the others
// added up. A terminal tells which button was let go only in the SGR encoding; the older one says
// NONE. NONE with DRAG is a move with no button held.
enum class MouseButton { LEFT, MIDDLE, RIGHT, WHEEL_UP, WHEEL_DOWN, OTHER, NONE };
enum class MouseAction { PRESS, DRAG, RELEASE };
constexpr int MOUSE_SHIFT = 1;
constexpr int MOUSE_ALT = 2;
constexpr int MOUSE_CTRL = 4;
struct MouseReport {
    MouseButton button = MouseButton::NONE;
    MouseAction action = MouseAction::PRESS;
    int column = 0;
    int row = 0;
    int modifiers = 0;
    bool operator==(const MouseReport&) const = default;
};

// One piece of input as ReadEvent hands it out: a key, a mouse report, or the end of input; or,
// from a wait with a deadline, that the deadline came first.
enum class InputKind { KEY, MOUSE, END, TIMEOUT };
struct InputEvent {
    InputKind kind = InputKind::END;
    int code = 0;            // KEY: the character, or KEY_EXTENDED for a two-code key
    int scan = 0;            // KEY: the second code of a two-code key, else 0
    MouseReport mouse = {};  // MOUSE: the report
    // KEY or MOUSE: it was typed before the screen as it last changed on the terminal could be
    // seen, and so cannot answer anything that change shows: it had already come, read or
    // waiting to be read, or it came less than READING_TIME after.
    bool typedAhead = false;
};

// Less time than a person takes to see a change of the screen and answer it. Terminals may also
// hold a key back for a while: GNU screen, for one, sends the second of two Esc keys 0.3 s late.
constexpr auto READING_TIME = std::chrono::milliseconds(500);

// One cell of the window as the console holds it. A wide character fills two cells: its glyph is
// in the first, and the second, its right half, holds "".
struct ScreenCell {
    char glyph[5];  // UTF-8 of what the terminal shows, NUL-terminated
    uint16_t attribute;
};

struct Cast;  // console/cast.h

struct ConsoleOptions {
    const char* programName = "";  // prefix of error messages
    bool alternateScreen = false;  // keep the user's shell screen aside while running
    int outputFd = 1;              // where the screen goes; a non-terminal gets no size check
    int inputFd = 0;               // where keys come from: a terminal, or a pipe for scripts
    // Row 25 says nothing the rest of the screen needs: on a terminal of 24 rows it is shown
    // only while the cursor stands in it to take a line, the maze's last row kept in view.
    bool lastRowSpare = false;
    // Mouse presses, drags and releases as events of their own: the terminal is asked for them
    // while keys are read from it. Without it, mouse reports are dropped as no key.
    bool mouseReports = false;
    // A recording begun with StartCast: each write to the terminal goes into it too, up to the
    // last screen before CloseConsole, which gives the terminal back unrecorded.
    Cast* cast = nullptr;
};

// Takes over the terminal on standard output. A terminal one row short of the window (80x24, the
// size most terminals start at) shows rows 1 to 24, and row 25 over row 24 while row 25 has
// something to say: a character or a background other than black, or the cursor shown in it
// (lastRowSpare: the cursor only). When standard output is a terminal smaller than that, says so
// on standard error and returns false; the caller exits with status 1.
bool OpenConsole(const ConsoleOptions& options);
// Gives the terminal back as it was found: cursor shown, colours reset, modes restored.
void CloseConsole();

// Drawing. Each call changes the back buffer only; FlushConsole (and every read) brings the
// terminal to show it.

// Every cell blank in the current attribute; the cursor to (1, 1).
void ClearScreen();
// The cursor to (column, row); a position outside the window is ignored. No cell changes.
void MoveCursor(int column, int row);
// Change the current attribute by the PC's bit rules; no cell changes, nor the cursor.
void SetForeground(int colour);
void SetBackground(int colour);
// Each character into the cell at the cursor in the current attribute, the cursor one column on:
// past column 80 at once to column 1 of the next row, below row 25 the window scrolls up (the
// new row blank in the current attribute). "\n" one row down in the same column, "\r" to column
// 1, "\b" one column back (not past 1), "\a" the bell (rung at the next flush). Bytes that are not
// text in the user's encoding are PC characters: 0xB0 the light shade; anything that could move the
// terminal "?", as is a character that takes no column of its own. A wide character takes two
// columns; one that would begin in column 80 begins the next row, column 80 left blank.
void WriteColoured(std::string_view text);
// As WriteColoured, but always in DEFAULT_ATTRIBUTE, and "\n" goes to column 1 of the next row.
void WritePlain(std::string_view text);
// The cells from the cursor to the right edge blank in the current attribute; the cursor stays.
void ClearToLineEnd();
// Hides the terminal's cursor, as both programs draw; no cell changes, nor the cursor's place.
// ReadLine shows it while a line is typed.
void HideCursor();

// Reading. Each first sends what drawing has collected.

// Deadlines of the waits below, on the monotonic clock, so that a change of the wall clock moves
// none of them.
using ConsoleClock = std::chrono::steady_clock;
constexpr ConsoleClock::time_point NO_DEADLINE = ConsoleClock::time_point::max();

// Waits for one key (or, with mouseReports, one mouse report) without echo and returns it whole,
// or END once input has ended or cannot be read, or TIMEOUT when deadline comes first; a deadline
// already passed only looks for a key typed. A wait that ends at its deadline leaves the keys as
// they are read, for a caller that looks again between pieces of its work. No cell changes.
InputEvent ReadEvent(ConsoleClock::time_point deadline = NO_DEADLINE);
// Waits for one key until deadline, in a single sleep that input or a signal can end: a resize or
// a return from the background repaints and the wait goes on to the same deadline. Returns the
// key, END once input has ended, or TIMEOUT at the deadline; a key already typed is returned even
// when the deadline has passed. Keys are read in the terminal's mode between reads, so Ctrl+C and
// Ctrl+\ stay signals. No cell changes.
InputEvent ReadEventUntil(ConsoleClock::time_point deadline);
// As ReadEventUntil, but reading no key: what is typed stays for the next read.
void WaitUntil(ConsoleClock::time_point deadline);
// How many times the program has been continued after a stop (Ctrl+Z, then fg) since it
// started: what paces itself by the clock compares it around a wait, and starts afresh.
int TimesContinued();
// Gives one event back: the next read returns it first, before anything typed after it.
void UnreadEvent(const InputEvent& event);
// Reads a file name typed at the cursor with the console's own editing, drawn on the cursor's
// row up to the column before the last: typed characters go in at the cursor; Backspace, Delete,
// Ctrl+U (the whole line) and Ctrl+W (the word before the cursor) erase; Left, Right, Home and
// End move within the line, as do Ctrl+A and Ctrl+E to its start and end. A line wider than its
// room scrolls sideways, a "<" or ">" in the line's colours at the edge where text is hidden.
// Tab completes the name before the cursor from the entries of its directory (CompleteName in
// console/file_names.h); another Tab right after, when several entries match, lists them on the
// row below the line (above it on the bottom row) until the next key or the end of the line,
// when the row comes back as it was. The terminal's cursor shows meanwhile. Enter accepts a line
// with more than blanks in it, and on a blank one the line waits on; Esc, Ctrl+C, and Ctrl+D on
// an empty line cancel. The keys come as ReadEvent gives them, from a terminal or a pipe, and a
// resize or a return from the background paints the line again as typed. At most maxLength
// bytes are taken; line gets what was typed without the blanks before and after it, spaces
// within kept, and a leading "~/" as the home directory (ExpandHome): the answer, whole. The
// line starts as start, with the cursor after it, for an answer offered to be taken with Enter
// or edited.
enum class LineOutcome { ACCEPTED, CANCELLED, INPUT_ENDED };
LineOutcome ReadLine(std::string& line, size_t maxLength, std::string_view start = {});

// Sends what the terminal lacks: it then shows the back buffer, its cursor at the
// cursor. Repaints first after a resize or a return from the background.
void FlushConsole();

// Asks the terminal to put text on the system's clipboard (OSC 52, which xterm, tmux and many
// others take, and the rest pass over without showing anything). The request goes out with the
// next flush, ahead of the drawing; it changes no cell, nor where the cursor is.
void CopyToClipboard(std::string_view text);

// Hands the terminal back in its normal state while another program uses it, and takes it
// again afterwards. The caller redraws after ResumeConsole.
void SuspendConsole();
void ResumeConsole();

// Called, from a signal handler, when the process ends on SIGHUP, SIGTERM, SIGINT or SIGQUIT,
// after the terminal is restored. It may use only async-signal-safe calls.
void SetEmergencyHook(void (*hook)(int signal));

// The window as the console holds it (for tests and benchmarks).
const ScreenCell& CellAt(int column, int row);
int CursorColumn();
int CursorRow();
