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

// The process among the descendants of ancestor whose command is name, or 0: the program
// screen runs in its window.
pid_t DescendantNamed(pid_t ancestor, const std::string& name) {
    auto parentOf = [](pid_t pid) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        // The command is in parentheses and may hold spaces; the state and the parent follow.
        size_t end = line.rfind(')');
        if (end == std::string::npos) {
            return pid_t{0};
        }
        std::istringstream rest(line.substr(end + 1));
        std::string state;
        pid_t parent = 0;
        rest >> state >> parent;
        return parent;
    };
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        std::string digits = entry.path().filename().string();
        if (digits.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream comm(entry.path() / "comm");
        std::string command;
        std::getline(comm, command);
        if (command != name) {
            continue;
        }
        pid_t pid = std::stoi(digits);
        for (pid_t up = parentOf(pid); up > 1; up = parentOf(up)) {
            if (up == ancestor) {
                return pid;
            }
        }
    }
    return 0;
}

// With the mouse reported, as the editor asks for it, screen holds a lone Esc back until the next
// key comes and then sends the two together. Keys sent one by one, each given time to reach
// screen alone: the outcome is the same if the machine is slow and they come together.
void TypeOneByOne(PtyRun& run, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        SendKeys(run, key);
        WaitForQuiet(run, 300, TIMEOUT_MS);
    }
}

struct LoneEscCase {
    const char* name;
    std::vector<std::string> keys;  // after a wall was toggled, so with an unsaved edit
    const char* keysAsSent;         // the keys as the editor is sent them, for the model
    bool asks;                      // the last row then asks before the editor ends
};

void PrintTo(const LoneEscCase& c, std::ostream* out) {
    *out << c.name;
}

class LoneEscInScreen : public mazepadrun::MazepadRun,
                        public testing::WithParamInterface<LoneEscCase> {};

// No key the user could not have meant as the answer ends the editor with edits unsaved: the
// Esc that came with the one held back was sent before the question could be seen. The editor
// goes on, and a signal that ends it then leaves the edits in the recovery file.
TEST_P(LoneEscInScreen, NeverQuitsWithUnsavedEditsBeforeTheQuestionIsSeen) {
    const LoneEscCase& c = GetParam();
    PtyHandle run = StartInScreen(dir, {MAZEPAD_PATH, "maze.mzw"});
    ASSERT_TRUE(run);
    editormodel::SeenMaze maze = editormodel::VariedMaze();
    ASSERT_TRUE(mazepadrun::ShowsMaze(*run, maze));
    ASSERT_TRUE(mazepadrun::Type(*run, maze, " "));
    TypeOneByOne(*run, c.keys);
    editormodel::ApplyKeys(maze, c.keysAsSent);
    ASSERT_TRUE(mazepadrun::ShowsMaze(*run, maze));
    if (c.asks) {
        EXPECT_TRUE(WaitForRowText(*run, 25, "unsaved edits: Esc again to quit", TIMEOUT_MS))
            << ScreenText(*run);
    } else {
        EXPECT_EQ(RowText(*run, 25).find("unsaved edits"), std::string::npos) << ScreenText(*run);
    }

    // The help shown (after a key that answers the question going on), so the editor has taken
    // every key before it and is still there.
    mazepadrun::WaitUntilRead(*run);
    SendKeys(*run, c.asks ? "??" : "?");
    ASSERT_TRUE(WaitForText(*run, "Ctrl+R", TIMEOUT_MS)) << ScreenText(*run);
    pid_t editor = DescendantNamed(ChildPid(*run), "mazepad");
    ASSERT_GT(editor, 0);
    ASSERT_EQ(kill(editor, SIGTERM), 0);
    ASSERT_TRUE(WaitForExit(*run, TIMEOUT_MS));
    EXPECT_EQ(Read("maze.mzw.save"), editormodel::MapText(maze));
    EXPECT_EQ(Read("maze.mzw"), editormodel::MapText(editormodel::VariedMaze()));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LoneEscInScreen,
    testing::Values(
        // The Esc held back and the next together: the first asks, the second is not its answer.
        LoneEscCase{"EscThenEsc", {"\x1b", "\x1b"}, "", true},
        // Esc and a letter together are Alt and the letter: Alt+Y inserts a row.
        LoneEscCase{"EscThenY", {"\x1b", "y"}, "\x1by", false}),
    [](const testing::TestParamInfo<LoneEscCase>& info) { return info.param.name; });

// At the question, seen, Esc answers it even when screen holds it back until the next: the
// editor ends without saving, as asked.
TEST_F(LoneEscInScreen, QuitsWhenTheQuestionSeenIsAnsweredWithEsc) {
    PtyHandle run = StartInScreen(dir, {MAZEPAD_PATH, "maze.mzw"});
    ASSERT_TRUE(run);
    editormodel::SeenMaze maze = editormodel::VariedMaze();
    ASSERT_TRUE(mazepadrun::ShowsMaze(*run, maze));
    ASSERT_TRUE(mazepadrun::Type(*run, maze, " "));
    TypeOneByOne(*run, {"\x1b", "\x1b"});
    ASSERT_TRUE(WaitForRowText(*run, 25, "unsaved edits: Esc again to quit", TIMEOUT_MS))
        << ScreenText(*run);
    mazepadrun::WaitUntilRead(*run);
    TypeOneByOne(*run, {"\x1b", "\x1b"});
    EXPECT_TRUE(WaitForExit(*run, TIMEOUT_MS));
    EXPECT_FALSE(fs::exists(dir / "maze.mzw.save"));
    EXPECT_EQ(Read("maze.mzw"), editormodel::MapText(editormodel::VariedMaze()));
}

}  // namespace
