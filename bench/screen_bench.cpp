// What the programs send a terminal, side by side in one run with ncurses drawing the same
// screens (bench/ncurses_draw.cpp), and what waiting costs. Prints one table in Markdown.
//
//   screen_bench BIN_DIR MAPS_DIR
//
// Every program runs on an 80x25 pseudo-terminal (TERM=xterm-256color, UTF-8) through the
// tests' harness, which counts the bytes the terminal receives and reads them into libvterm.
// ncurses gets each screen as that emulator shows it, set up in each of the ways a program may
// set it up (SETUPS), and the fewest bytes of them count, every cell in the same colours (a blank
// takes the foreground of the cell before it when their backgrounds agree: a blank's foreground
// is free on both sides). Both sides count to the same point, the key wait after the screen:
// a whole screen from a blank terminal, set-up included; a key's update from the same screen
// before it. The flood's least possible bytes come from replaying mazerun's own writes in
// libvterm, screen by screen. strace counts write(2) calls and waits.
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "maze/generate.h"
#include "maze/map_file.h"
#include "maze/search.h"
#include "pty_screen.h"

namespace {

using namespace screentest;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int QUIET_MS = 300;
constexpr int READING_MS = 500;
constexpr int POLL_MS = 20;
constexpr int RUN_TIMEOUT_MS = 120000;
constexpr int SCREEN_COLUMNS = 80;
constexpr int SCREEN_ROWS = 25;
constexpr char F4[] = "\x1bOS";
constexpr char ALT_Y[] = "\x1by";
constexpr char CTRL_Y[] = "\x19";
constexpr char RIGHT[] = "\x1b[C";
constexpr char DOWN[] = "\x1b[B";
constexpr int MARKER_MOVES = 10;
constexpr int COUNTED_KEYS = 20;

std::string binDir;
fs::path scratch;

[[noreturn]] void Fail(const std::string& why) {
    fprintf(stderr, "screen_bench: %s\n", why.c_str());
    exit(1);
}

PtyHandle Start(const std::vector<std::string>& argv) {
    PtyHandle run = StartOnPty(argv, SCREEN_COLUMNS, SCREEN_ROWS, scratch.string());
    if (!run) {
        Fail("no pseudo-terminal");
    }
    return run;
}

void Quiet(PtyRun& run, int quietMs = QUIET_MS) {
    if (!WaitForQuiet(run, quietMs, RUN_TIMEOUT_MS)) {
        Fail("a program never went quiet");
    }
}

// Waits for a program's answer to what it was sent, however long a loaded machine keeps it:
// the answer's first byte after the bytes read before, then quiet. Returns the answer's bytes.
size_t Answer(PtyRun& run, size_t before) {
    auto deadline = Clock::now() + std::chrono::milliseconds(RUN_TIMEOUT_MS);
    while (BytesRead(run) == before) {
        if (Clock::now() > deadline) {
            Fail("a program never answered");
        }
        Pump(run, POLL_MS);
    }
    Quiet(run);
    return BytesRead(run) - before;
}

// The screen as the emulator shows it, in the form ncurses_draw reads.
std::string Capture(const PtyRun& run) {
    std::string screen;
    for (int row = 1; row <= SCREEN_ROWS; row++) {
        int previous = 0x07;
        for (int column = 1; column <= SCREEN_COLUMNS; column++) {
            ScreenCell cell = CellAt(run, column, row);
            int fg = cell.fg >= 0 ? cell.fg : 7;
            int bg = cell.bg >= 0 ? cell.bg & 7 : 0;
            if (cell.text == " " && (previous >> 4) == bg) {
                fg = previous & 0x0F;
            }
            previous = bg << 4 | fg;
            char attribute[12];
            snprintf(attribute, sizeof attribute, "%02x", previous);
            screen += std::string(column > 1 ? "\x1f" : "") + attribute + cell.text;
        }
        screen += "\n";
    }
    CursorPlace cursor = CursorPos(run);
    return screen + "=" + std::to_string(cursor.column) + "," + std::to_string(cursor.row) + "\n";
}

// One of the ways a program sets ncurses up: its own colours or the terminal's as the default
// pair, the alternate screen or not (as the terminfo entry says), insert and delete line and
// character allowed or not.
struct Setup {
    const char* name;
    bool defaultColours;
    bool alternateScreen;
    bool insertDelete;
};

const Setup SETUPS[] = {
    {"plain", false, true, true},
    {"use_default_colors", true, true, true},
    {"plain, no alternate screen", false, false, true},
    {"use_default_colors, no alternate screen", true, false, true},
    {"plain, no insert/delete", false, true, false},
    {"use_default_colors, no insert/delete", true, true, false},
    {"plain, no alternate screen nor insert/delete", false, false, false},
    {"use_default_colors, no alternate screen nor insert/delete", true, false, false},
};

// A terminfo directory whose xterm-256color is the system's without smcup and rmcup, so that
// ncurses keeps to the normal screen.
std::string NormalScreenTerminfo() {
    static std::string made;
    if (!made.empty()) {
        return made;
    }
    fs::path source = scratch / "xterm-normal-screen.src";
    fs::path directory = scratch / "terminfo";
    std::string command = "infocmp -x -1 xterm-256color | grep -v -e '^\tsmcup=' -e '^\trmcup=' >" +
                          source.string() + " && tic -x -o " + directory.string() + " " +
                          source.string();
    if (system(command.c_str()) != 0) {
        Fail("cannot make a terminfo entry without the alternate screen");
    }
    made = directory.string();
    return made;
}

// The bytes of each of ncurses' refreshes of the screens up to the key wait after it, the first
// from its start, set up so; a screen the same as the one before costs nothing.
std::vector<size_t> NcursesBytes(const std::vector<std::string>& screens, const Setup& setup) {
    fs::path file = scratch / "screens.txt";
    std::ofstream out(file, std::ios::binary);
    for (const std::string& screen : screens) {
        out << screen;
    }
    out.close();
    std::vector<std::string> argv = {binDir + "/ncurses_draw"};
    if (setup.defaultColours) {
        argv.push_back("--default-colours");
    }
    if (!setup.insertDelete) {
        argv.push_back("--no-insert-delete");
    }
    argv.push_back(file.string());
    std::vector<std::string> env;
    if (!setup.alternateScreen) {
        env.push_back("TERMINFO=" + NormalScreenTerminfo());
    }
    PtyHandle run = StartOnPty(argv, SCREEN_COLUMNS, SCREEN_ROWS, scratch.string(), env);
    if (!run) {
        Fail("no pseudo-terminal");
    }
    std::vector<size_t> bytes;
    for (size_t i = 0; i < screens.size(); i++) {
        if (i > 0) {
            SendKeys(*run, " ");
        }
        bytes.push_back(i > 0 && screens[i] == screens[i - 1] ? 0 : Answer(*run, BytesRead(*run)));
    }
    SendKeys(*run, " ");
    WaitForExit(*run, RUN_TIMEOUT_MS);
    return bytes;
}

// The fewest bytes of ncurses' set-ups for the refresh of the screen at index, and the set-up.
struct Yardstick {
    size_t bytes = SIZE_MAX;
    std::string setup;
};

Yardstick NcursesBest(const std::vector<std::string>& screens, size_t index) {
    Yardstick best;
    for (const Setup& setup : SETUPS) {
        size_t bytes = NcursesBytes(screens, setup)[index];
        if (bytes < best.bytes) {
            best = {bytes, setup.name};
        }
    }
    return best;
}

// mazerun -d 0: the bytes until the key wait, and the final screen. The map is run by its bare
// name from the scratch directory, so that the name row, and the figures, do not hang on where
// the tree is checked out.
size_t SolverBytes(const std::string& map, std::string& screen) {
    fs::path name = fs::path(map).filename();
    if (fs::absolute(map) != scratch / name) {
        fs::copy_file(map, scratch / name, fs::copy_options::overwrite_existing);
    }
    PtyHandle run = Start({binDir + "/mazerun", "-d", "0", "-m", name.string()});
    if (!WaitForRowText(*run, 1, "reached", RUN_TIMEOUT_MS)) {
        Fail("mazerun never showed its result on " + map);
    }
    Quiet(*run);
    size_t bytes = BytesRead(*run);
    screen = Capture(*run);
    SendKeys(*run, "q");
    WaitForExit(*run, RUN_TIMEOUT_MS);
    return bytes;
}

// A maze with exactly one way between any two free cells, carved at random (with a fixed seed,
// so every run measures the same maze) from the start at (1, 1) to the target at (23, 21).
std::string PerfectMaze() {
    unsigned char cells[MAP_COLUMNS][MAP_ROWS];
    for (auto& column : cells) {
        std::fill(std::begin(column), std::end(column), WALL_FILE_BYTE);
    }
    std::mt19937 random(14);
    std::vector<std::pair<int, int>> path = {{1, 1}};
    cells[1][1] = FREE_BYTE;
    while (!path.empty()) {
        auto [x, y] = path.back();
        std::vector<std::pair<int, int>> ways;
        for (auto [dx, dy] : {std::pair{2, 0}, {-2, 0}, {0, 2}, {0, -2}}) {
            int nx = x + dx;
            int ny = y + dy;
            if (nx >= 1 && nx <= 23 && ny >= 1 && ny <= 21 && cells[nx][ny] == WALL_FILE_BYTE) {
                ways.push_back({nx, ny});
            }
        }
        if (ways.empty()) {
            path.pop_back();
            continue;
        }
        auto [nx, ny] = ways[random() % ways.size()];
        cells[(x + nx) / 2][(y + ny) / 2] = FREE_BYTE;
        cells[nx][ny] = FREE_BYTE;
        path.push_back({nx, ny});
    }
    cells[1][1] = START_BYTE;
    cells[23][21] = TARGET_BYTE;
    std::string text;
    for (int row = 0; row < MAP_ROWS; row++) {
        for (int column = 0; column < MAP_COLUMNS; column++) {
            text += static_cast<char>(cells[column][row]);
        }
        text += '\n';
    }
    fs::path file = scratch / "perfect.txt";
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
}

// The cells the flood reaches in the map.
size_t FloodReached(const std::string& map) {
    Maze maze;
    std::string error;
    if (!LoadMapFile(map, maze, error)) {
        Fail("cannot read " + map + ": " + error);
    }
    return RunSearch(maze, Search::BFS).reached.size();
}

int Digits(int number) {
    return number >= 10 ? 2 : 1;
}

// The bytes of the write(2) calls of a run under strace, as the terminal receives them: each
// line feed after a carriage return, as the terminal's newline mapping sends it.
std::vector<std::string> Writes(const fs::path& trace) {
    std::vector<std::string> writes;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        size_t at = line.find("write(1, \"");
        size_t result = line.rfind(" = ");
        if (at == std::string::npos || result == std::string::npos) {
            continue;
        }
        std::string asked;
        for (size_t hex = at + 10; line.compare(hex, 2, "\\x") == 0; hex += 4) {
            asked += static_cast<char>(std::stoi(line.substr(hex + 2, 2), nullptr, 16));
        }
        // A write cut short sends the rest in the next call.
        size_t written = std::stoul(line.substr(result + 3));
        if (written > asked.size()) {
            Fail("a write longer than its trace shows");
        }
        std::string bytes;
        for (char byte : asked.substr(0, written)) {
            bytes += byte == '\n' ? "\r\n" : std::string(1, byte);
        }
        writes.push_back(bytes);
    }
    return writes;
}

