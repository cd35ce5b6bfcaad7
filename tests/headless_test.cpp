// mazerun with its output going to a pipe, as in `mazerun -m maze.txt > solved.txt`; and the
// --help and --version answers of both programs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pty_screen.h"
#include "scratch_dir.h"
#include "solver_run.h"

namespace {

struct SolverRun {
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

// Runs mazerun (or another program) with standard output and standard error each into a pipe
// and standard input from /dev/null, so a prompt would find nothing to read; in the directory
// given, or in the tests' own.
SolverRun RunSolver(std::vector<std::string> arguments, const char* program = MAZERUN_PATH,
                    const std::string& dir = "") {
    arguments.insert(arguments.begin(), program);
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
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    if (!dir.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    }
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    SolverRun run;
    run.out = ReadAll(out[0]);  // small enough for the pipe, so stderr cannot block the child
    run.err = ReadAll(err[0]);
    close(out[0]);
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Fixture(const std::string& name) {
    std::ifstream file(std::string(FIXTURE_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(Headless, PrintsTheSolvedGridRowsAndTheResult) {
    SolverRun run = RunSolver({"-m", std::string(FIXTURE_DIR) + "/headless.map"});
    EXPECT_EQ(run.out, Fixture("headless.out"));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

TEST(Headless, NoPathIsAResultToo) {
    SolverRun run =
        RunSolver({"-d", "50", "-m", std::string(FIXTURE_DIR) + "/headless_nopath.map"});
    EXPECT_TRUE(run.out.ends_with("\nno path, 1 cell reached\n")) << run.out;
    EXPECT_EQ(run.status, 0);
}

TEST(Headless, AnInvalidMapNameIsAnErrorNotAPrompt) {
    for (const char* name : {"no-such-map.txt", FIXTURE_DIR}) {
        SolverRun run = RunSolver({"-m", name});
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "mazerun: " + std::string(name) + " is not a readable map file\n");
        EXPECT_EQ(run.status, 1);
    }
}

// A lone argument that is not an option names the map; arguments the solver has no use for are
// named in one line on standard error at the end.
struct CommandLineCase {
    const char* name;
    std::vector<std::string> arguments;
    bool solved;  // standard output is the solved headless.map
    std::string err;
    int status;
};

class CommandLine : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, NamesTheMapOrTheIgnoredArguments) {
    const CommandLineCase& c = GetParam();
    SolverRun run = RunSolver(c.arguments);
    EXPECT_EQ(run.out, c.solved ? Fixture("headless.out") : "");
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, c.status);
}

const std::string HEADLESS_MAP = std::string(FIXTURE_DIR) + "/headless.map";

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    testing::Values(
        CommandLineCase{"LoneName", {HEADLESS_MAP}, true, "", 0},
        CommandLineCase{
            "TypoOfAnOption", {"-M", "x", "-m", HEADLESS_MAP}, true, "mazerun: ignored: -M x\n", 0},
        CommandLineCase{
            "OptionCutShort", {"-m", HEADLESS_MAP, "-d"}, true, "mazerun: ignored: -d\n", 0},
        CommandLineCase{"LoneMissingName",
                        {"no-such-map.txt"},
                        false,
                        "mazerun: no-such-map.txt is not a readable map file\n",
                        1},
        CommandLineCase{"EscapeSequencesShownAsQuestionMarks",
                        {"-\x1b[2J", "\x1b]0;title\x07", "-m", HEADLESS_MAP},
                        true,
                        "mazerun: ignored: -?[2J ?]0;title?\n",
                        0}),
    [](const testing::TestParamInfo<CommandLineCase>& info) { return info.param.name; });

// Without -m, a mazerun run where the working directory has no maps/ reads the shipped maze
// from where the install put it; the relative default still comes first, and a named map is
// never swapped for the installed one.
struct InstalledMapCase {
    const char* name;
    const char* program;
    bool mapsHere;  // the working directory has maps/stdmap.txt, the corridor
    std::vector<std::string> arguments;
    std::string lastLine;  // of standard output, or else the whole of standard error
    int status;
};

class InstalledMap : public InScratchDir<testing::TestWithParam<InstalledMapCase>> {};

TEST_P(InstalledMap, IsTheDefaultAfterTheRelativeOne) {
    const InstalledMapCase& c = GetParam();
    if (c.mapsHere) {
        std::filesystem::create_directory(dir / "maps");
        Write("maps/stdmap.txt", solverrun::CorridorMap());
    }
    SolverRun run = RunSolver(c.arguments, c.program, dir);
    if (c.status == 0) {
        EXPECT_TRUE(run.out.ends_with("\n" + c.lastLine + "\n")) << run.out;
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.lastLine);
    }
    EXPECT_EQ(run.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InstalledMap,
    testing::Values(InstalledMapCase{"InstalledWhenNoneHere",
                                     MAZERUN_SOURCE_MAPS_PATH,
                                     false,
                                     {},
                                     "shortest path 82 steps, 316 cells reached",
                                     0},
                    InstalledMapCase{"InstalledWithADelay",
                                     MAZERUN_SOURCE_MAPS_PATH,
                                     false,
                                     {"-d", "0"},
                                     "shortest path 82 steps, 316 cells reached",
                                     0},
                    InstalledMapCase{"RelativeFirst",
                                     MAZERUN_SOURCE_MAPS_PATH,
                                     true,
                                     {},
                                     "shortest path 7 steps, 7 cells reached",
                                     0},
                    InstalledMapCase{"NamedMapIsNeverReplaced",
                                     MAZERUN_SOURCE_MAPS_PATH,
                                     false,
                                     {"-m", "maps/stdmap.txt"},
                                     "mazerun: maps/stdmap.txt is not a readable map file\n",
                                     1},
                    InstalledMapCase{"NeitherThere",
                                     MAZERUN_NO_MAPS_PATH,
                                     false,
                                     {},
                                     "mazerun: neither maps/stdmap.txt nor " NO_MAPS_DIR
                                     "/stdmap.txt is a readable map file\n",
                                     1}),
    [](const testing::TestParamInfo<InstalledMapCase>& info) { return info.param.name; });

// --help and --version alone are answered on standard output before anything else happens.
struct InfoCase {
    const char* program;
    const char* answer;  // the whole of a version line, the first line of a usage
};

class VersionOption : public testing::TestWithParam<InfoCase> {};

TEST_P(VersionOption, AnswersAloneAndExitsZero) {
    SolverRun run = RunSolver({"--version"}, GetParam().program);
    EXPECT_EQ(run.out, GetParam().answer);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, VersionOption,
                         testing::Values(InfoCase{MAZERUN_PATH, "mazerun 1.0\n"},
                                         InfoCase{MAZEPAD_PATH, "mazepad 1.0\n"}));

class HelpOption : public testing::TestWithParam<InfoCase> {};

TEST_P(HelpOption, AnswersAloneAndExitsZero) {
    SolverRun run = RunSolver({"--help"}, GetParam().program);
    EXPECT_TRUE(run.out.starts_with(GetParam().answer)) << run.out;
    EXPECT_GT(run.out.size(), std::string(GetParam().answer).size());
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    BothPrograms, HelpOption,
    testing::Values(InfoCase{MAZERUN_PATH, "usage: mazerun [-m MAPFILE] [-d MILLISECONDS]\n"},
                    InfoCase{MAZEPAD_PATH, "usage: mazepad [FILE]\n"}));

// Among other arguments, --help is just an unknown option with its value.
TEST(InfoOptionsAmongOthers, SolverReadsThemAsAPair) {
    SolverRun paired = RunSolver({"--help", "x", "-m", HEADLESS_MAP});
    EXPECT_EQ(paired.out, Fixture("headless.out"));
    EXPECT_EQ(paired.err, "mazerun: ignored: --help x\n");
}

// Followed by another argument, --version is the editor's file name, shown in its title; the
// editor then ends at once, as its input is empty.
TEST(InfoOptionsAmongOthers, EditorTakesTheFirstAsItsFile) {
    screentest::PtyHandle run = screentest::StartOnPty(
        {"/bin/sh", "-c", "exec \"$0\" --version x </dev/null", MAZEPAD_PATH});
    ASSERT_TRUE(run);
    EXPECT_EQ(screentest::WaitForExit(*run, 10000), (screentest::ExitStatus{0, 0}));
    const std::string& out = screentest::Output(*run);
    EXPECT_NE(out.find(" Mazeworth Editor 1.0  --version"), std::string::npos) << out;
    EXPECT_EQ(out.find("mazepad 1.0"), std::string::npos);
}

}  // namespace
