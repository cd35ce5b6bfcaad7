// mazegen: one generated maze as a map file, on standard output or into a file; on a terminal,
// the maze as the other programs show it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/command_line.h"
#include "base/text.h"
#include "base/write_all.h"
#include "base/write_signals.h"
#include "maze/generate.h"
#include "maze/random.h"
#include "view/view.h"

namespace {

constexpr char USAGE[] =
    "usage: mazegen [-a NAME] [-s SEED] [-l PERCENT] [-W COLUMNS] [-H ROWS] [-o FILE]\n"
    "Writes a random maze as a map file for mazerun and mazepad, the start M at\n"
    "the top left and the target X at the bottom right. Of 26 by 23 cells, the\n"
    "default, it is format 1: 23 lines of 26 bytes, walls as byte 0xB0. Of any\n"
    "other size it is format 2: a line \"maze 2 COLUMNS ROWS\", then the rows, walls\n"
    "as #, free cells as dots. The same generator, seed, loops and size give the\n"
    "same maze on every machine. A terminal is shown the maze as mazerun shows it,\n"
    "walls as the light shade; the map file's bytes go only into a file or a pipe.\n"
    "\n"
    "  -a, --algorithm NAME  the generator (default backtracker): backtracker, prim,\n"
    "                        kruskal, wilson, aldous-broder, eller, hunt-and-kill,\n"
    "                        growing-tree, binary-tree, sidewinder, division\n"
    "  -s, --seed SEED       the seed, 0 to 18446744073709551615 (default a fresh\n"
    "                        one, written to standard error: \"mazegen: seed N\")\n"
    "  -l, --loops PERCENT   open PERCENT (0 to 100) of the walls between two\n"
    "                        corridors, never one that would open a 2x2 block\n"
    "                        (default 0: one path between any two free cells)\n"
    "  -W, --width COLUMNS   the columns of cells, 5 to 65535 (default 26)\n"
    "  -H, --height ROWS     the rows of cells, 5 to 65535 (default 23)\n"
    "  -o, --output FILE     write the map to FILE, replacing it whole, instead of\n"
    "                        standard output (- is standard output; /dev/null and\n"
    "                        other devices are written to, not replaced); a\n"
    "                        read-only FILE is refused, not replaced\n"
    "  -h, --help            show this help and exit\n"
    "      --version         show the version and exit\n"
    "\n"
    "Long options also take their value as --name=VALUE. A maze too large for the\n"
    "memory free is refused before it is made (exit status 1). mazepad's Ctrl+G\n"
    "makes the maze of mazegen -a NAME -s SEED, its Alt+G that of mazegen -a NAME\n"
    "-s SEED -l 10, and says \"NAME, seed SEED\" (its F7 chooses NAME).\n"
    "See mazegen(1).\n";

struct Request {
    MazeRecipe recipe;
    bool seedGiven = false;
    std::string output;  // empty for standard output
};

// Digits only: a sign, a blank or anything after the number is no number here.
bool ReadNumber(const char* text, unsigned long long maximum, unsigned long long& value) {
    if (*text < '0' || *text > '9') {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    value = strtoull(text, &end, 10);
    return *end == '\0' && errno == 0 && value <= maximum;
}

std::string GeneratorList() {
    std::string list;
    for (std::string_view name : GENERATOR_NAMES) {
        list += (list.empty() ? "" : ", ") + std::string(name);
    }
    return list;
}

std::string TakeGenerator(Request& request, const char* name) {
    request.recipe.generator = FindGenerator(name);
    if (request.recipe.generator < 0) {
        return "unknown generator: " + Printable(name) + " (one of " + GeneratorList() + ")";
    }
    return "";
}

std::string TakeSeed(Request& request, const char* text) {
    unsigned long long seed = 0;
    if (!ReadNumber(text, UINT64_MAX, seed)) {
        return "bad seed: " + Printable(text) + " (a whole number from 0 to 18446744073709551615)";
    }
    request.recipe.seed = seed;
    request.seedGiven = true;
    return "";
}

std::string TakeLoops(Request& request, const char* text) {
    unsigned long long percent = 0;
    if (!ReadNumber(text, 100, percent)) {
        return "bad loop percentage: " + Printable(text) + " (a whole number from 0 to 100)";
    }
    request.recipe.loopPercent = static_cast<int>(percent);
    return "";
}

// A side of the maze: digits only, from the smallest the lattice of rooms takes to the largest
// a format 2 header holds.
std::string TakeSide(int& side, const char* what, const char* text) {
    unsigned long long cells = 0;
    if (!ReadNumber(text, MAX_MAP_SIDE, cells) || cells < MIN_GENERATED_SIDE) {
        return std::string("bad ") + what + ": " + Printable(text) + " (a whole number from " +
               std::to_string(MIN_GENERATED_SIDE) + " to " + std::to_string(MAX_MAP_SIDE) + ")";
    }
    side = static_cast<int>(cells);
    return "";
}

std::string TakeWidth(Request& request, const char* text) {
    return TakeSide(request.recipe.columns, "width", text);
}

std::string TakeHeight(Request& request, const char* text) {
    return TakeSide(request.recipe.rows, "height", text);
}

// "-" is standard output, as for any Unix program; no name at all is a mistake, not a file.
std::string TakeOutput(Request& request, const char* name) {
    if (name[0] == '\0') {
        return "-o needs a file name (- for standard output)";
    }
    request.output = name;
    return "";
}

// The maze as mazerun's text output and the editor's screen show it: a blank, then each cell
// three columns, walls as the light shade ("#" where the terminal takes no UTF-8).
std::string Drawing(const Maze& maze) {
    std::string wall = Utf8() ? std::string(SHADE_UTF8) + SHADE_UTF8 + SHADE_UTF8 : "###";
    std::string text;
    for (int row = 0; row < maze.rows; row++) {
        text += ' ';
        for (int column = 0; column < maze.columns; column++) {
            Cell cell = At(maze, {column, row});
            text += cell == Cell::WALL ? wall : std::string(CellGlyphs(LookOf(cell)));
        }
        text += '\n';
    }
    return text;
}

// A terminal is shown the maze; a file or a pipe gets the map file's bytes. A reader that has
// gone ends the program quietly, as it ends any filter.
bool WriteMaze(int fd, const Maze& maze, const std::string& map) {
    if (WriteAll(fd, isatty(fd) ? Drawing(maze) : map)) {
        return true;
    }
    if (errno == EPIPE) {
        EndByBrokenPipe();
    }
    return false;
}

// What is there and is no plain file (/dev/null, a terminal, a FIFO) is written to as it is,
// never replaced; a plain file is replaced whole as the editor saves, a read-only one refused.
bool WriteOutput(const std::string& name, const Maze& maze, const std::string& map,
                 std::string& error) {
    struct stat status;
    if (stat(name.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
        int fd = open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        bool written = fd >= 0 && WriteMaze(fd, maze, map);
        error = written ? "" : strerror(errno);
        if (fd >= 0) {
            close(fd);
        }
        return written;
    }
    return SaveMapFile(name, map, error);
}

constexpr Option<Request> GENERATOR_OPTIONS[] = {
    {'a', "--algorithm", "NAME", TakeGenerator}, {'s', "--seed", "SEED", TakeSeed},
    {'l', "--loops", "PERCENT", TakeLoops},      {'W', "--width", "COLUMNS", TakeWidth},
    {'H', "--height", "ROWS", TakeHeight},       {'o', "--output", "FILE", TakeOutput},
};

}  // namespace

int main(int argc, char** argv) {
    IgnoreWriteSignals();
    Request request;
    CommandLine line = ReadCommandLine<Request>(argc, argv, GENERATOR_OPTIONS, request);
    int status = AnswerCommandLine(line, "mazegen", USAGE);
    if (status != KEEP_RUNNING) {
        return status;
    }
    uint64_t cells = static_cast<uint64_t>(request.recipe.columns) * request.recipe.rows;
    std::string error;
    if (!RoomForMaze(cells, error)) {
        fprintf(stderr, "mazegen: no room for a maze of %d by %d: %s\n", request.recipe.columns,
                request.recipe.rows, error.c_str());
        return 1;
    }
    if (!request.seedGiven) {
        request.recipe.seed = FreshSeed();
        fprintf(stderr, "mazegen: seed %llu\n",
                static_cast<unsigned long long>(request.recipe.seed));
    }
    Maze maze = GenerateMaze(request.recipe);
    std::string map = FormatMap(maze);
    if (request.output.empty() || request.output == "-") {
        if (!WriteMaze(STDOUT_FILENO, maze, map)) {
            fprintf(stderr, "mazegen: cannot write the map: %s\n", strerror(errno));
            return 1;
        }
        return 0;
    }
    if (!WriteOutput(request.output, maze, map, error)) {
        fprintf(stderr, "mazegen: cannot write %s: %s\n", Printable(request.output).c_str(),
                error.c_str());
        return 1;
    }
    return 0;
}