// A terminal emulator of the pseudo-terminal's size, fed what a program wrote.
struct Emulator {
    VTerm* vterm;
    VTermScreen* screen;
};

Emulator NewEmulator() {
    Emulator emulator;
    emulator.vterm = vterm_new(SCREEN_ROWS, SCREEN_COLUMNS);
    vterm_set_utf8(emulator.vterm, 1);
    emulator.screen = vterm_obtain_screen(emulator.vterm);
    vterm_screen_reset(emulator.screen, 1);
    return emulator;
}

struct Place {
    int column;
    int row;
};

// A cell as a person sees it: its character in UTF-8 (a blank is " ", the right half of a wide
// one ""), its colours and attributes. A blank's foreground and blinking show nowhere.
struct Shown {
    std::string glyph;
    int fg = 0;
    int bg = 0;
    bool reverse = false;
    bool blink = false;
    bool operator==(const Shown&) const = default;
};
using Screen = std::vector<Shown>;  // row by row

int ColourOf(const VTermColor& colour) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
        return -1;
    }
    if (VTERM_COLOR_IS_INDEXED(&colour)) {
        return colour.indexed.idx;
    }
    return 0x1000000 | colour.rgb.red << 16 | colour.rgb.green << 8 | colour.rgb.blue;
}

std::string Utf8(const uint32_t* chars) {
    std::string text;
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && chars[i] != 0; i++) {
        uint32_t code = chars[i];
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else if (code < 0x800) {
            text += {static_cast<char>(0xC0 | code >> 6), static_cast<char>(0x80 | (code & 0x3F))};
        } else if (code < 0x10000) {
            text +=
                {static_cast<char>(0xE0 | code >> 12), static_cast<char>(0x80 | (code >> 6 & 0x3F)),
                 static_cast<char>(0x80 | (code & 0x3F))};
        } else {
            text += {static_cast<char>(0xF0 | code >> 18),
                     static_cast<char>(0x80 | (code >> 12 & 0x3F)),
                     static_cast<char>(0x80 | (code >> 6 & 0x3F)),
                     static_cast<char>(0x80 | (code & 0x3F))};
        }
    }
    return text.empty() ? " " : text;
}

