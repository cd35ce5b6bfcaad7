// Writes that fail under the programs: the file-size limit (`ulimit -f 0`) and a pipe whose
// reader is gone. A write that fails is an error the program reports; it must never kill the
// program, lose the editor's grid or leave a file cut short behind. A pipe whose reader is gone
// ends mazerun's and mazegen's text output as it ends any Unix filter: quietly, by SIGPIPE. And
// the editor's screen, which only a terminal can take.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "editor_file_run.h"

using namespace editorfilerun;

namespace {

class WriteFault : public EditorFileRun {
protected:
    // mazepad on the map, with no file allowed to grow past 0 bytes.
    PtyHandle StartLimited() { return Start({"maze.mzw"}, {}, "ulimit -f 0; "); }
};

TEST_F(WriteFault, SaveOverTheFileSizeLimitSaysSoAndKeepsEverything) {
    PtyHandle run = StartLimited();
    ASSERT_TRUE(run);
    SeenMaze maze = Edit(*run);
    SendKeys(*run, F2);
    const std::string message = "cannot save maze.mzw: File too large";
    ASSERT_TRUE(WaitForRowText(*run, 25, message, TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(RowText(*run, 25), Row25Saying(message));
    EXPECT_TRUE(ShowsMaze(*run, maze));
    EXPECT_EQ(Read("maze.mzw"), MapText(VariedMaze()));
    EXPECT_EQ(Names(), std::set<std::string>{"maze.mzw"});
    // Still the editor, and the edits still unsaved: Esc asks first, and again ends it.
    EndWithEsc(*run, true);
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
    EXPECT_FALSE(AltScreen(*run));
    EXPECT_TRUE(CursorVisible(*run));
}

// Nowhere can take the recovery file, so the editor says so, dies of the hang-up itself with the
// terminal restored, and leaves no empty or cut-short recovery file that would pass for the maze.
TEST_F(WriteFault, RecoveryOverTheFileSizeLimitSaysItCouldNotAndLeavesNoFile) {
    PtyHandle run = StartLimited();
    ASSERT_TRUE(run);
    Edit(*run);
    std::set<std::string> before = Names();
    kill(ChildPid(*run), SIGHUP);
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{-1, SIGHUP}));
    EXPECT_TRUE(WaitForText(
        *run, "mazepad: could not write unsaved maze to maze.mzw.save: File too large", 2000))
        << ScreenText(*run);
    EXPECT_FALSE(AltScreen(*run));
    EXPECT_TRUE(CursorVisible(*run));
    EXPECT_EQ(Read("maze.mzw"), MapText(VariedMaze()));
    for (const std::string& name : Names()) {
        EXPECT_TRUE(before.count(name) || fs::is_directory(dir / name)) << name;
    }
}

class IgnoredSignal : public WriteFault, public testing::WithParamInterface<int> {};

// The signals of a failed write, should one come from elsewhere, do not end the editor: it goes
// on with its grid, and a save then writes it.
TEST_P(IgnoredSignal, LeavesTheEditorRunningWithItsGrid) {
    PtyHandle run = Start();
    ASSERT_TRUE(run);
    SeenMaze maze = Edit(*run);
    ASSERT_EQ(kill(ChildPid(*run), GetParam()), 0);
    SendKeys(*run, RIGHT);
    ApplyKeys(maze, RIGHT);
    EXPECT_TRUE(ShowsMaze(*run, maze));
    SendKeys(*run, F2);
    ASSERT_TRUE(WaitForQuiet(*run, 200, TIMEOUT_MS));
    EXPECT_EQ(Read("maze.mzw"), MapText(maze));
    EndWithEsc(*run, false);
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
}

INSTANTIATE_TEST_SUITE_P(WriteSignals, IgnoredSignal, testing::Values(SIGPIPE, SIGXFSZ),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

struct Finished {
    std::string err;
    int exitCode = -1;  // -1 when ended by a signal
    int signal = 0;
};

// Runs argv with standard output on out and standard error read back; standard input is empty.
Finished RunWithOutput(const std::vector<std::string>& arguments, int out) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    int err[2];
    EXPECT_EQ(pipe(err), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    // The test runner's own dispositions must not hide what the program does with these.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(err[1]);
    Finished finished;
    char buffer[512];
    for (ssize_t count; (count = read(err[0], buffer, sizeof buffer)) > 0;) {
        finished.err.append(buffer, static_cast<size_t>(count));
    }
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) {
        finished.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        finished.signal = WTERMSIG(status);
    }
    return finished;
}

// The command with its output into a pipe nobody reads any more.
Finished IntoABrokenPipe(const std::vector<std::string>& command, const fs::path&) {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    close(ends[0]);
    Finished run = RunWithOutput(command, ends[1]);
    close(ends[1]);
    return run;
}

// The command with its output into a file that may not grow.
Finished OverTheFileSizeLimit(const std::vector<std::string>& command, const fs::path& out) {
    std::vector<std::string> limited = {
        "/bin/sh", "-c", "ulimit -f 0; out=$1; shift; exec \"$@\" > \"$out\"", "sh", out.string()};
    limited.insert(limited.end(), command.begin(), command.end());
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    Finished run = RunWithOutput(limited, null);
    close(null);
    return run;
}

std::vector<std::string> SolverOn(const fs::path& map) {
    return {MAZERUN_PATH, "-m", map.string()};
}
std::vector<std::string> StatsOf(const fs::path& map) {
    return {MAZERUN_PATH, "--stats", map.string(), map.string()};
}
std::vector<std::string> SolverHelp(const fs::path&) {
    return {MAZERUN_PATH, "--help"};
}
std::vector<std::string> Generator(const fs::path&) {
    return {MAZEGEN_PATH, "-s", "1"};
}
std::vector<std::string> GeneratorHelp(const fs::path&) {
    return {MAZEGEN_PATH, "--help"};
}

struct HeadlessCase {
    const char* name;
    std::vector<std::string> (*command)(const fs::path& map);
    Finished (*run)(const std::vector<std::string>& command, const fs::path& out);
    // What standard error says, with exit status 1; empty for an end as a Unix filter's when its
    // reader has gone: killed by SIGPIPE, saying nothing.
    const char* error;
};

void PrintTo(const HeadlessCase& c, std::ostream* out) {
    *out << c.name;
}

class HeadlessWriteFault : public InScratchDir<testing::TestWithParam<HeadlessCase>> {};

TEST_P(HeadlessWriteFault, EndsAsAFilterDoes) {
    const HeadlessCase& c = GetParam();
    Write("maze.txt", MapText(VariedMaze()));
    Finished run = c.run(c.command(dir / "maze.txt"), dir / "solved.txt");
    EXPECT_EQ(run.err, c.error);
    if (std::string(c.error).empty()) {
        EXPECT_EQ(run.signal, SIGPIPE);
    } else {
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.exitCode, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Output, HeadlessWriteFault,
    testing::Values(HeadlessCase{"MazerunBrokenPipe", SolverOn, IntoABrokenPipe, ""},
                    HeadlessCase{"MazerunStatsBrokenPipe", StatsOf, IntoABrokenPipe, ""},
                    HeadlessCase{"MazerunHelpBrokenPipe", SolverHelp, IntoABrokenPipe, ""},
                    HeadlessCase{"MazerunFileSizeLimit", SolverOn, OverTheFileSizeLimit,
                                 "mazerun: cannot write the solved maze: File too large\n"},
                    HeadlessCase{"MazegenBrokenPipe", Generator, IntoABrokenPipe, ""},
                    HeadlessCase{"MazegenHelpBrokenPipe", GeneratorHelp, IntoABrokenPipe, ""},
                    HeadlessCase{"MazegenFileSizeLimit", Generator, OverTheFileSizeLimit,
                                 "mazegen: cannot write the map: File too large\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// mazepad draws with escape sequences, which only a terminal makes sense of: with its output
// going elsewhere it refuses to start, and writes nothing there.
class ScreenElsewhere : public InScratchDir<testing::TestWithParam<const char*>> {};

TEST_P(ScreenElsewhere, IsRefused) {
    Write("maze.mzw", MapText(VariedMaze()));
    int ends[2] = {-1, -1};
    int out = -1;
    if (GetParam() == std::string("Pipe")) {
        ASSERT_EQ(pipe(ends), 0);
        out = ends[1];
    } else {
        out = open((dir / "screen.txt").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    }
    Finished run = RunWithOutput({MAZEPAD_PATH, (dir / "maze.mzw").string()}, out);
    close(out);
    std::string written = Read("screen.txt");
    if (ends[0] >= 0) {
        char byte;
        EXPECT_EQ(read(ends[0], &byte, 1), 0) << "something was written into the pipe";
        close(ends[0]);
    }
    EXPECT_EQ(run.err, "mazepad: standard output is not a terminal\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(written, "");
    EXPECT_EQ(Read("maze.mzw"), MapText(VariedMaze()));
}

INSTANTIATE_TEST_SUITE_P(EditorOutput, ScreenElsewhere, testing::Values("Pipe", "File"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
