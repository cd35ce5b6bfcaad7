// mazerun with its output going to a pipe, as in `mazerun -m maze.txt > solved.txt`; and the
// --help and --version answers of both programs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
// and standard input from /dev/null, so a prompt would find nothing to read.
SolverRun RunSolver(std::vector<std::string> arguments, const char* program = MAZERUN_PATH) {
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
    SolverRun paired = RunSolver({"--help", "x", "-m", std::string(FIXTURE_DIR) + "/headless.map"});
    EXPECT_EQ(paired.out, Fixture("headless.out"));
}

// Followed by another argument, --version is the editor's file name, shown in its title; the
// editor then ends at once, as its input is empty.
TEST(InfoOptionsAmongOthers, EditorTakesTheFirstAsItsFile) {
    SolverRun run = RunSolver({"--version", "x"}, MAZEPAD_PATH);
    EXPECT_NE(run.out.find(" Mazeworth Editor 1.0  --version"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("mazepad 1.0"), std::string::npos);
    EXPECT_EQ(run.status, 0);
}

}  // namespace