Screen ScreenOf(const Emulator& emulator) {
    Screen screen;
    for (int row = 0; row < SCREEN_ROWS; row++) {
        for (int column = 0; column < SCREEN_COLUMNS; column++) {
            VTermScreenCell cell;
            vterm_screen_get_cell(emulator.screen, VTermPos{row, column}, &cell);
            Shown shown;
            if (cell.chars[0] != static_cast<uint32_t>(-1)) {
                shown.glyph = Utf8(cell.chars);
                bool blank = shown.glyph == " ";
                shown.fg = blank ? 0 : ColourOf(cell.fg);
                shown.bg = ColourOf(cell.bg);
                shown.reverse = cell.attrs.reverse;
                shown.blink = !blank && cell.attrs.blink;
            }
            screen.push_back(shown);
        }
    }
    return screen;
}

const Shown& At(const Screen& screen, int column, int row) {
    return screen[static_cast<size_t>((row - 1) * SCREEN_COLUMNS + column - 1)];
}

// The length of a control sequence with one number, left out when it is the default.
int SequenceBytes(int number, int byDefault = 1) {
    return 3 + (number != byDefault ? Digits(number) : 0);
}

int PositionBytes(int column, int row) {
    return column == 1 ? SequenceBytes(row) : 4 + Digits(row) + Digits(column);
}

