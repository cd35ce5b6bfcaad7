// Both programs inside GNU screen as installed, with none of the user's settings. By default it
// erases in the terminal's own colours, whatever colour is in force (no bce, as its terminfo
// entry says): every cell of the window must still show in the programs' colours.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "mazepad_run.h"
#include "screen_checks.h"
#include "solver_run.h"

namespace {

using namespace screentest;
namespace fs = std::filesystem;

// screen on an 80x25 pseudo-terminal running the program in its one window, its sockets in a
// directory of the test's own. Its one setting is none of the drawing's: the session ends with
// the terminal, rather than going on detached once the test closes it.
PtyHandle StartInScreen(const fs::path& dir, std::vector<std::string> argv) {
    fs::path sockets = dir / "screens";
    fs::create_directory(sockets);
    chmod(sockets.c_str(), 0700);
    std::ofstream(dir / "screenrc") << "autodetach off\n";
    argv.insert(argv.begin(), {SCREEN_PATH, "-c", (dir / "screenrc").string()});
    return StartOnPty(argv, 80, 25, dir.string(), {"SCREENDIR=" + sockets.string()});
}

// Waits until every cell of the window shows in the programs' colours, as screen passes the
// screen on; otherwise says which cell does not.
testing::AssertionResult BecomesColoured(PtyRun& run) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TIMEOUT_MS);
    testing::AssertionResult coloured = screenchecks::EveryCellColoured(run);
    while (!coloured && std::chrono::steady_clock::now() < deadline) {
        Pump(run, 20);
        coloured = screenchecks::EveryCellColoured(run);
    }
    return coloured << "\n" << ScreenText(run);
}

using SolverInScreen = solverrun::SolverRun;

TEST_F(SolverInScreen, DrawsTheFinishedMazeInItsColours) {
    PtyHandle run = StartInScreen(dir, {MAZERUN_PATH, "-d", "0", "-m", "maze.txt"});
    ASSERT_TRUE(run);
    ASSERT_TRUE(solverrun::WaitForMaze(*run, "maze.txt")) << ScreenText(*run);
    EXPECT_TRUE(BecomesColoured(*run));
    EXPECT_EQ(CellAt(*run, 80, 1).bg, LIGHT_GREY);
}

// The question and its answers, each on a row of its own after the row that says why.
TEST_F(SolverInScreen, AsksForAMapInItsColours) {
    PtyHandle run = StartInScreen(dir, {MAZERUN_PATH, "-d", "0", "-m", "nosuch.txt"});
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForText(*run, solverrun::PROMPT, TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_TRUE(BecomesColoured(*run));
    SendKeys(*run, "nosuch.txt\r");
    ASSERT_TRUE(WaitForRowText(*run, 4, solverrun::PROMPT, TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_TRUE(BecomesColoured(*run));
}

struct KeysCase {
    const char* name;
    std::string keys;  // typed after the editor shows its maze
};

void PrintTo(const KeysCase& c, std::ostream* out) {
    *out << c.name;
}

class EditorInScreen : public mazepadrun::MazepadRun, public testing::WithParamInterface<KeysCase> {
protected:
    // The editor in screen has a session of its own, which the test's end, killing screen, would
    // leave to a hang-up: with edits unsaved it would write its recovery file after the test's
    // folders are gone. So everything screen started is killed first, as the harness kills its
    // own child.
    static void EndInScreen(PtyRun& run) {
        std::map<pid_t, std::vector<pid_t>> children;
        for (const auto& entry : fs::directory_iterator("/proc")) {
            const std::string name = entry.path().filename();
            if (name.find_first_not_of("0123456789") != std::string::npos) {
                continue;  // not a process
            }
            std::ifstream stat(entry.path() / "stat");
            std::string line;
            if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
                continue;
            }
            std::istringstream fields(line.substr(line.rfind(')') + 2));
            char state = 0;
            pid_t parent = 0;
            if (fields >> state >> parent) {
                children[parent].push_back(std::stoi(name));
            }
        }
        std::vector<pid_t> found = {ChildPid(run)};
        for (size_t i = 0; i < found.size(); i++) {
            for (pid_t child : children[found[i]]) {
                found.push_back(child);
            }
        }
        for (size_t i = 1; i < found.size(); i++) {
            kill(found[i], SIGKILL);
        }
    }
};

// The keys move rows and cells, and so the terminal inserts and deletes lines and characters,
// which it fills in its own colours too.
TEST_P(EditorInScreen, DrawsEveryScreenInItsColours) {
    PtyHandle run = StartInScreen(dir, {MAZEPAD_PATH, "maze.mzw"});
    ASSERT_TRUE(run);
    editormodel::SeenMaze maze = editormodel::VariedMaze();
    ASSERT_TRUE(mazepadrun::ShowsMaze(*run, maze));
    EXPECT_TRUE(BecomesColoured(*run));
    ASSERT_TRUE(mazepadrun::Type(*run, maze, GetParam().keys));
    EXPECT_TRUE(BecomesColoured(*run));
    EndInScreen(*run);
}

INSTANTIATE_TEST_SUITE_P(Keys, EditorInScreen,
                         testing::Values(KeysCase{"RowInserted", "\x1b[B\x1b[B\x1by"},
                                         KeysCase{"RowDeleted", "\x1b[B\x1b[B\x19"},
                                         KeysCase{"CellsInserted", "\x1b[2~\x1b[2~"},
                                         KeysCase{"CellsDeleted", "\x1b[3~\x1b[3~"},
                                         KeysCase{"Cleared", "\x0e"}),
                         [](const testing::TestParamInfo<KeysCase>& info) {
                             return info.param.name;
                         });

// The help screen over the grid, and the prompt on the last row.
TEST_F(EditorInScreen, DrawsTheHelpAndThePromptInTheirColours) {
    PtyHandle run = StartInScreen(dir, {MAZEPAD_PATH, "maze.mzw"});
    ASSERT_TRUE(run);
    ASSERT_TRUE(mazepadrun::ShowsMaze(*run, editormodel::VariedMaze()));
    SendKeys(*run, "\x1bOP");
    ASSERT_TRUE(WaitForText(*run, "Ctrl+R", TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_TRUE(BecomesColoured(*run));
    SendKeys(*run, " ");
    ASSERT_TRUE(mazepadrun::ShowsMaze(*run, editormodel::VariedMaze()));
    SendKeys(*run, "\x1bOS");
    ASSERT_TRUE(WaitForRowText(*run, 25, "Load File > ", TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_TRUE(BecomesColoured(*run));
}

}  // namespace
