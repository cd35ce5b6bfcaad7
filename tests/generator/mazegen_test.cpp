// The real mazegen: its options in any order and both spellings, its errors, its seed, and the
// map it writes, byte for byte what the editor saves for the same maze.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "maze/generate.h"
#include "scratch_dir.h"

namespace {

struct MazegenRun {
    std::string out;
    std::string err;
    int status = -1;
};

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t count; (count = read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(count));
    }
    return text;
}

// mazegen with the arguments, in dir, standard error into a pipe and standard output into
// another or onto the file named.
MazegenRun Mazegen(std::vector<std::string> arguments, const std::string& dir = "/",
                   const char* outputFile = nullptr) {
    arguments.insert(arguments.begin(), MAZEGEN_PATH);
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    int out[2];
    int err[2];
    EXPECT_EQ(pipe(out), 0);
    EXPECT_EQ(pipe(err), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outputFile) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile, O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    }
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    MazegenRun run;
    run.out = ReadAll(out[0]);  // one map, small enough for the pipe, so stderr cannot block
    run.err = ReadAll(err[0]);
    close(out[0]);
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string MapBytes(const char* generator, uint64_t seed, int loopPercent) {
    return FormatMap(GenerateMaze({FindGenerator(generator), seed, loopPercent}));
}

constexpr char USAGE_LINE[] = "usage: mazegen [-a NAME] [-s SEED] [-l PERCENT] [-o FILE]\n";

struct Written {
    std::vector<std::string> arguments;
    const char* generator;
    uint64_t seed;
    int loops;
};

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
    EXPECT_EQ(run.out, MapBytes(GetParam().generator, GetParam().seed, GetParam().loops));
}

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
        Written{{"-s", "1", "-a", "eller", "-s", "2"}, "eller", 2, 0}));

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

TEST_P(Errors, AreOneLineThenTheUsageAndStatusTwo) {
    MazegenRun run = Mazegen(GetParam().arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string("mazegen: ") + GetParam().error + "\n" + USAGE_LINE);
}

INSTANTIATE_TEST_SUITE_P(
    Mazegen, Errors,
    testing::Values(
        Refused{{"-x"}, "unknown option -x"},
        Refused{{"-s", "1", "--colour"}, "unknown option --colour"},
        Refused{{"--help=yes"}, "option --help takes no value"},
        Refused{{"-s"}, "option -s needs a value (SEED)"},
        Refused{{"-a", "prim", "--seed"}, "option --seed needs a value (SEED)"},
        Refused{{"-o"}, "option -o needs a value (FILE)"},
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
        Refused{{"-s", "1", "maze.txt", "-a", "prim"}, "unexpected argument maze.txt"}));

// Without a seed, a fresh one each run, said so that the maze can be made again.
TEST(Mazegen, SaysTheFreshSeedItTook) {
    std::set<std::string> seeds;
    for (int i = 0; i < 2; i++) {
        MazegenRun run = Mazegen({"-a", "sidewinder", "-l", "10"});
        EXPECT_EQ(run.status, 0);
        std::smatch said;
        ASSERT_TRUE(std::regex_match(run.err, said, std::regex("mazegen: seed ([0-9]+)\n")))
            << run.err;
        EXPECT_EQ(run.out, MapBytes("sidewinder", std::stoull(said[1]), 10));
        seeds.insert(said[1]);
    }
    EXPECT_EQ(seeds.size(), 2u);
}

TEST(Mazegen, AnswersHelpAndVersion) {
    for (const char* help : {"-h", "--help"}) {
        MazegenRun run = Mazegen({"-s", "3", help});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.rfind(USAGE_LINE, 0), 0u) << run.out;
        for (std::string_view name : GENERATOR_NAMES) {
            EXPECT_NE(run.out.find(name), std::string::npos) << name;
        }
    }
    MazegenRun run = Mazegen({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "mazegen 1.0\n");
}

TEST(Mazegen, SaysWhenStandardOutputTakesNoMap) {
    MazegenRun run = Mazegen({"-s", "1"}, "/", "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "mazegen: cannot write the map: No space left on device\n");
}

class Output : public InScratchDir<> {};

TEST_F(Output, GoesToTheFileReplacingItWhole) {
    Write("maze.txt", std::string(5000, 'x'));
    MazegenRun run = Mazegen({"-o", "maze.txt", "-a", "kruskal", "-s", "12"}, dir);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Read("maze.txt"), MapBytes("kruskal", 12, 0));
    run = Mazegen({"--output=new.txt", "-s", "12", "-l", "50"}, dir);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(Read("new.txt"), MapBytes("backtracker", 12, 50));
}

TEST_F(Output, ThatCannotBeWrittenSaysWhyAndWritesNothing) {
    std::filesystem::create_directory(dir / "folder");
    struct Case {
        const char* name;
        const char* error;
    };
    for (Case c : {Case{"missing/maze.txt", "No such file or directory"},
                   Case{"folder", "Is a directory"}}) {
        MazegenRun run = Mazegen({"-s", "1", "-o", c.name}, dir);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, std::string("mazegen: cannot write ") + c.name + ": " + c.error + "\n");
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir / "folder"));
}

// The editor's F2 on the same maze writes the same file.
TEST_F(Output, IsWhatTheEditorSavesForTheSameMaze) {
    for (int loops : {0, 10}) {
        Editor editor;
        editor.maze = GenerateMaze({.generator = 0, .seed = 31, .loopPercent = loops});
        std::string name = "editor" + std::to_string(loops) + ".mzw";
        ASSERT_TRUE(SetFileName(editor, (dir / name).string()));
        ASSERT_EQ(SaveMaze(editor), "");
        MazegenRun run =
            Mazegen({"-s", "31", "-l", std::to_string(loops), "-o", "mazegen.mzw"}, dir);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Read("mazegen.mzw"), Read(name)) << "loops " << loops;
    }
}

}  // namespace