// The fewest bytes that take the cursor from one cell to another by the moves the renderer
// chooses from, one after another in any number: absolute, row-only and column-only sequences,
// relative ones, carriage return, line feed (two bytes, with the newline mapping), backspace,
// and the cells on the way written again as the screen shows them, whatever colours that needs.
int LeastPath(const Screen& screen, Place from, Place to) {
    auto index = [](int column, int row) { return (row - 1) * SCREEN_COLUMNS + column - 1; };
    std::vector<int> least(SCREEN_COLUMNS * SCREEN_ROWS, INT_MAX);
    using Entry = std::pair<int, int>;  // bytes, place
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    auto reach = [&](int column, int row, int bytes) {
        int place = index(column, row);
        if (bytes < least[place] && bytes < least[index(to.column, to.row)]) {
            least[place] = bytes;
            queue.push({bytes, place});
        }
    };
    reach(from.column, from.row, 0);
    // An absolute position costs the same from anywhere, so it is tried from the start only.
    for (int row = 1; row <= SCREEN_ROWS; row++) {
        for (int column = 1; column <= SCREEN_COLUMNS; column++) {
            reach(column, row, PositionBytes(column, row));
        }
    }
    while (!queue.empty()) {
        auto [bytes, place] = queue.top();
        queue.pop();
        int column = place % SCREEN_COLUMNS + 1;
        int row = place / SCREEN_COLUMNS + 1;
        if (bytes > least[place]) {
            continue;
        }
        if (column == to.column && row == to.row) {
            return bytes;
        }
        for (int x = 1; x <= SCREEN_COLUMNS; x++) {
            reach(x, row, bytes + SequenceBytes(x));
            if (x != column) {
                reach(x, row, bytes + SequenceBytes(std::abs(x - column)));
            }
        }
        for (int y = 1; y <= SCREEN_ROWS; y++) {
            reach(column, y, bytes + SequenceBytes(y));
            if (y != row) {
                reach(column, y, bytes + SequenceBytes(std::abs(y - row)));
            }
        }
        if (column > 1) {
            reach(column - 1, row, bytes + 1);
        }
        reach(1, row, bytes + 1);
        if (row < SCREEN_ROWS) {
            reach(1, row + 1, bytes + 2);
        }
        // Written again, a cell steps the cursor past it; a terminal waits at the last column
        // to wrap, which no move counts on.
        const Shown& cell = At(screen, column, row);
        int width = column < SCREEN_COLUMNS && At(screen, column + 1, row).glyph.empty() ? 2 : 1;
        if (!cell.glyph.empty() && column + width <= SCREEN_COLUMNS) {
            reach(column + width, row, bytes + static_cast<int>(cell.glyph.size()));
        }
    }
    Fail("no way between two cells");
}

