// mazerun with its output going to a pipe, as in `mazerun -m maze.txt > solved.txt`.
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

// Runs mazerun with standard output and standard error each into a pipe and standard input
// from /dev/null, so a prompt would find nothing to read.
SolverRun RunSolver(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), MAZERUN_PATH);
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

}  // namespace
