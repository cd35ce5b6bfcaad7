// The real mazegen: its options in any order and both spellings, its errors, its seed, and the
// map it writes, byte for byte what the editor saves for the same maze.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "as_nobody.h"
#include "editor/editor.h"
#include "maze/generate.h"
#include "pty_screen.h"
#include "scratch_dir.h"

namespace {

// Outcome of one child run: standard output and standard error as captured, and the exit code;
// status stays -1 when the child did not exit normally.
struct MazegenRun {
    std::string out;
    std::string err;
    int status = -1;
};

// Reads until read returns 0 (end of file) or -1, so the pipe must have every write end closed, in
// the parent and in the child after it exits, or this blocks for good.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t count; (count = read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(count));
    }
    return text;
}

// The program with the arguments, in dir, standard error into a pipe and standard output into
// another or onto the file named.
MazegenRun Spawn(const char* program, std::vector<std::string> arguments, const std::string& dir,
                 const char* outputFile = nullptr) {
    // argv[0] is the program path itself; the parameter is a copy, so it can be changed here
    // without touching the caller's vector.
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        // The pointers point into the strings of arguments, so arguments must not grow or change
        // between here and posix_spawn.
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    int out[2];
    int err[2];
    EXPECT_EQ(pipe(out), 0);
    EXPECT_EQ(pipe(err), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The file is opened without O_CREAT or O_TRUNC, so only an existing file or device such as
    // /dev/full can be used; the stdout pipe then stays unused and reads back empty.
    if (outputFile) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile, O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    }
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    // The child changes into dir before exec, so relative names such as maze.txt, passed to -o,
    // resolve inside dir and not in the test's own working directory.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write ends must be closed before reading, or ReadAll would never see end of
    // file on either pipe.
    close(out[1]);
    close(err[1]);
    MazegenRun run;
    // Standard output is drained first and only then standard error, so a child that wrote more to
    // standard error than its pipe holds would block and never close standard output.
    run.out = ReadAll(out[0]);  // standard error is a line or two, small enough for its pipe
    run.err = ReadAll(err[0]);
    close(out[0]);
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal is reported as -1, which no test expects, so it fails every
    // status check.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Runs the mazegen under test from the root directory by default, so only tests that pass a
// scratch dir can leave files anywhere.
MazegenRun Mazegen(std::vector<std::string> arguments, const std::string& dir = "/",
                   const char* outputFile = nullptr) {
    return Spawn(MAZEGEN_PATH, std::move(arguments), dir, outputFile);
}

// The expected bytes of a map, made in-process from the named generator, seed and loop percentage,
// for comparing with the program's output byte for byte.
std::string MapBytes(const char* generator, uint64_t seed, int loopPercent,
                     int columns = MAP_COLUMNS, int rows = MAP_ROWS) {
    return FormatMap(GenerateMaze({FindGenerator(generator), seed, loopPercent, columns, rows}));
}

constexpr char USAGE_LINE[] =
    "usage: mazegen [-a NAME] [-s SEED] [-l PERCENT] [-W COLUMNS] [-H ROWS] [-o FILE]\n";

// One accepted command line and what it must mean. Columns and rows default to the map size, which
// the Sizes cases show is 26 by 23 when no -W or -H is given.
struct Written {
    std::vector<std::string> arguments;
    const char* generator;
    uint64_t seed;
    int loops;
    int columns = MAP_COLUMNS;
    int rows = MAP_ROWS;
};

// Names each case by its arguments, so a failing case shows the command line that broke.
void PrintTo(const Written& written, std::ostream* out) {
    for (const std::string& argument : written.arguments) {
        *out << argument << " ";
    }
}

class Options : public testing::TestWithParam<Written> {};

TEST_P(Options, WriteTheMapOfTheirGeneratorSeedAndLoops) {
    MazegenRun run = Mazegen(GetParam().arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, MapBytes(GetParam().generator, GetParam().seed, GetParam().loops,
                                GetParam().columns, GetParam().rows));
}

// Among the cases: with no -a the generator is backtracker; a repeated option keeps its last value
// (-s 1 then -s 2 gives 2, -W 9 then -W 10 gives 10); leading zeros are read in decimal ("007" is
// 7, "0064" is 64); the seed reaches the full unsigned 64-bit maximum.
INSTANTIATE_TEST_SUITE_P(
    Mazegen, Options,
    testing::Values(
        Written{{"-s", "5"}, "backtracker", 5, 0}, Written{{"-a", "prim", "-s", "5"}, "prim", 5, 0},
        Written{{"-s", "5", "-a", "prim"}, "prim", 5, 0},
        Written{{"--algorithm", "prim", "--seed", "5"}, "prim", 5, 0},
        Written{{"--seed=5", "--algorithm=prim"}, "prim", 5, 0},
        Written{{"-l", "10", "-s", "9"}, "backtracker", 9, 10},
        Written{{"--loops=25", "-a", "division", "--seed", "9"}, "division", 9, 25},
        Written{{"-s", "18446744073709551615", "-a", "wilson"}, "wilson", 18446744073709551615u, 0},
        Written{{"-s", "007", "-l", "0"}, "backtracker", 7, 0},
        Written{{"-s", "1", "-a", "eller", "-s", "2"}, "eller", 2, 0},
        Written{{"-W", "26", "-H", "23", "-s", "5"}, "backtracker", 5, 0},
        Written{{"-W", "31", "-H", "17", "-s", "3"}, "backtracker", 3, 0, 31, 17},
        Written{{"-H", "24", "-a", "kruskal", "-s", "3"}, "kruskal", 3, 0, 26, 24},
        Written{{"--width=6", "--height", "5", "-a", "eller", "-s", "4", "-l", "10"},
                "eller",
                4,
                10,
                6,
                5},
        Written{{"-s", "9", "--height=0064", "-W", "5", "-a", "division"}, "division", 9, 0, 5, 64},
        Written{{"-W", "65535", "-H", "5", "-a", "sidewinder", "-s", "1"},
                "sidewinder",
                1,
                0,
                65535,
                5},
        Written{
            {"-W", "9", "-W", "10", "-H", "7", "-s", "2", "-a", "wilson"}, "wilson", 2, 0, 10, 7}));

// One rejected command line and the single error line it must print before the usage line.
struct Refused {
    std::vector<std::string> arguments;
    const char* error;
};

void PrintTo(const Refused& refused, std::ostream* out) {
    for (const std::string& argument : refused.arguments) {
        *out << argument << " ";
    }
}

class Errors : public testing::TestWithParam<Refused> {};

// Every refusal exits with 2, writes nothing to standard output, and writes exactly "mazegen: "
// plus the message, then the usage line, to standard error.
TEST_P(Errors, AreOneLineThenTheUsageAndStatusTwo) {
    MazegenRun run = Mazegen(GetParam().arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string("mazegen: ") + GetParam().error + "\n" + USAGE_LINE);
}

// Numbers are refused on any sign, leading or trailing blank, decimal point, exponent or overflow
// past the range, and the bad value is echoed as given. The escape byte in the generator name is
// echoed as "?", so the message cannot send control bytes to a terminal.
INSTANTIATE_TEST_SUITE_P(
    Mazegen, Errors,
    testing::Values(
        Refused{{"-x"}, "unknown option -x"},
        Refused{{"-s", "1", "--colour"}, "unknown option --colour"},
        Refused{{"--help=yes"}, "option --help takes no value"},
        Refused{{"-s"}, "option -s needs a value (SEED)"},
        Refused{{"-a", "prim", "--seed"}, "option --seed needs a value (SEED)"},
        Refused{{"-o"}, "option -o needs a value (FILE)"},
        Refused{{"-o", ""}, "-o needs a file name (- for standard output)"},
        Refused{{"--output="}, "-o needs a file name (- for standard output)"},
        Refused{{"-s", "12x"}, "bad seed: 12x (a whole number from 0 to 18446744073709551615)"},
        Refused{{"-s", "-5"}, "bad seed: -5 (a whole number from 0 to 18446744073709551615)"},
        Refused{{"-s", " 5"}, "bad seed:  5 (a whole number from 0 to 18446744073709551615)"},
        Refused{{"-s", ""}, "bad seed:  (a whole number from 0 to 18446744073709551615)"},
        Refused{{"--seed=18446744073709551616"},
                "bad seed: 18446744073709551616 (a whole number from 0 to 18446744073709551615)"},
        Refused{{"-l", "101"}, "bad loop percentage: 101 (a whole number from 0 to 100)"},
        Refused{{"--loops", "ten"}, "bad loop percentage: ten (a whole number from 0 to 100)"},
        Refused{{"-a", "dfs"},
                "unknown generator: dfs (one of backtracker, prim, kruskal, wilson, "
                "aldous-broder, eller, hunt-and-kill, growing-tree, binary-tree, sidewinder, "
                "division)"},
        Refused{{"-a", "\x1b[2J"},
                "unknown generator: ?[2J (one of backtracker, prim, kruskal, wilson, "
                "aldous-broder, eller, hunt-and-kill, growing-tree, binary-tree, sidewinder, "
                "division)"},
        // As for every program here, a value is its own argument: "-aprim" is no option.
        Refused{{"-aprim", "-s5"}, "unknown option -aprim"},
        Refused{{"maze.txt"}, "unexpected argument maze.txt"},
        Refused{{"-s", "1", "maze.txt", "-a", "prim"}, "unexpected argument maze.txt"},
        Refused{{"-W"}, "option -W needs a value (COLUMNS)"},
        Refused{{"-s", "1", "--height"}, "option --height needs a value (ROWS)"},
        Refused{{"-W", "4"}, "bad width: 4 (a whole number from 5 to 65535)"},
        Refused{{"-W", "0"}, "bad width: 0 (a whole number from 5 to 65535)"},
        Refused{{"--width=65536"}, "bad width: 65536 (a whole number from 5 to 65535)"},
        Refused{{"-W", "-26"}, "bad width: -26 (a whole number from 5 to 65535)"},
        Refused{{"-W", "+26"}, "bad width: +26 (a whole number from 5 to 65535)"},
        Refused{{"-W", "26 "}, "bad width: 26  (a whole number from 5 to 65535)"},
        Refused{{"--width", ""}, "bad width:  (a whole number from 5 to 65535)"},
        Refused{{"-H", "4"}, "bad height: 4 (a whole number from 5 to 65535)"},
        Refused{{"-H", "1e3"}, "bad height: 1e3 (a whole number from 5 to 65535)"},
        Refused{{"--height=99999999999999999999"},
                "bad height: 99999999999999999999 (a whole number from 5 to 65535)"},
        Refused{{"-H", "23.0"}, "bad height: 23.0 (a whole number from 5 to 65535)"},
        Refused{{"-w", "26"}, "unknown option -w"}, Refused{{"-W26"}, "unknown option -W26"}));

// One size request and the first line its map must begin with.
struct Shape {
    std::vector<std::string> arguments;
    const char* header;  // nullptr for format 1
    int columns;
    int rows;
};

void PrintTo(const Shape& shape, std::ostream* out) {
    for (const std::string& argument : shape.arguments) {
        *out << argument << " ";
    }
}

class Sizes : public testing::TestWithParam<Shape> {};

// Format 1 as it always was at 26 by 23, bytes 0xB0 for walls; format 2, its header and # and .,
// at any other size; the start and the target in the corners at every size.
TEST_P(Sizes, GiveFormatOneAt26By23AndFormatTwoElse) {
    // The same seed and generator are appended to every case, so only the size options differ
    // between them.
    std::vector<std::string> arguments = GetParam().arguments;
    arguments.insert(arguments.end(), {"-s", "77", "-a", "prim"});
    MazegenRun run = Mazegen(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    std::string rest = run.out;
    const char* header = GetParam().header;
    if (header) {
        // The header is the whole first line, newline included; it is then cut off, so the
        // remaining checks see only cell rows.
        ASSERT_EQ(rest.substr(0, rest.find('\n') + 1), std::string(header) + "\n");
        rest.erase(0, rest.find('\n') + 1);
    }
    // Format 1 writes walls as byte 0xB0 and free cells as blanks; format 2 writes # and .
    // instead. M and X mark the start and the target in both.
    const std::string cells = header ? "#.MX" : "\xB0 MX";
    int lines = 0;
    // Steps from line to line by the newline after each one, so every row, the last one included,
    // must end in a newline.
    for (size_t start = 0; start < rest.size(); start = rest.find('\n', start) + 1) {
        std::string line = rest.substr(start, rest.find('\n', start) - start);
        ASSERT_EQ(line.size(), static_cast<size_t>(GetParam().columns)) << "line " << lines;
        ASSERT_EQ(line.find_first_not_of(cells), std::string::npos) << line;
        lines++;
    }
    EXPECT_EQ(lines, GetParam().rows);
    // The start in the top left corner, the target in the bottom right one.
    EXPECT_EQ(rest.substr(0, 1), "M");
    EXPECT_EQ(rest.substr(rest.size() - 2), "X\n");
}

INSTANTIATE_TEST_SUITE_P(
    Mazegen, Sizes,
    testing::Values(Shape{{}, nullptr, 26, 23}, Shape{{"-W", "26", "-H", "23"}, nullptr, 26, 23},
                    Shape{{"-W", "26", "-H", "24"}, "maze 2 26 24", 26, 24},
                    Shape{{"--width=27"}, "maze 2 27 23", 27, 23},
                    Shape{{"-H", "22"}, "maze 2 26 22", 26, 22},
                    Shape{{"-W", "5", "-H", "5"}, "maze 2 5 5", 5, 5},
                    Shape{{"-H", "301", "-W", "40"}, "maze 2 40 301", 40, 301}));

// Without a seed, a fresh one each run, said so that the maze can be made again.
TEST(Mazegen, SaysTheFreshSeedItTook) {
    // Two runs, two distinct seeds expected: this catches a seed that is fixed, or that is taken
    // from a clock too coarse to differ between two runs in a row.
    std::set<std::string> seeds;
    for (int i = 0; i < 2; i++) {
        MazegenRun run = Mazegen({"-a", "sidewinder", "-l", "10"});
        EXPECT_EQ(run.status, 0);
        std::smatch said;
        // The seed line must be the only thing on standard error, and the printed seed must
        // reproduce the exact map through MapBytes.
        ASSERT_TRUE(std::regex_match(run.err, said, std::regex("mazegen: seed ([0-9]+)\n")))
            << run.err;
        EXPECT_EQ(run.out, MapBytes("sidewinder", std::stoull(said[1]), 10));
        seeds.insert(said[1]);
    }
    EXPECT_EQ(seeds.size(), 2u);
}

TEST(Mazegen, AnswersHelpAndVersion) {
    for (const char* help : {"-h", "--help"}) {
        // Help comes after -s 3 and still wins: exit 0, nothing on standard error, and output that
        // begins with the usage line and names every generator.
        MazegenRun run = Mazegen({"-s", "3", help});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        // rfind with position 0 only matches at the very start, so this is a prefix test.
        EXPECT_EQ(run.out.rfind(USAGE_LINE, 0), 0u) << run.out;
        for (std::string_view name : GENERATOR_NAMES) {
            EXPECT_NE(run.out.find(name), std::string::npos) << name;
        }
    }
    MazegenRun run = Mazegen({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "mazegen 1.0\n");
}

// What the kernel says is free, in bytes; 0 when it does not say.
uint64_t AvailableMemory() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    uint64_t kilobytes = 0;
    // Each /proc/meminfo line is a key, a number and a unit, for example "MemAvailable: 8000000
    // kB"; after the number is read, the rest of the line is skipped.
    while (meminfo >> key >> kilobytes) {
        if (key == "MemAvailable:") {
            // The value is in kibibytes: 8000000 kB gives 8192000000 bytes.
            return kilobytes * 1024;
        }
        meminfo.ignore(64, '\n');
    }
    return 0;
}

// The largest maze, 65535 by 65535, takes 64 GiB to search: refused, and nothing made, on any
// machine with less free.
TEST(Mazegen, RefusesAMazeTooLargeForTheMemoryFreeBeforeMakingIt) {
    // 65535 times 65535 is 4294836225 cells, the number the expected message quotes.
    constexpr uint64_t CELLS = 65535ull * 65535ull;
    uint64_t available = AvailableMemory();
    // The refusal can only be observed on a machine with less free memory than the search needs;
    // with no MemAvailable line, or with enough memory, the test is skipped rather than letting
    // the child try to allocate.
    if (available == 0 || available >= CELLS * SEARCH_BYTES_PER_CELL) {
        GTEST_SKIP() << "this machine has room for it";
    }
    MazegenRun run = Mazegen({"-a", "aldous-broder", "-W", "65535", "-H", "65535"});
    // Exit 1, not the 2 of a usage error: the arguments are valid and the limit is the machine's.
    // Only the free amount in the message varies.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(
        std::regex_match(run.err, std::regex("mazegen: no room for a maze of 65535 by 65535: a "
                                             "maze of 4294836225 cells takes 65535 MB to "
                                             "search; [0-9]+ MB are free\n")))
        << run.err;
}

TEST(Mazegen, SaysWhenStandardOutputTakesNoMap) {
    // /dev/full accepts the open but fails every write with ENOSPC, so the error surfaces when the
    // map is written to standard output.
    MazegenRun run = Mazegen({"-s", "1"}, "/", "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "mazegen: cannot write the map: No space left on device\n");
}

class Output : public InScratchDir<> {};

TEST_F(Output, GoesToTheFileReplacingItWhole) {
    // The old content, 5000 bytes, is longer than any map checked here, so an exact match
    // afterwards proves the file was truncated and not just overwritten from the start.
    Write("maze.txt", std::string(5000, 'x'));
    MazegenRun run = Mazegen({"-o", "maze.txt", "-a", "kruskal", "-s", "12"}, dir);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Read("maze.txt"), MapBytes("kruskal", 12, 0));
    // A name that does not exist yet is created, and with no -a the generator is backtracker.
    run = Mazegen({"--output=new.txt", "-s", "12", "-l", "50"}, dir);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(Read("new.txt"), MapBytes("backtracker", 12, 50));
}

TEST_F(Output, ThatCannotBeWrittenSaysWhyAndWritesNothing) {
    // A directory as the output name must fail with EISDIR; checked afterwards, it must still hold
    // no file.
    std::filesystem::create_directory(dir / "folder");
    struct Case {
        const char* name;
        const char* error;
    };
    // The missing directory is not created; the message names the path as given, followed by the
    // system's reason.
    for (Case c : {Case{"missing/maze.txt", "No such file or directory"},
                   Case{"folder", "Is a directory"}}) {
        MazegenRun run = Mazegen({"-s", "1", "-o", c.name}, dir);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, std::string("mazegen: cannot write ") + c.name + ": " + c.error + "\n");
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir / "folder"));
}