// The least a terminal must receive to go from one screen to the next, its cursor where the
// program's last write left it: every changed cell written, left to right and row by row as the
// renderer writes them, with the cheapest path between each and the next; colour changes free.
int LeastUpdate(const Screen& before, const Screen& after, Place cursor) {
    int bytes = 0;
    for (int row = 1; row <= SCREEN_ROWS; row++) {
        for (int column = 1; column <= SCREEN_COLUMNS; column++) {
            const Shown& cell = At(after, column, row);
            if (cell == At(before, column, row) || cell.glyph.empty()) {
                continue;  // a right half goes with the wide character before it
            }
            if (cell.glyph == " ") {
                Fail("a flood step erased a cell, which this bound does not count");
            }
            bytes += LeastPath(after, cursor, {column, row}) + static_cast<int>(cell.glyph.size());
            int width = column < SCREEN_COLUMNS && At(after, column + 1, row).glyph.empty() ? 2 : 1;
            cursor = {std::min(column + width, SCREEN_COLUMNS), row};
        }
    }
    return bytes;
}

std::vector<std::string> Traced(const fs::path& trace, const std::vector<std::string>& argv,
                                const char* calls) {
    // Written bytes in hex and whole, so that line feeds can be counted.
    std::vector<std::string> traced = {
        "/usr/bin/strace", "-f", "-qq",         "-xx", "-s", "65536", "-e", calls, "-e",
        "signal=none",     "-o", trace.string()};
    traced.insert(traced.end(), argv.begin(), argv.end());
    return traced;
}

struct FloodFigures {
    double bytesPerCell;
    double leastPerCell;
};

// mazerun -d 1: the bytes a terminal receives for each flooded cell after the first, from the
// writes between the first (the screen and the first cell) and the final screen's; and the
// least that could take the terminal through the same screens, each from where the cursor was.
FloodFigures FloodBytesPerCell(const std::string& map, size_t cells) {
    fs::path trace = scratch / "flood.trace";
    PtyHandle run =
        Start(Traced(trace, {binDir + "/mazerun", "-d", "1", "-m", map}, "trace=write"));
    if (!WaitForRowText(*run, 1, "reached", RUN_TIMEOUT_MS)) {
        Fail("mazerun never showed its result on " + map);
    }
    Quiet(*run);
    SendKeys(*run, "q");
    WaitForExit(*run, RUN_TIMEOUT_MS);
    // Appended to the command by strace's own line, so read once the run has ended.
    std::vector<std::string> writes = Writes(trace);
    if (writes.size() < cells + 2) {
        Fail("fewer writes than cells on " + map);
    }
    Emulator emulator = NewEmulator();
    vterm_input_write(emulator.vterm, writes[0].data(), writes[0].size());
    size_t total = 0;
    long least = 0;
    for (size_t i = 1; i < cells; i++) {
        Screen before = ScreenOf(emulator);
        VTermPos cursor;
        vterm_state_get_cursorpos(vterm_obtain_state(emulator.vterm), &cursor);
        vterm_input_write(emulator.vterm, writes[i].data(), writes[i].size());
        int step = LeastUpdate(before, ScreenOf(emulator), {cursor.col + 1, cursor.row + 1});
        // What was sent is one of the ways the bound tries, so a step never costs less.
        if (static_cast<size_t>(step) > writes[i].size()) {
            Fail("a flood step sent fewer bytes than its least possible on " + map);
        }
        total += writes[i].size();
        least += step;
    }
    vterm_free(emulator.vterm);
    double steps = static_cast<double>(cells - 1);
    return {static_cast<double>(total) / steps, static_cast<double>(least) / steps};
}

struct Waiting {
    double callsPerCell;
    double cpuShare;
};

