// The real mazepad of mazepad_run.h, with the keys and checks of the tests of its file handling,
// and the state and temporary directories the test's own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "as_nobody.h"
#include "mazepad_run.h"

namespace editorfilerun {

using namespace mazepadrun;

// As xterm sends them.
constexpr char F2[] = "\x1bOQ";
constexpr char F3[] = "\x1bOR";
constexpr char F4[] = "\x1bOS";
constexpr char F5[] = "\x1b[15~";
constexpr char F6[] = "\x1b[17~";
constexpr char F8[] = "\x1b[19~";
constexpr char RIGHT[] = "\x1b[C";
// A row deleted and a target placed: edits the grid shows at once.
constexpr char EDITS[] = "\x1b[B\x19x";

// Row 25 as the editor leaves it with this text from column 5.
inline std::string Row25Saying(const std::string& text) {
    return "    " + text + std::string(76 - text.size(), ' ');
}

class EditorFileRun : public MazepadRun {
protected:
    // mazepad with these arguments, after the shell commands in prefix (a limit, say) when there
    // are any. The state and temporary directories are the test's own, so that no recovery file
    // lands in the user's.
    PtyHandle Start(const std::vector<std::string>& arguments = {"maze.mzw"},
                    std::vector<std::string> env = {}, const std::string& prefix = "") {
        std::vector<std::string> argv = {MAZEPAD_PATH};
        if (!prefix.empty()) {
            argv = {"/bin/sh", "-c", prefix + "exec \"$0\" \"$@\"", MAZEPAD_PATH};
        }
        argv.insert(argv.begin(), runAs.begin(), runAs.end());
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        env.insert(env.begin(), {"HOME=" + (dir / "home").string(),
                                 "XDG_STATE_HOME=", "TMPDIR=" + (dir / "tmp").string()});
        return StartOnPty(argv, terminalColumns, terminalRows, dir.string(), env);
    }
    // The edits typed, and the maze they make, once the screen shows it.
    static SeenMaze Edit(PtyRun& run, SeenMaze maze = VariedMaze()) {
        EXPECT_TRUE(ShowsMaze(run, maze));
        SendKeys(run, EDITS);
        ApplyKeys(maze, EDITS);
        EXPECT_TRUE(ShowsMaze(run, maze));
        return maze;
    }
    // Types name at the prompt of key and waits until the prompt has gone. With unsaved edits F4
    // asks first, and F4 again goes on to the prompt.
    static void Answer(PtyRun& run, const char* key, const std::string& name,
                       bool unsaved = false) {
        SendKeys(run, key);
        if (unsaved) {
            ASSERT_TRUE(WaitForRowText(run, 25, "unsaved edits: ", TIMEOUT_MS)) << ScreenText(run);
            WaitUntilRead(run);
            SendKeys(run, key);
        }
        ASSERT_TRUE(WaitForRowText(run, 25, " > ", TIMEOUT_MS)) << ScreenText(run);
        SendKeys(run, name + "\r");
        ASSERT_TRUE(WaitForQuiet(run, 200, TIMEOUT_MS));
    }
    // The name, marked with "*" or not.
    static bool TitleNames(PtyRun& run, const std::string& name) {
        std::string named = " Mazeworth Editor 1.0  " + name;
        return RowText(run, 1).starts_with(named + " ") ||
               RowText(run, 1).starts_with(named + "* ");
    }
    // The editor runs as a user who may not do all that root may: nobody, when the tests run as
    // root, else the user who runs them. The scratch directory and all it holds become theirs.
    // False where root cannot become nobody.
    bool Unprivileged() {
        if (geteuid() != 0) {
            return true;
        }
        asnobody::User nobody;
        if (!asnobody::FindNobody(nobody) || asnobody::AsNobodyCommand(nobody, {}).empty()) {
            return false;
        }
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            EXPECT_EQ(lchown(entry.path().c_str(), nobody.uid, nobody.gid), 0) << entry.path();
        }
        asnobody::GiveToNobody(dir, nobody);
        runAs = asnobody::AsNobodyCommand(nobody, {});
        return true;
    }
    // Every file and directory under the scratch directory.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            names.insert(fs::relative(entry.path(), dir).string());
        }
        return names;
    }

    std::vector<std::string> runAs;  // the command that runs the editor as another user
    // The terminal Start gives the editor: the window's own size unless a test wants a larger one.
    int terminalColumns = 80;
    int terminalRows = 25;
};

}  // namespace editorfilerun