// "-" is standard output; a device is written to as it is, never replaced: /dev/null discards.
TEST_F(Output, DashIsStandardOutputAndADeviceIsWrittenTo) {
    MazegenRun run = Mazegen({"-s", "4", "-o", "-"}, dir);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, MapBytes("backtracker", 4, 0));
    // "-" means standard output, never a file named "-" in dir.
    EXPECT_FALSE(std::filesystem::exists(dir / "-"));
    run = Mazegen({"-s", "4", "-o", "/dev/null"}, dir);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
    // /dev/null must still be a character device afterwards, so output to a device is written in
    // place and never replaced with a regular file.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    run = Mazegen({"-s", "4", "-o", "/dev/full"}, dir);
    EXPECT_EQ(run.status, 1);
    // The same ENOSPC as for standard output, but the message names the file given to -o.
    EXPECT_EQ(run.err, "mazegen: cannot write /dev/full: No space left on device\n");
}

// A read-only file is refused with the reason, never replaced: not even by root, whose mode says
// nobody writes it.
TEST_F(Output, ARefusedReadOnlyFileStaysAsItWas) {
    Write("maze.txt", "the old maze");
    // Mode 0444 on a file root can still write: the program must refuse from the mode bits and not
    // from the failure of open.
    ASSERT_EQ(chmod((dir / "maze.txt").c_str(), 0444), 0);
    MazegenRun run = Mazegen({"-s", "4", "-o", "maze.txt"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "mazegen: cannot write maze.txt: the file is read-only\n");
    EXPECT_EQ(Read("maze.txt"), "the old maze");
    struct stat status {};
    ASSERT_EQ(stat((dir / "maze.txt").c_str(), &status), 0);
    // Only the permission bits are compared, and they must be exactly 0444 as set, so the refusal
    // does not touch the mode either.
    EXPECT_EQ(status.st_mode & 07777, 0444u);
}

// One ownership and mode case for an unprivileged user; an empty error means the write must
// succeed.
struct UserOutput {
    const char* name;
    bool othersFile;  // root's file rather than the user's own
    mode_t mode;
    const char* error;  // after "mazegen: cannot write maze.txt: "; empty when written
};

void PrintTo(const UserOutput& c, std::ostream* out) {
    *out << c.name;
}

// Each case gets a scratch dir of its own, from InScratchDir wrapped around the parameterised
// base.
class OutputAsAUser : public InScratchDir<testing::TestWithParam<UserOutput>> {};

// As a user (nobody) meets them: their own read-only file, a file of someone else's they may not
// write. The file keeps its content, mode and owner unless written.
TEST_P(OutputAsAUser, IsWrittenOrRefusedWithTheReason) {
    const UserOutput& c = GetParam();
    asnobody::User nobody;
    // Skips when no usable nobody account exists or the test cannot switch to it.
    SKIP_UNLESS_NOBODY(nobody);
    // The scratch dir is handed to nobody first, so that the directory's own permissions do not
    // decide the outcome.
    asnobody::GiveToNobody(dir, nobody);
    Write("maze.txt", "the old maze");
    // Root (uid 0) owns the others' file; either way the group is nobody's.
    uid_t owner = c.othersFile ? 0 : nobody.uid;
    ASSERT_EQ(chown((dir / "maze.txt").c_str(), owner, nobody.gid), 0);
    ASSERT_EQ(chmod((dir / "maze.txt").c_str(), c.mode), 0);
    // Only the child run happens as nobody; the setup before and the checks after run as the
    // test's own user.
    asnobody::AsNobody(nobody, [&] {
        MazegenRun run = Mazegen({"-s", "4", "-o", "maze.txt"}, dir);
        EXPECT_EQ(run.status, std::string(c.error).empty() ? 0 : 1);
        EXPECT_EQ(run.err, std::string(c.error).empty()
                               ? ""
                               : "mazegen: cannot write maze.txt: " + std::string(c.error) + "\n");
    });
    // A refused write leaves the old content; an allowed one gives exactly the map for seed 4.
    EXPECT_EQ(Read("maze.txt"),
              std::string(c.error).empty() ? MapBytes("backtracker", 4, 0) : "the old maze");
    struct stat status {};
    ASSERT_EQ(stat((dir / "maze.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, c.mode);
    // For OthersWritable the owner must still be root after a successful write, so the file was
    // written in place; a replacement file would be owned by nobody.
    EXPECT_EQ(status.st_uid, owner);
}

INSTANTIATE_TEST_SUITE_P(Mazegen, OutputAsAUser,
                         testing::Values(UserOutput{"OwnFile", false, 0644, ""},
                                         UserOutput{"OwnReadOnly", false, 0444,
                                                    "the file is read-only"},
                                         UserOutput{"OthersFile", true, 0644, "Permission denied"},
                                         UserOutput{"OthersWritable", true, 0666, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// On a terminal the maze is shown as mazerun shows it: a blank, then each cell three columns,
// walls as the light shade; none of the file's bytes 0xB0 reach it.
TEST(Mazegen, OnATerminalShowsTheMazeAsTheOtherProgramsDo) {
    // 80 columns fit one 26-cell row exactly: one blank, 26 cells of three columns each (78), and
    // one trailing blank.
    screentest::PtyHandle run =
        screentest::StartOnPty({MAZEGEN_PATH, "-a", "prim", "-s", "8"}, 80, 25);
    ASSERT_TRUE(run);
    EXPECT_EQ(screentest::WaitForExit(*run, screentest::TIMEOUT_MS),
              (screentest::ExitStatus{0, 0}));
    // The format 1 wall byte must not appear anywhere in the terminal output, not even outside the
    // drawn rows.
    EXPECT_EQ(screentest::Output(*run).find('\xB0'), std::string::npos);
    std::string map = MapBytes("prim", 8, 0);
    for (int row = 0; row < MAP_ROWS; row++) {
        std::string drawn = " ";
        for (int column = 0; column < MAP_COLUMNS; column++) {
            // The format 1 map is 26 cells then a newline per row, so a row starts at row times
            // (MAP_COLUMNS + 1).
            char byte = map[row * (MAP_COLUMNS + 1) + column];
            // Any byte other than M, X or a blank is a wall and is drawn as three light shade
            // characters.
            drawn += byte == 'M' ? " M " : byte == 'X' ? " X " : byte == ' ' ? "   " : "░░░";
        }
        // Map row r is expected on screen row r + 1.
        EXPECT_EQ(screentest::RowText(*run, row + 1), drawn + " ") << "row " << row + 1;
    }
}

// The maze's rows as mazerun prints them solved: three columns a cell, after one blank, the
// shortest path's cells as "o" from M, which it covers, to X.
std::string SolvedRows(const Maze& maze, int& steps) {
    // Breadth-first search from the start. from holds each reached cell's predecessor index, -1
    // while unreached, and the start's own index for the start, so the start is never queued
    // twice.
    std::vector<int> from(maze.cells.size(), -1);
    std::vector<size_t> todo = {IndexOf(maze, maze.start)};
    from[todo[0]] = static_cast<int>(todo[0]);
    for (size_t next = 0; next < todo.size(); next++) {
        Place place = PlaceAt(maze, todo[next]);
        for (int heading = 0; heading < HEADINGS; heading++) {
            Place beside = Moved(place, heading);
            // Cells are queued in the order they are first reached, so each cell's predecessor
            // lies on a shortest path to it.
            if (IsOpen(maze, beside) && from[IndexOf(maze, beside)] < 0) {
                from[IndexOf(maze, beside)] = static_cast<int>(todo[next]);
                todo.push_back(IndexOf(maze, beside));
            }
        }
    }
    std::vector<std::string> looks(maze.cells.size());
    for (size_t index = 0; index < maze.cells.size(); index++) {
        // Indexed by cell kind in the order free, start, target, wall, as RowsOf in the generator
        // test also assumes.
        constexpr const char* LOOKS[] = {"   ", " M ", " X ", "\u2591\u2591\u2591"};
        looks[index] = LOOKS[static_cast<int>(maze.cells[index])];
    }
    steps = 0;
    size_t start = IndexOf(maze, maze.start);
    // The walk back starts at the target's predecessor, so X stays drawn while the start is
    // overdrawn with "o". The count is the path in moves: a target next to the start gives 1.
    for (size_t at = static_cast<size_t>(from[IndexOf(maze, maze.target)]);;
         at = static_cast<size_t>(from[at])) {
        looks[at] = " o ";
        steps++;
        if (at == start) {
            break;
        }
    }
    std::string text;
    for (int row = 0; row < maze.rows; row++) {
        text += ' ';
        for (int column = 0; column < maze.columns; column++) {
            // Cells are printed row by row, with IndexOf turning a column and row into the flat
            // index used by looks.
            text += looks[IndexOf(maze, {column, row})];
        }
        text += '\n';
    }
    return text;
}

// A maze of another size is a map mazerun reads: printed solved, as mazerun prints any map to
// a pipe, along its one path.
TEST_F(Output, OfAnotherSizeIsAMapMazerunSolves) {
    MazegenRun run =
        Mazegen({"-W", "31", "-H", "18", "-a", "kruskal", "-s", "8", "-o", "m.txt"}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    // 31 by 18 is not 26 by 23, so the map is format 2; its header, "maze 2 31 18" and a newline,
    // is 13 bytes.
    ASSERT_EQ(Read("m.txt").substr(0, 13), "maze 2 31 18\n");
    // mazerun's standard output is a pipe here, not a terminal, so it prints the solved maze and
    // the path length.
    MazegenRun solved = Spawn(MAZERUN_PATH, {"m.txt"}, dir);
    ASSERT_EQ(solved.status, 0) << solved.err;
    EXPECT_EQ(solved.err, "");
    int steps = 0;
    // The expected rows come from the same generator, seed and size made in-process, so the
    // drawing and the step count can be compared exactly.
    std::string rows = SolvedRows(
        GenerateMaze({.generator = FindGenerator("kruskal"), .seed = 8, .columns = 31, .rows = 18}),
        steps);
    EXPECT_EQ(solved.out.substr(0, rows.size()), rows) << solved.out;
    // After the rows, the output must begin with the path length, which must equal the steps
    // counted by SolvedRows.
    EXPECT_EQ(solved.out.substr(rows.size())
                  .rfind("shortest path " + std::to_string(steps) + " steps, ", 0),
              0u)
        << solved.out;
}

// The editor's F2 on the same maze writes the same file.
TEST_F(Output, IsWhatTheEditorSavesForTheSameMaze) {
    for (int loops : {0, 10}) {
        Editor editor;
        // Generator 0 must be the one mazegen uses without -a, since the mazegen run below passes
        // no -a.
        editor.maze = GenerateMaze({.generator = 0, .seed = 31, .loopPercent = loops});
        std::string name = "editor" + std::to_string(loops) + ".mzw";
        ASSERT_TRUE(SetFileName(editor, (dir / name).string()));
        // An empty result from SaveMaze is taken as a save without error.
        ASSERT_EQ(SaveMaze(editor), "");
        MazegenRun run =
            Mazegen({"-s", "31", "-l", std::to_string(loops), "-o", "mazegen.mzw"}, dir);
        ASSERT_EQ(run.status, 0) << run.err;
        // Both files, from the editor and from mazegen, must be identical byte for byte, with and
        // without loops.
        EXPECT_EQ(Read("mazegen.mzw"), Read(name)) << "loops " << loops;
    }
}

}  // namespace