// mazerun -d 50 on the map: the sleeping and polling system calls per cell (strace -c), and in
// a second run without strace the CPU time over the wall time from start to exit.
Waiting WaitingCost(const std::string& map, size_t cells) {
    fs::path trace = scratch / "wait.trace";
    const char* waits =
        "trace=nanosleep,clock_nanosleep,poll,ppoll,select,pselect6,epoll_wait,epoll_pwait";
    std::vector<std::string> argv = {binDir + "/mazerun", "-d", "50", "-m", map};
    std::vector<std::string> counted = Traced(trace, argv, waits);
    counted.insert(counted.begin() + 1, "-c");
    Waiting waiting{};
    for (bool traced : {true, false}) {
        auto start = Clock::now();
        PtyHandle run = Start(traced ? counted : argv);
        if (!WaitForRowText(*run, 1, "reached", RUN_TIMEOUT_MS)) {
            Fail("mazerun -d 50 never showed its result");
        }
        SendKeys(*run, "q");
        WaitForExit(*run, RUN_TIMEOUT_MS);
        if (!traced) {
            double wall = std::chrono::duration<double>(Clock::now() - start).count();
            waiting.cpuShare = ChildCpuSeconds(*run) / wall;
        }
    }
    // The summary's total line: "100.00  seconds  usecs/call  calls  errors  total".
    std::ifstream in(trace);
    long calls = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.find(" total") != std::string::npos) {
            std::vector<std::string> words;
            for (size_t at = 0; at < line.size();) {
                size_t start = line.find_first_not_of(' ', at);
                if (start == std::string::npos) {
                    break;
                }
                size_t end = line.find(' ', start);
                words.push_back(line.substr(start, end - start));
                at = end == std::string::npos ? line.size() : end;
            }
            calls = words.size() >= 4 ? std::stol(words[3]) : 0;
        }
    }
    waiting.callsPerCell = static_cast<double>(calls) / static_cast<double>(cells);
    return waiting;
}

// What a key changed: the screens before and after it, and the bytes the program sent from the
// key to its key wait.
struct Update {
    std::string before;
    std::string after;
    size_t bytes;
};

// A key sent, with the screens around it and the bytes it cost.
Update StepOf(PtyRun& run, const char* keys) {
    Update update{Capture(run), "", BytesRead(run)};
    SendKeys(run, keys);
    update.bytes = Answer(run, update.bytes);
    update.after = Capture(run);
    return update;
}

struct EditorFigures {
    size_t startBytes;
    std::string startScreen;
    Update insert, remove, redraw;
    std::vector<Update> moves;
};

// mazepad on a copy of the shipped maze: start-up; Alt+Y and then Ctrl+Y with the marker
// mid-grid; marker moves; and F4 (twice, as the edits are unsaved) loading the same file again.
EditorFigures EditorBytes(const std::string& map) {
    fs::copy_file(map, scratch / "maze.mzw", fs::copy_options::overwrite_existing);
    EditorFigures figures;
    PtyHandle run = Start({binDir + "/mazepad", "maze.mzw"});
    if (!WaitForText(*run, "Mazeworth Editor", RUN_TIMEOUT_MS)) {
        Fail("mazepad never showed its screen");
    }
    Quiet(*run);
    figures.startBytes = BytesRead(*run);
    figures.startScreen = Capture(*run);
    auto step = [&run](const char* keys) { return StepOf(*run, keys); };
    for (int i = 0; i < 11; i++) {
        step(DOWN);
    }
    for (int i = 0; i < 6; i++) {
        step(RIGHT);
    }
    figures.insert = step(ALT_Y);
    figures.remove = step(CTRL_Y);
    for (int i = 0; i < MARKER_MOVES; i++) {
        figures.moves.push_back(step(RIGHT));
    }
    // The row shifts above are unsaved, so F4 asks first, and F4 again goes on to the prompt.
    SendKeys(*run, F4);
    if (!WaitForText(*run, "unsaved edits: F4 again to load", RUN_TIMEOUT_MS)) {
        Fail("mazepad never asked about the unsaved edits");
    }
    // Only a key typed once the question could be read (the console's READING_TIME) answers it.
    Quiet(*run, READING_MS + QUIET_MS);
    SendKeys(*run, F4);
    SendKeys(*run, "maze.mzw");
    if (!WaitForText(*run, "Load File > maze.mzw", RUN_TIMEOUT_MS)) {
        Fail("mazepad never asked for a file to load");
    }
    Quiet(*run);
    figures.redraw = step("\r");
    SendKeys(*run, "\x1b");
    WaitForExit(*run, RUN_TIMEOUT_MS);
    return figures;
}

