// mazegen: one generated maze as a map file, on standard output or into a file.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/command_line.h"
#include "base/write_signals.h"
#include "base/text.h"
#include "base/write_all.h"
#include "maze/generate.h"
#include "maze/random.h"

namespace {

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
    "the maze of mazegen -a NAME -s SEED, its Alt+G that of mazegen -a NAME -s SEED\n"
    "-l 10, and says \"NAME, seed SEED\" (its F7 chooses NAME).\n"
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

std::string TakeOutput(Request& request, const char* name) {
    request.output = name;
    return "";
}

constexpr Option<Request> GENERATOR_OPTIONS[] = {
    {'a', "--algorithm", "NAME", TakeGenerator},
    {'s', "--seed", "SEED", TakeSeed},
    {'l', "--loops", "PERCENT", TakeLoops},
    {'o', "--output", "FILE", TakeOutput},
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
    if (!request.seedGiven) {
        request.recipe.seed = FreshSeed();
        fprintf(stderr, "mazegen: seed %llu\n",
                static_cast<unsigned long long>(request.recipe.seed));
    }
    std::string text = FormatMap(GenerateMaze(request.recipe));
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
