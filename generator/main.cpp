// mazegen: one generated maze as a map file, on standard output or into a file.
#include <getopt.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/info.h"
#include "base/write_all.h"
#include "console/console.h"
#include "maze/generate.h"
#include "maze/random.h"

namespace {

constexpr char USAGE_LINE[] = "usage: mazegen [-a NAME] [-s SEED] [-l PERCENT] [-o FILE]\n";

constexpr char USAGE[] =
    "usage: mazegen [-a NAME] [-s SEED] [-l PERCENT] [-o FILE]\n"
    "Writes a random maze of 26 by 23 cells as a map file for mazerun and mazepad:\n"
    "23 lines of 26 bytes, walls as byte 0xB0, the start M at the top left and the\n"
    "target X at the bottom right. The same generator, seed and loops give the same\n"
    "maze on every machine.\n"
    "\n"
    "  -a, --algorithm NAME  the generator (default backtracker): backtracker, prim,\n"
    "                        kruskal, wilson, aldous-broder, eller, hunt-and-kill,\n"
    "                        growing-tree, binary-tree, sidewinder, division\n"
    "  -s, --seed SEED       the seed, 0 to 18446744073709551615 (default a fresh\n"
    "                        one, written to standard error: \"mazegen: seed N\")\n"
    "  -l, --loops PERCENT   open PERCENT (0 to 100) of the walls between two\n"
    "                        corridors, never one that would open a 2x2 block\n"
    "                        (default 0: one path between any two free cells)\n"
    "  -o, --output FILE     write the map to FILE, replacing it whole, instead of\n"
    "                        standard output\n"
    "  -h, --help            show this help and exit\n"
    "      --version         show the version and exit\n"
    "\n"
    "Long options also take their value as --name=VALUE. mazepad's Ctrl+G makes\n"
    "the maze of mazegen -s SEED, its Alt+G that of mazegen -s SEED -l 10.\n"
    "See mazegen(1).\n";

// A long option's letter with this added, so that an error can name the option as typed: a long
// one by its whole argument, a short one by its letter.
constexpr int LONG = 0x100;
constexpr option LONG_OPTIONS[] = {{"algorithm", required_argument, nullptr, LONG + 'a'},
                                   {"seed", required_argument, nullptr, LONG + 's'},
                                   {"loops", required_argument, nullptr, LONG + 'l'},
                                   {"output", required_argument, nullptr, LONG + 'o'},
                                   {"help", no_argument, nullptr, LONG + 'h'},
                                   {"version", no_argument, nullptr, LONG + 'v'},
                                   {nullptr, 0, nullptr, 0}};

struct Request {
    MazeRecipe recipe;
    bool seedGiven = false;
    std::string output;  // empty for standard output
};

// A command line that cannot be carried out: why, then how it is used.
int Refuse(const std::string& why) {
    fprintf(stderr, "mazegen: %s\n%s", Printable(why).c_str(), USAGE_LINE);
    return 2;
}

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

// Reads the options into request; -1 when they are all good, else the exit status.
int ReadOptions(int argc, char** argv, Request& request) {
    opterr = 0;  // the errors are said here, in one line
    int option;
    while ((option = getopt_long(argc, argv, ":a:s:l:o:h", LONG_OPTIONS, nullptr)) != -1) {
        if (option == '?' || option == ':') {
            std::string name = optopt == 0 || optopt >= LONG
                                   ? argv[optind - 1]
                                   : std::string("-") + static_cast<char>(optopt);
            return Refuse(option == ':' ? "option " + name + " needs a value"
                                        : "unknown option: " + name);
        }
        unsigned long long number = 0;
        switch (option % LONG) {
            case 'a':
                request.recipe.generator = FindGenerator(optarg);
                if (request.recipe.generator < 0) {
                    return Refuse(std::string("unknown generator: ") + optarg + " (one of " +
                                  GeneratorList() + ")");
                }
                break;
            case 's':
                if (!ReadNumber(optarg, UINT64_MAX, number)) {
                    return Refuse(std::string("bad seed: ") + optarg +
                                  " (a whole number from 0 to 18446744073709551615)");
                }
                request.recipe.seed = number;
                request.seedGiven = true;
                break;
            case 'l':
                if (!ReadNumber(optarg, 100, number)) {
                    return Refuse(std::string("bad loop percentage: ") + optarg +
                                  " (a whole number from 0 to 100)");
                }
                request.recipe.loopPercent = static_cast<int>(number);
                break;
            case 'o':
                request.output = optarg;
                break;
            case 'h':
                fputs(USAGE, stdout);
                return 0;
            case 'v':
                printf("mazegen %s\n", MAZE_VERSION);
                return 0;
        }
    }
    if (optind < argc) {
        return Refuse(std::string("unexpected argument: ") + argv[optind]);
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    IgnoreWriteSignals();
    Request request;
    int status = ReadOptions(argc, argv, request);
    if (status >= 0) {
        return status;
    }
    if (!request.seedGiven) {
        request.recipe.seed = FreshSeed();
        fprintf(stderr, "mazegen: seed %llu\n",
                static_cast<unsigned long long>(request.recipe.seed));
    }
    Grid<CellKind> grid;
    GenerateMaze(grid, request.recipe);
    std::string text =
        FormatMap([&grid](int column, int row) { return ByteOfKind(grid[column][row]); });
    std::string error;
    if (request.output.empty()) {
        if (!WriteAll(STDOUT_FILENO, text)) {
            fprintf(stderr, "mazegen: cannot write the map: %s\n", strerror(errno));
            return 1;
        }
    } else if (!SaveMapFile(request.output, text, error)) {
        fprintf(stderr, "mazegen: cannot write %s: %s\n", Printable(request.output).c_str(),
                error.c_str());
        return 1;
    }
    return 0;
}