// mazerun on a maze of 120 by 90 cells, solved at once: the view moved up a row, then up a
// screen, then the overview.
struct ViewFigures {
    Update row, screen, overview;
};

ViewFigures ViewBytes() {
    Maze maze =
        GenerateMaze({.generator = 2, .seed = 5, .loopPercent = 10, .columns = 120, .rows = 90});
    std::ofstream(scratch / "large.maze", std::ios::binary) << FormatMap(maze);
    PtyHandle run = Start({binDir + "/mazerun", "-d", "0", "large.maze"});
    if (!WaitForRowText(*run, 1, "reached", RUN_TIMEOUT_MS)) {
        Fail("mazerun never showed its result on the large maze");
    }
    Quiet(*run);
    auto step = [&run](const char* keys) { return StepOf(*run, keys); };
    ViewFigures figures;
    figures.row = step("\x1b[A");
    figures.screen = step("\x1b[5~");
    figures.overview = step("z");
    SendKeys(*run, "q");
    WaitForExit(*run, RUN_TIMEOUT_MS);
    return figures;
}

// ncurses' bytes for the same change, the fewest of its set-ups: its refresh of the screen
// after, on the screen before, counted from the key to the key wait as the program's are.
Yardstick NcursesUpdate(const Update& update) {
    return NcursesBest({update.before, update.after}, 1);
}

// write(2) calls per key in the editor's key loop, moving the marker about.
double WritesPerKey(const std::string& map) {
    fs::copy_file(map, scratch / "maze.mzw", fs::copy_options::overwrite_existing);
    fs::path trace = scratch / "keys.trace";
    PtyHandle run = Start(Traced(trace, {binDir + "/mazepad", "maze.mzw"}, "trace=write"));
    if (!WaitForText(*run, "Mazeworth Editor", RUN_TIMEOUT_MS)) {
        Fail("mazepad never showed its screen");
    }
    Quiet(*run);
    const char* keys[] = {RIGHT, DOWN, "\x1b[D", "\x1b[A"};
    for (int i = 0; i < COUNTED_KEYS; i++) {
        size_t before = BytesRead(*run);
        SendKeys(*run, keys[i % 4]);
        Answer(*run, before);
    }
    SendKeys(*run, "\x1b");
    WaitForExit(*run, RUN_TIMEOUT_MS);
    // Start-up and exit write once each besides the restoring of the terminal.
    size_t writes = Writes(trace).size();
    return (static_cast<double>(writes) - 3) / COUNTED_KEYS;
}

void Row(const std::string& work, const std::string& ours, const std::string& yardstick,
         double ratio, const std::string& goal) {
    char shown[32] = "";
    if (ratio > 0) {
        snprintf(shown, sizeof shown, "%.2fx", ratio);
    }
    printf("| %s | %s | %s | %s | %s |\n", work.c_str(), ours.c_str(), yardstick.c_str(), shown,
           goal.c_str());
    fflush(stdout);
}

