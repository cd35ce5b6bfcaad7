// What the programs send a terminal, side by side in one run with ncurses drawing the same
// screens (bench/ncurses_draw.cpp), and what waiting costs. Prints one table in Markdown.
//
//   screen_bench BIN_DIR MAPS_DIR
//
// Every program runs on an 80x25 pseudo-terminal (TERM=xterm-256color, UTF-8) through the
// tests' harness, which counts the bytes the terminal receives and reads them into libvterm.
// ncurses gets each screen as that emulator shows it, every cell in the same colours (a blank
// takes the foreground of the cell before it when their backgrounds agree: a blank's foreground
// is free on both sides), and draws it with one refresh; a whole screen counts from a blank
// terminal with ncurses' set-up and end. strace counts write(2) calls and waits.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "maze/map_file.h"
#include "pty_screen.h"
#include "maze/search.h"

namespace {

using namespace screentest;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int QUIET_MS = 300;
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

void Quiet(PtyRun& run) {
    if (!WaitForQuiet(run, QUIET_MS, RUN_TIMEOUT_MS)) {
        Fail("a program never went quiet");
    }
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

// The bytes of each of ncurses' refreshes of the screens, the first counting from its start and
// the last also its end.
std::vector<size_t> NcursesBytes(const std::vector<std::string>& screens) {
    fs::path file = scratch / "screens.txt";
    std::ofstream out(file, std::ios::binary);
    for (const std::string& screen : screens) {
        out << screen;
    }
    out.close();
    PtyHandle run = Start({binDir + "/ncurses_draw", file.string()});
    std::vector<size_t> bytes;
    size_t before = 0;
    for (size_t i = 0; i < screens.size(); i++) {
        Quiet(*run);
        bytes.push_back(BytesRead(*run) - before);
        before = BytesRead(*run);
        SendKeys(*run, " ");
    }
    WaitForExit(*run, RUN_TIMEOUT_MS);
    bytes.front() += BytesRead(*run) - before;
    return bytes;
}

// mazerun -d 0: the bytes until the key wait, and the final screen.
size_t SolverBytes(const std::string& map, std::string& screen) {
    PtyHandle run = Start({binDir + "/mazerun", "-d", "0", "-m", map});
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
    Grid<unsigned char> cells;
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
    std::string text = FormatMap([&cells](int column, int row) { return cells[column][row]; });
    fs::path file = scratch / "perfect.txt";
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
}

std::vector<FrontierItem> FloodOrder(const std::string& map) {
    Maze maze;
    FillWalls(maze);
    std::FILE* file = std::fopen(map.c_str(), "rb");
    if (!file) {
        Fail("cannot read " + map);
    }
    ReadMapFile(file, [&maze](int column, int row, unsigned char byte) {
        PlaceMapByte(maze, column, row, byte);
    });
    std::fclose(file);
    FrontierQueue queue;
    StartFlood(queue, maze);
    std::vector<FrontierItem> order;
    for (FrontierItem item; FloodStep(maze, queue, item);) {
        order.push_back(item);
    }
    return order;
}

int Digits(int number) {
    return number >= 10 ? 2 : 1;
}

// The fewest bytes that move a terminal's cursor from (fromColumn, fromRow) to (column, row),
// by any one sequence or pair of sequences, with no cell written on the way; a line feed costs
// two bytes, as the terminal's newline mapping sends it with a carriage return.
int LeastMove(int fromColumn, int fromRow, int column, int row) {
    if (fromColumn == column && fromRow == row) {
        return 0;
    }
    auto across = [](int from, int to) {
        if (from == to) {
            return 0;
        }
        int gap = std::abs(to - from);
        int best = std::min(3 + (gap > 1 ? Digits(gap) : 0), 3 + (to > 1 ? Digits(to) : 0));
        if (to < from) {
            best = std::min(best, gap);  // backspaces
        }
        return std::min(best, 1 + (to > 1 ? 3 + (to > 2 ? Digits(to - 1) : 0) : 0));
    };
    int best = 4 + Digits(row) + (column > 1 ? Digits(column) + 1 : 0);
    if (fromRow == row) {
        return std::min(best, across(fromColumn, column));
    }
    int rows = std::abs(row - fromRow);
    int vertical = std::min(3 + (rows > 1 ? Digits(rows) : 0), 3 + (row > 1 ? Digits(row) : 0));
    best = std::min(best, vertical + across(fromColumn, column));
    if (row > fromRow) {
        best = std::min(best, 2 * rows + across(1, column));
    }
    return best;
}

// The least a terminal must receive for each flooded cell after the first: the characters of its
// distance that change what the cell shows, and the cheapest move there from the end of the
// previous one.
double LeastPerCell(const std::vector<FrontierItem>& order) {
    long total = 0;
    for (size_t i = 1; i < order.size(); i++) {
        const FrontierItem& item = order[i];
        const FrontierItem& before = order[i - 1];
        int width = item.distance >= 100 ? 3 : 2;
        int firstChanged = ScreenColumn(item.column) + (item.distance < 10 ? 1 : 0);
        int end = ScreenColumn(before.column) + (before.distance >= 100 ? 3 : 2);
        total += LeastMove(end, ScreenRow(before.row), firstChanged, ScreenRow(item.row)) +
                 (item.distance < 10 ? 1 : width);
    }
    return static_cast<double>(total) / static_cast<double>(order.size() - 1);
}

// The sizes of the write(2) calls of a run under strace, each line feed counted twice, as the
// terminal receives it.
std::vector<size_t> WriteSizes(const fs::path& trace) {
    std::vector<size_t> sizes;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        size_t at = line.find("write(1, \"");
        size_t result = line.rfind(" = ");
        if (at == std::string::npos || result == std::string::npos) {
            continue;
        }
        size_t size = std::stoul(line.substr(result + 3));
        for (size_t feed = line.find("\\x0a"); feed != std::string::npos && feed < result;
             feed = line.find("\\x0a", feed + 4)) {
            size++;
        }
        sizes.push_back(size);
    }
    return sizes;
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

// mazerun -d 1: the bytes a terminal receives for each flooded cell after the first, from the
// writes between the first (the screen and the first cell) and the final screen's.
double FloodBytesPerCell(const std::string& map, size_t cells) {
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
    std::vector<size_t> sizes = WriteSizes(trace);
    if (sizes.size() < cells + 2) {
        Fail("fewer writes than cells on " + map);
    }
    size_t total = 0;
    for (size_t i = 1; i < cells; i++) {
        total += sizes[i];
    }
    return static_cast<double>(total) / static_cast<double>(cells - 1);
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

struct EditorFigures {
    size_t startBytes;
    std::string startScreen;
    size_t insertBytes, deleteBytes;
    std::vector<std::string> shifted;  // before Alt+Y, after it, after Ctrl+Y
    double markerBytes;
    std::vector<std::string> moves;  // before the moves and after each
    size_t redrawBytes;
    std::string redrawScreen;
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
    auto step = [&run](const char* keys) {
        size_t before = BytesRead(*run);
        SendKeys(*run, keys);
        Quiet(*run);
        return BytesRead(*run) - before;
    };
    for (int i = 0; i < 11; i++) {
        step(DOWN);
    }
    for (int i = 0; i < 6; i++) {
        step(RIGHT);
    }
    figures.shifted.push_back(Capture(*run));
    figures.insertBytes = step(ALT_Y);
    figures.shifted.push_back(Capture(*run));
    figures.deleteBytes = step(CTRL_Y);
    figures.shifted.push_back(Capture(*run));
    figures.moves.push_back(Capture(*run));
    size_t moved = 0;
    for (int i = 0; i < MARKER_MOVES; i++) {
        moved += step(RIGHT);
        figures.moves.push_back(Capture(*run));
    }
    figures.markerBytes = static_cast<double>(moved) / MARKER_MOVES;
    // The row shifts above are unsaved, so F4 asks first, and F4 again goes on to the prompt.
    SendKeys(*run, F4);
    if (!WaitForText(*run, "unsaved edits: F4 again to load", RUN_TIMEOUT_MS)) {
        Fail("mazepad never asked about the unsaved edits");
    }
    SendKeys(*run, F4);
    if (!WaitForText(*run, "Load File > ", RUN_TIMEOUT_MS)) {
        Fail("mazepad never asked for a file to load");
    }
    SendKeys(*run, "maze.mzw");
    Quiet(*run);
    figures.redrawBytes = step("\r");
    figures.redrawScreen = Capture(*run);
    SendKeys(*run, "\x1b");
    WaitForExit(*run, RUN_TIMEOUT_MS);
    return figures;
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
        SendKeys(*run, keys[i % 4]);
        Quiet(*run);
    }
    SendKeys(*run, "\x1b");
    WaitForExit(*run, RUN_TIMEOUT_MS);
    // Start-up and exit write once each besides the restoring of the terminal.
    size_t writes = WriteSizes(trace).size();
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
        size_t theirs = NcursesBytes({screen}).front();
        Row(std::string(whole.name) + ", bytes until the key wait", Number(ours),
            "ncurses draws the final screen: " + Number(theirs), Ratio(ours, theirs),
            "at most 1.0x");
    }

    EditorFigures editor = EditorBytes((maps / "stdmap.txt").string());
    size_t start = NcursesBytes({editor.startScreen}).front();
    Row("editor start-up, bytes", Number(editor.startBytes), "ncurses: " + Number(start),
        Ratio(editor.startBytes, start), "at most 1.0x");
    size_t redraw = NcursesBytes({editor.redrawScreen}).front();
    Row("editor F4 redraw (the same file loaded), bytes after Enter", Number(editor.redrawBytes),
        "ncurses draws the screen: " + Number(redraw), Ratio(editor.redrawBytes, redraw),
        "at most 1.0x");

    for (const char* name : {"stdmap", "spiral", "open", "nopath"}) {
        std::string map = (maps / (std::string(name) + ".txt")).string();
        std::vector<FrontierItem> order = FloodOrder(map);
        double ours = FloodBytesPerCell(map, order.size());
        double least = LeastPerCell(order);
        Row(std::string("bytes per flooded cell, `") + name + "`", Number(ours, 2),
            "least possible: " + Number(least, 2), Ratio(ours, least), "at most 1.1x");
    }

    std::string stdmap = (maps / "stdmap.txt").string();
    size_t cells = FloodOrder(stdmap).size();
    Waiting waiting = WaitingCost(stdmap, cells);
    Row("`mazerun -d 50` (stdmap), sleeping or polling calls per cell",
        Number(waiting.callsPerCell, 1), "one sleep to a deadline: 1", waiting.callsPerCell,
        "at most 3");
    Row("`mazerun -d 50` (stdmap), CPU time over wall time",
        Number(100 * waiting.cpuShare, 2) + "%", "", 0, "at most 0.5%");

    std::vector<size_t> shifts = NcursesBytes(editor.shifted);
    Row("editor Alt+Y (insert a row) mid-grid, shipped maze, bytes", Number(editor.insertBytes),
        "ncurses with insert/delete line: " + Number(shifts[1]),
        Ratio(editor.insertBytes, shifts[1]), "at most 400 bytes");
    Row("editor Ctrl+Y (delete a row) mid-grid, bytes", Number(editor.deleteBytes),
        "ncurses with insert/delete line: " + Number(shifts[2]),
        Ratio(editor.deleteBytes, shifts[2]), "at most 400 bytes");
    std::vector<size_t> moves = NcursesBytes(editor.moves);
    double theirMoves = 0;
    for (size_t i = 1; i < moves.size(); i++) {
        theirMoves += static_cast<double>(moves[i]);
    }
    theirMoves /= static_cast<double>(moves.size() - 1);
    Row("editor, bytes per marker move", Number(editor.markerBytes, 1),
        "ncurses: " + Number(theirMoves, 1), Ratio(editor.markerBytes, theirMoves),
        "at most 1.05x");
    double writes = WritesPerKey(stdmap);
    Row("editor, write(2) calls per key", Number(writes, 2), "", 0, "1");
    fs::remove_all(scratch);
    return 0;
}
