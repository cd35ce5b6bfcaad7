// What the real mazerun reports for maps without a start or a target, or with several: the
// title of its finished screen and the result line of its text output must say so, never a
// result made up from the cell (0, 0).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "pty_screen.h"
#include "solver_run.h"

using namespace screentest;
using namespace solverrun;

namespace {

struct MarkerCase {
    const char* name;
    // Rows 0 and 1 of the map; every other cell is a wall.
    const char* row0;
    const char* row1;
    const char* result;  // the text output's last line
    const char* title;   // the finished screen's title after " Mazeworth Scanner v2  "
};

void PrintTo(const MarkerCase& c, std::ostream* out) {
    *out << c.name;
}

std::string MapOf(const MarkerCase& c) {
    std::string text;
    for (int row = 0; row < 23; row++) {
        std::string line(26, '\xB0');
        const char* given = row == 0 ? c.row0 : row == 1 ? c.row1 : "";
        line.replace(0, std::string(given).size(), given);
        text += line + "\n";
    }
    return text;
}

class MarkerResult : public SolverRun, public testing::WithParamInterface<MarkerCase> {
protected:
    // The last line mazerun prints with its output going to a file.
    std::string HeadlessResult() {
        int out = open((dir / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        EXPECT_GE(out, 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
        std::string map = (dir / "map.txt").string();
        const char* argv[] = {MAZERUN_PATH, "-m", map.c_str(), nullptr};
        pid_t pid = -1;
        EXPECT_EQ(
            posix_spawn(&pid, MAZERUN_PATH, &actions, nullptr, const_cast<char**>(argv), environ),
            0);
        posix_spawn_file_actions_destroy(&actions);
        close(out);
        int status = -1;
        waitpid(pid, &status, 0);
        EXPECT_EQ(status, 0);
        std::string text = Read("out.txt");
        size_t last = text.rfind('\n', text.size() - 2);
        return last == std::string::npos ? text : text.substr(last + 1);
    }
};

TEST_P(MarkerResult, TitleAndTextSayWhatTheMapHolds) {
    const MarkerCase& c = GetParam();
    Write("map.txt", MapOf(c));
    EXPECT_EQ(HeadlessResult(), std::string(c.result) + "\n");

    PtyHandle run = Start({"-d", "0", "-m", "map.txt"});
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForMaze(*run, "map.txt")) << ScreenText(*run);
    std::string title = std::string(" Mazeworth Scanner v2  ") + c.title;
    EXPECT_EQ(RowText(*run, 1), title + std::string(80 - title.size(), ' '));
    SendKeys(*run, " ");
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
}

const MarkerCase MARKER_CASES[] = {
    {"OneOfEach", "", "\xB0M      X", "shortest path 7 steps, 7 cells reached",
     "shortest path 7 steps, 7 cells reached"},
    // The flood runs from the start, and the walk back starts at (0, 0) all the same.
    {"NoTarget", "", "\xB0M       ", "no target (X) in the map, 8 cells reached",
     "no target (X) in the map, 8 cells reached"},
    // The flood starts at (0, 0), here a free cell beside the target.
    {"NoStartButAFreeTopLeftCell", " X", "", "no start (M) in the map, 1 cell reached",
     "no start (M) in the map, 1 cell reached"},
    {"Neither", "", "\xB0       ", "no start (M) and no target (X) in the map, 0 cells reached",
     "no start (M) and no target (X) in the map"},
    {"ThreeStarts", "", "\xB0M M  M X", "shortest path 2 steps, last of 3 starts, 7 cells reached",
     "shortest path 2 steps, last of 3 starts, 7 cells reached"},
    // Every X blocks the flood; the last one read is where the walk back starts.
    {"TwoTargetsTheLastOutOfReach", "", "\xB0M  X   X",
     "no path, last of 2 targets, 3 cells reached", "no path, last of 2 targets, 3 cells reached"},
    // Too long for the title, which leaves out the clauses that do not fit, the last first.
    {"SeveralOfBoth", "", "\xB0XM M MX",
     "shortest path 1 step, last of 3 starts, last of 2 targets, 5 cells reached",
     "shortest path 1 step, last of 3 starts, last of 2 targets"},
};

INSTANTIATE_TEST_SUITE_P(Markers, MarkerResult, testing::ValuesIn(MARKER_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