std::string Number(double value, int decimals = 0) {
    char text[32];
    snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

double Ratio(double ours, double theirs) {
    return theirs > 0 ? ours / theirs : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: screen_bench BIN_DIR MAPS_DIR\n");
        return 2;
    }
    binDir = fs::absolute(argv[1]).string();
    fs::path maps = fs::absolute(argv[2]);
    scratch = fs::temp_directory_path() / ("screen_bench." + std::to_string(getpid()));
    fs::create_directories(scratch);

    printf("| work | this build | yardstick | ratio | goal |\n|---|---|---|---|---|\n");
    struct Whole {
        const char* name;
        std::string map;
    };
    const Whole wholes[] = {
        {"`mazerun -d 0`, shipped maze (stdmap)", (maps / "stdmap.txt").string()},
        {"`mazerun -d 0`, open field (open)", (maps / "open.txt").string()},
        {"`mazerun -d 0`, random perfect maze", PerfectMaze()}};
    for (const Whole& whole : wholes) {
        std::string screen;
        size_t ours = SolverBytes(whole.map, screen);
        Yardstick theirs = NcursesBest({screen}, 0);
        Row(std::string(whole.name) + ", bytes from the start to the key wait", Number(ours),
            "ncurses draws the final screen, from its start to the key wait (" + theirs.setup +
                "): " + Number(theirs.bytes),
            Ratio(ours, theirs.bytes), "at most 1.0x");
    }

    EditorFigures editor = EditorBytes((maps / "stdmap.txt").string());
    Yardstick start = NcursesBest({editor.startScreen}, 0);
    Row("editor start-up, bytes from the start to the key wait", Number(editor.startBytes),
        "ncurses, from its start to the key wait (" + start.setup + "): " + Number(start.bytes),
        Ratio(editor.startBytes, start.bytes), "at most 1.0x");
    Yardstick redraw = NcursesUpdate(editor.redraw);
    Row("editor F4 load of the same file, bytes from Enter to the key wait",
        Number(editor.redraw.bytes),
        "ncurses, from the prompt's screen to the loaded one (" + redraw.setup +
            "): " + Number(redraw.bytes),
        Ratio(editor.redraw.bytes, redraw.bytes), "at most 1.0x");

    for (const char* name : {"stdmap", "spiral", "open", "nopath"}) {
        std::string map = (maps / (std::string(name) + ".txt")).string();
        FloodFigures flood = FloodBytesPerCell(map, FloodReached(map));
        Row(std::string("bytes per flooded cell, `") + name + "`, each cell's flush",
            Number(flood.bytesPerCell, 2), "least possible: " + Number(flood.leastPerCell, 2),
            Ratio(flood.bytesPerCell, flood.leastPerCell), "at most 1.1x");
    }

    std::string stdmap = (maps / "stdmap.txt").string();
    size_t cells = FloodReached(stdmap);
    Waiting waiting = WaitingCost(stdmap, cells);
    Row("`mazerun -d 50` (stdmap), sleeping or polling calls per cell",
        Number(waiting.callsPerCell, 1), "one sleep to a deadline: 1", waiting.callsPerCell,
        "at most 3");
    Row("`mazerun -d 50` (stdmap), CPU time over wall time",
        Number(100 * waiting.cpuShare, 2) + "%", "", 0, "at most 0.5%");

    Yardstick inserted = NcursesUpdate(editor.insert);
    Row("editor Alt+Y (insert a row) mid-grid, shipped maze, bytes from the key to the key wait",
        Number(editor.insert.bytes), "ncurses (" + inserted.setup + "): " + Number(inserted.bytes),
        Ratio(editor.insert.bytes, inserted.bytes), "at most 0.8x");
    Yardstick removed = NcursesUpdate(editor.remove);
    Row("editor Ctrl+Y (delete a row) mid-grid, bytes from the key to the key wait",
        Number(editor.remove.bytes), "ncurses (" + removed.setup + "): " + Number(removed.bytes),
        Ratio(editor.remove.bytes, removed.bytes), "at most 0.8x");
    double ourMoves = 0;
    double theirMoves = 0;
    for (const Update& move : editor.moves) {
        ourMoves += static_cast<double>(move.bytes) / MARKER_MOVES;
        theirMoves += static_cast<double>(NcursesUpdate(move).bytes) / MARKER_MOVES;
    }
    Row("editor, bytes per marker move, from the key to the key wait", Number(ourMoves, 1),
        "ncurses, the best set-up for each: " + Number(theirMoves, 1), Ratio(ourMoves, theirMoves),
        "at most 1.05x");
    ViewFigures view = ViewBytes();
    const std::pair<const char*, const Update*> moves[] = {
        {"mazerun, a large maze's view up one row (Up), bytes from the key to the key wait",
         &view.row},
        {"mazerun, a large maze's view up one screen (PgUp)", &view.screen},
        {"mazerun, a large maze's overview drawn over the view (z)", &view.overview}};
    for (auto [work, update] : moves) {
        Yardstick theirs = NcursesUpdate(*update);
        Row(work, Number(update->bytes), "ncurses (" + theirs.setup + "): " + Number(theirs.bytes),
            Ratio(update->bytes, theirs.bytes), "at most 1.0x");
    }
    double writes = WritesPerKey(stdmap);
    Row("editor, write(2) calls per key", Number(writes, 2), "", 0, "1");
    fs::remove_all(scratch);
    return 0;
}
