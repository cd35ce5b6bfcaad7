// The file keys of the real mazepad on an 80x25 pseudo-terminal: the prompts and the typing at
// them, loading, saving that fails, and F5 and F6 with the real solver drawing on the same
// screen.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "editor_file_run.h"

using namespace editorfilerun;

namespace {

const std::string BLANK_ROW(80, ' ');

// A corridor along row 5 from a start at column 2 to a target at column 20, closed by a wall
// at column 10 until the test opens it.
SeenMaze Corridor() {
    SeenMaze picture;
    picture.rows[5].replace(2, 19, "M                 X");
    picture.rows[5][10] = '#';
    return picture;
}

class FileKeys : public MazepadRun {
protected:
    // The editor as the only program in a directory, to be found there or on PATH.
    std::string CopyEditor() {
        fs::create_directory(dir / "alone");
        fs::copy_file(MAZEPAD_PATH, dir / "alone" / "mazepad");
        return (dir / "alone" / "mazepad").string();
    }
    static std::string BuiltPrograms() { return fs::path(MAZEPAD_PATH).parent_path().string(); }

    // The screen the solver leaves for the corridor opened at column 10: the path through it.
    static testing::AssertionResult ShowsSolvedCorridor(PtyRun& run, const std::string& name) {
        if (!WaitForRowText(run, 1, " Mazeworth Scanner v2", TIMEOUT_MS) ||
            !WaitForRowText(run, 7, " o  X ", TIMEOUT_MS)) {
            return testing::AssertionFailure() << "no solved corridor:\n" << ScreenText(run);
        }
        // The path runs from the start to the cell before the target, at the cells' places.
        std::string want = " ";
        for (int x = 0; x < MAP_COLUMNS; x++) {
            want += x < 2 || x > 20 ? Shades(3) : x < 20 ? " o " : " X ";
        }
        if (RowText(run, 7) != want + " ") {
            return testing::AssertionFailure() << "path misplaced:\n" << ScreenText(run);
        }
        if (!WaitForRowText(run, 25, name, TIMEOUT_MS)) {
            return testing::AssertionFailure() << "no name on row 25: " << RowText(run, 25);
        }
        return testing::AssertionSuccess();
    }

    // Opens the corridor in the editor, so that only a save before the solver runs lets the
    // solver find the path.
    void OpenCorridor(PtyRun& run, SeenMaze& picture) {
        ASSERT_TRUE(ShowsMaze(run, picture));
        SendKeys(run, "\x1b[6~\x1b[H");  // bottom row, first column
        for (int i = 0; i < 10; i++) {
            SendKeys(run, RIGHT);
        }
        for (int i = 0; i < 17; i++) {
            SendKeys(run, "\x1b[A");
        }
        SendKeys(run, " ");
        picture.rows[5][10] = ' ';
        picture.column = 10;
        picture.row = 5;
        ASSERT_TRUE(ShowsMaze(run, picture));
    }
};

// F3 or F4: the prompt at column 5 of row 25, the cursor shown after it; a click and Enter on a
// blank line go on waiting, and nothing scrolls.
void OpenPrompt(PtyRun& run, const char* key, const std::string& prompt) {
    std::vector<std::string> screen = screenchecks::Snapshot(run);
    SendKeys(run, key);
    ASSERT_TRUE(WaitForRowText(run, 25, prompt, TIMEOUT_MS)) << ScreenText(run);
    EXPECT_EQ(RowText(run, 25), Row25Saying(prompt));
    // A click on the grid neither types into the name nor changes a cell.
    SendKeys(run, "\x1b[<0;10;5M\x1b[<0;10;5m\r");
    SendKeys(run, "  \r");
    ASSERT_TRUE(WaitForQuiet(run, 300, TIMEOUT_MS));
    EXPECT_EQ(RowText(run, 25), Row25Saying(prompt + "  ")) << ScreenText(run);
    for (int row = 1; row < 25; row++) {
        EXPECT_EQ(RowText(run, row), screen[row - 1]) << "row " << row;
    }
    EXPECT_TRUE(CursorVisible(run));
    EXPECT_EQ(CursorPos(run), (CursorPlace{5 + static_cast<int>(prompt.size()) + 2, 25}));
}

// The typing shown after the prompt; the name then taken, the screen whole again with the name
// in the title, and row 25 saying what was done with it.
void TypeAnswer(PtyRun& run, const std::string& answer, const std::string& done) {
    SendKeys(run, answer);
    ASSERT_TRUE(WaitForRowText(run, 25, answer, TIMEOUT_MS)) << ScreenText(run);
    SendKeys(run, "\r");
    ASSERT_TRUE(WaitForRowText(run, 1, answer, TIMEOUT_MS)) << ScreenText(run);
    ASSERT_TRUE(WaitForRowText(run, 25, done, TIMEOUT_MS)) << ScreenText(run);
    EXPECT_EQ(RowText(run, 25), Row25Saying(done + " " + answer));
    EXPECT_FALSE(CursorVisible(run));
}

TEST_F(FileKeys, SaveAsAsksOnRow25AndSavesUnderTheTypedName) {
    PtyHandle run = StartOnMap();
    ASSERT_TRUE(run);
    ASSERT_TRUE(ShowsMaze(*run, VariedMaze()));
    OpenPrompt(*run, F3, "Save As > ");
    EXPECT_FALSE(fs::exists(dir / "saved.mzw"));
    TypeAnswer(*run, "saved.mzw", "saved");
    EXPECT_TRUE(ShowsMaze(*run, VariedMaze()));
    EXPECT_EQ(Read("saved.mzw"), MapText(VariedMaze()));
}

// On 80x24, the size most terminals start at, the grid shows whole, and row 25 stands over the
// grid's last row only while it has something to say: the Save As line with the cursor after it,
// then what was done, until the next key brings the grid's last row back.
TEST_F(FileKeys, On80x24Row25StandsOverTheLastRowWhileItSaysSomething) {
    PtyHandle run = StartOnPty({MAZEPAD_PATH, "maze.mzw"}, 80, 24, dir.string(),
                               {"HOME=" + dir.string(), "XDG_STATE_HOME="});
    ASSERT_TRUE(run);
    SeenMaze maze = VariedMaze();
    ASSERT_TRUE(ShowsMaze(*run, maze));
    // Up wraps to the last row, which takes a wall and a target.
    ASSERT_TRUE(Type(*run, maze, "\x1b[A \x1b[Cx"));
    SendKeys(*run, F3);
    ASSERT_TRUE(WaitForRowText(*run, 24, "Save As > ", TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(RowText(*run, 24), Row25Saying("Save As > "));
    EXPECT_EQ(WrongRow(*run, maze), 24) << ScreenText(*run);
    EXPECT_TRUE(CursorVisible(*run));
    EXPECT_EQ(CursorPos(*run), (CursorPlace{15, 24}));
    SendKeys(*run, "saved.mzw\r");
    ASSERT_TRUE(WaitForRowText(*run, 24, "saved saved.mzw", TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(RowText(*run, 24), Row25Saying("saved saved.mzw"));
    EXPECT_FALSE(CursorVisible(*run));
    EXPECT_EQ(Read("saved.mzw"), MapText(maze));
    ASSERT_TRUE(Type(*run, maze, RIGHT));
    SendKeys(*run, "\x1b");
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
    EXPECT_TRUE(screenchecks::TerminalRestored(*run));
}

TEST_F(FileKeys, LoadAsksOnRow25AndLoadsTheTypedName) {
    Write("other.mzw", MapText(Corridor()));
    PtyHandle run = StartOnMap();
    ASSERT_TRUE(run);
    ASSERT_TRUE(ShowsMaze(*run, VariedMaze()));
    OpenPrompt(*run, F4, "Load File > ");
    TypeAnswer(*run, "other.mzw", "loaded");
    EXPECT_TRUE(ShowsMaze(*run, Corridor()));
    EXPECT_EQ(Read("maze.mzw"), MapText(VariedMaze()));
}

// With unsaved edits F4 asks first: a key other than F4 or F2 is used up and changes nothing, F4
// again goes on to the prompt.
TEST_F(FileKeys, LoadWithUnsavedEditsAsksFirst) {
    Write("other.mzw", MapText(Corridor()));
    PtyHandle run = StartOnMap();
    ASSERT_TRUE(run);
    SeenMaze maze = VariedMaze();
    ASSERT_TRUE(ShowsMaze(*run, maze));
    ASSERT_TRUE(Type(*run, maze, "."));
    const std::string question =
        "unsaved edits: F4 again to load, F2 to save first, any other key to go on";
    SendKeys(*run, F4);
    ASSERT_TRUE(WaitForRowText(*run, 25, question, TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(RowText(*run, 25), Row25Saying(question));
    WaitUntilRead(*run);
    SendKeys(*run, "x");
    ASSERT_TRUE(WaitForRowText(*run, 25, BLANK_ROW, TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_TRUE(ShowsMaze(*run, maze));
    SendKeys(*run, F4);
    ASSERT_TRUE(WaitForRowText(*run, 25, question, TIMEOUT_MS)) << ScreenText(*run);
    WaitUntilRead(*run);
    SendKeys(*run, F4);
    ASSERT_TRUE(WaitForRowText(*run, 25, "Load File > ", TIMEOUT_MS)) << ScreenText(*run);
    SendKeys(*run, "other.mzw\r");
    EXPECT_TRUE(ShowsMaze(*run, Corridor()));
    EXPECT_EQ(Read("maze.mzw"), MapText(VariedMaze()));
}

// The whole line typed is the name, spaces and all: saved under it, nothing of it left for the
// next prompt, and given whole to the solver by F5.
TEST_F(FileKeys, ANameWithSpacesIsSavedAndSolvedWhole) {
    Write("maze.mzw", MapText(Corridor()));
    PtyHandle run = Start({"maze.mzw"});
    ASSERT_TRUE(run);
    SeenMaze picture = Corridor();
    OpenCorridor(*run, picture);
    SendKeys(*run, F3);
    ASSERT_TRUE(WaitForRowText(*run, 25, "Save As > ", TIMEOUT_MS));
    SendKeys(*run, " my maze.mzw \r");
    ASSERT_TRUE(WaitForRowText(*run, 25, "saved my maze.mzw", TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_TRUE(RowText(*run, 1).starts_with(" Mazeworth Editor 1.0  my maze.mzw  "))
        << RowText(*run, 1);
    EXPECT_EQ(Read("my maze.mzw"), MapText(picture));
    EXPECT_FALSE(fs::exists(dir / "my"));
    // The next prompt waits for its own answer.
    SendKeys(*run, F4);
    ASSERT_TRUE(WaitForRowText(*run, 25, "Load File > ", TIMEOUT_MS)) << ScreenText(*run);
    ASSERT_TRUE(WaitForQuiet(*run, 200, TIMEOUT_MS));
    EXPECT_EQ(RowText(*run, 25), Row25Saying("Load File > "));
    EXPECT_TRUE(ShowsMaze(*run, picture));
    SendKeys(*run, "\x1b");
    ASSERT_TRUE(WaitForRowText(*run, 25, "cancelled", TIMEOUT_MS)) << ScreenText(*run);
    SendKeys(*run, F5);
    EXPECT_TRUE(ShowsSolvedCorridor(*run, "my maze.mzw"));
    SendKeys(*run, "q");
    EXPECT_TRUE(WaitForRowText(*run, 1, " Mazeworth Editor 1.0  my maze.mzw", TIMEOUT_MS))
        << ScreenText(*run);
}

// Save As onto another file that is there asks on row 25; any key but y writes nothing and keeps
// the name, y replaces the file and takes its name.
TEST_F(FileKeys, SaveAsOntoAnotherFileAsksFirst) {
    Write("b.txt", MapText(Corridor()));
    PtyHandle run = Start({"a.txt"});
    ASSERT_TRUE(run);
    SeenMaze maze = SeenMaze{};
    ASSERT_TRUE(ShowsMaze(*run, maze));
    ASSERT_TRUE(Type(*run, maze, "\x1b[B m"));
    const std::string question = "b.txt exists: y to overwrite, any other key to cancel";
    for (const char* answer : {"n", "\r", "Y"}) {
        SCOPED_TRACE(answer);
        SendKeys(*run, F3);
        ASSERT_TRUE(WaitForRowText(*run, 25, "Save As > ", TIMEOUT_MS));
        SendKeys(*run, "b.txt\r");
        ASSERT_TRUE(WaitForRowText(*run, 25, question, TIMEOUT_MS)) << ScreenText(*run);
        EXPECT_EQ(RowText(*run, 25), Row25Saying(question));
        WaitUntilRead(*run);
        SendKeys(*run, answer);
        ASSERT_TRUE(WaitForRowText(*run, 25, BLANK_ROW, TIMEOUT_MS)) << ScreenText(*run);
        EXPECT_TRUE(RowText(*run, 1).starts_with(" Mazeworth Editor 1.0  a.txt* "))
            << RowText(*run, 1);
        EXPECT_EQ(Read("b.txt"), MapText(Corridor()));
        EXPECT_TRUE(ShowsMaze(*run, maze));
    }
    SendKeys(*run, F3);
    ASSERT_TRUE(WaitForRowText(*run, 25, "Save As > ", TIMEOUT_MS));
    SendKeys(*run, "b.txt\r");
    ASSERT_TRUE(WaitForRowText(*run, 25, question, TIMEOUT_MS)) << ScreenText(*run);
    WaitUntilRead(*run);
    SendKeys(*run, "y");
    ASSERT_TRUE(WaitForRowText(*run, 25, "saved b.txt", TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_TRUE(RowText(*run, 1).starts_with(" Mazeworth Editor 1.0  b.txt  ")) << RowText(*run, 1);
    EXPECT_EQ(Read("b.txt"), MapText(maze));
    EXPECT_FALSE(fs::exists(dir / "a.txt"));
}

// A file of a few short lines sets the cells it reaches; every other cell is a wall, as the
// solver reads the file, and the title's status is the solver's.
TEST_F(FileKeys, LoadOfShortLinesMakesTheCellsTheyDoNotReachWalls) {
    Write("short.mzw", "X\n\n  M\nXX\xB0 \r\nM\n");
    PtyHandle run = StartOnMap();
    ASSERT_TRUE(run);
    ASSERT_TRUE(ShowsMaze(*run, VariedMaze()));
    SeenMaze picture;
    SendKeys(*run, F4);
    ASSERT_TRUE(WaitForRowText(*run, 25, "Load File > ", TIMEOUT_MS));
    SendKeys(*run, "short.mzw\r");
    picture.rows[0].replace(0, 1, "X");
    picture.rows[2].replace(0, 3, "  M");
    picture.rows[3].replace(0, 4, "XX# ");
    picture.rows[4].replace(0, 1, "M");
    EXPECT_TRUE(ShowsMaze(*run, picture));
    // The screen is one write, which may reach the terminal in pieces: row 25 is waited for.
    EXPECT_TRUE(WaitForRowText(*run, 25, Row25Saying("loaded short.mzw"), TIMEOUT_MS))
        << ScreenText(*run);
    EXPECT_TRUE(RowText(*run, 1).starts_with(
        " Mazeworth Editor 1.0  short.mzw  no path, 2 starts, 3 targets"))
        << RowText(*run, 1);
}

TEST_F(FileKeys, LoadOfANameWithoutAFileKeepsTheGridAndTakesTheName) {
    PtyHandle run = StartOnMap();
    ASSERT_TRUE(run);
    ASSERT_TRUE(ShowsMaze(*run, VariedMaze()));
    SendKeys(*run, F4);
    ASSERT_TRUE(WaitForRowText(*run, 25, "Load File > ", TIMEOUT_MS));
    SendKeys(*run, "fresh.mzw\r");
    ASSERT_TRUE(WaitForRowText(*run, 25, "new file: fresh.mzw", TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(RowText(*run, 25), Row25Saying("new file: fresh.mzw"));
    EXPECT_TRUE(ShowsMaze(*run, VariedMaze()));
    SendKeys(*run, F2);
    ASSERT_TRUE(WaitForRowText(*run, 25, "saved fresh.mzw", TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(Read("fresh.mzw"), MapText(VariedMaze()));
}

// The terminal's end-of-file key on an empty line cancels the prompt: the name stays and the
// editor goes on.
TEST_F(FileKeys, CtrlDOnAnEmptyPromptCancelsItAndTheEditorGoesOn) {
    PtyHandle run = StartOnMap();
    ASSERT_TRUE(run);
    SeenMaze picture = VariedMaze();
    ASSERT_TRUE(ShowsMaze(*run, picture));
    SendKeys(*run, F3);
    ASSERT_TRUE(WaitForRowText(*run, 25, "Save As > ", TIMEOUT_MS));
    SendKeys(*run, "\x04");
    ASSERT_TRUE(WaitForRowText(*run, 25, "cancelled", TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(RowText(*run, 25), Row25Saying("cancelled"));
    SendKeys(*run, RIGHT);
    picture.column = 1;
    EXPECT_TRUE(ShowsMaze(*run, picture));
    EXPECT_NE(RowText(*run, 1).find("maze.mzw"), std::string::npos);
    SendKeys(*run, "\x1b");
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
    EXPECT_EQ(Read("maze.mzw"), MapText(VariedMaze()));
}

// A name longer than the room after the prompt scrolls sideways within row 25: the end typed
// shows after a "<" with the cursor after it, and nothing above row 25 moves.
TEST_F(FileKeys, ALongNameScrollsWithinRow25AndNeverTheScreen) {
    PtyHandle run = StartOnMap();
    ASSERT_TRUE(run);
    ASSERT_TRUE(ShowsMaze(*run, VariedMaze()));
    std::vector<std::string> screen = screenchecks::Snapshot(*run);
    std::string name;
    for (int i = 0; i < 120; i++) {
        name += static_cast<char>('a' + i % 26);
    }
    SendKeys(*run, F3);
    ASSERT_TRUE(WaitForRowText(*run, 25, "Save As > ", TIMEOUT_MS));
    SendKeys(*run, name);
    // 65 columns after the prompt: the mark, the end typed, and the cursor's.
    const std::string shown = "<" + name.substr(name.size() - 63);
    ASSERT_TRUE(WaitForRowText(*run, 25, shown, TIMEOUT_MS)) << ScreenText(*run);
    ASSERT_TRUE(WaitForQuiet(*run, 100, TIMEOUT_MS));
    EXPECT_EQ(RowText(*run, 25), "    Save As > " + shown + "  ");
    EXPECT_EQ(CursorPos(*run), (CursorPlace{79, 25}));
    EXPECT_TRUE(CursorVisible(*run));
    for (int row = 1; row < 25; row++) {
        EXPECT_EQ(RowText(*run, row), screen[row - 1]) << "row " << row;
    }
    // Home brings the start back into view, and a ">" where the name goes on.
    SendKeys(*run, "\x1b[H");
    ASSERT_TRUE(WaitForRowText(*run, 25, "Save As > abcdef", TIMEOUT_MS)) << ScreenText(*run);
    ASSERT_TRUE(WaitForQuiet(*run, 100, TIMEOUT_MS));
    EXPECT_EQ(RowText(*run, 25), "    Save As > " + name.substr(0, 64) + "> ");
    EXPECT_EQ(CursorPos(*run), (CursorPlace{15, 25}));
    SendKeys(*run, "\r");
    ASSERT_TRUE(WaitForRowText(*run, 25, "saved " + name.substr(0, 10), TIMEOUT_MS))
        << ScreenText(*run);
    EXPECT_EQ(Read(name), MapText(VariedMaze()));
    EXPECT_FALSE(CursorVisible(*run));
}

// Esc cancels a prompt: nothing saved, the name kept, row 25 says so, the cursor hidden again.
TEST_F(FileKeys, EscCancelsAPrompt) {
    PtyHandle run = StartOnMap();
    ASSERT_TRUE(run);
    ASSERT_TRUE(ShowsMaze(*run, VariedMaze()));
    SendKeys(*run, F3);
    ASSERT_TRUE(WaitForRowText(*run, 25, "Save As > ", TIMEOUT_MS));
    SendKeys(*run, "other.mzw");
    ASSERT_TRUE(WaitForRowText(*run, 25, "Save As > other.mzw", TIMEOUT_MS));
    SendKeys(*run, "\x1b");
    ASSERT_TRUE(WaitForRowText(*run, 25, "cancelled", TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(RowText(*run, 25), Row25Saying("cancelled"));
    EXPECT_TRUE(RowText(*run, 1).starts_with(" Mazeworth Editor 1.0  maze.mzw  "));
    EXPECT_FALSE(CursorVisible(*run));
    EXPECT_TRUE(ShowsMaze(*run, VariedMaze()));
    EXPECT_FALSE(fs::exists(dir / "other.mzw"));
}

// A resize during a prompt, through a window too small and back: the screen comes back with the
// prompt and what was typed, and the typing goes on.
TEST_F(FileKeys, AResizeDuringAPromptBringsItBackAsTyped) {
    PtyHandle run = StartOnMap();
    ASSERT_TRUE(run);
    ASSERT_TRUE(ShowsMaze(*run, VariedMaze()));
    SendKeys(*run, F3);
    ASSERT_TRUE(WaitForRowText(*run, 25, "Save As > ", TIMEOUT_MS));
    SendKeys(*run, "half");
    ASSERT_TRUE(WaitForRowText(*run, 25, "Save As > half", TIMEOUT_MS));
    screenchecks::ExpectTooSmallThenBack(*run, "mazepad", 60, 20);
    ASSERT_TRUE(WaitForQuiet(*run, 100, TIMEOUT_MS));
    EXPECT_EQ(RowText(*run, 25), Row25Saying("Save As > half"));
    EXPECT_TRUE(CursorVisible(*run));
    EXPECT_EQ(CursorPos(*run), (CursorPlace{19, 25}));
    SendKeys(*run, "way\r");
    ASSERT_TRUE(WaitForRowText(*run, 25, "saved halfway", TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(Read("halfway"), MapText(VariedMaze()));
}

// Ctrl+Z at a prompt and fg from the shell: the shell's screen meanwhile, then the editor's
// screen with the prompt and what was typed; the typing goes on.
TEST_F(FileKeys, CtrlZAndFgDuringAPromptBringItBackAsTyped) {
    PtyHandle run = screenchecks::StartShell(dir.string(), TIMEOUT_MS);
    ASSERT_TRUE(run);
    SendKeys(*run, std::string(MAZEPAD_PATH) + " maze.mzw\r");
    ASSERT_TRUE(ShowsMaze(*run, VariedMaze()));
    SendKeys(*run, F3);
    ASSERT_TRUE(WaitForRowText(*run, 25, "Save As > ", TIMEOUT_MS));
    SendKeys(*run, "half");
    ASSERT_TRUE(WaitForRowText(*run, 25, "Save As > half", TIMEOUT_MS));
    std::vector<std::string> before = screenchecks::Snapshot(*run);
    SendKeys(*run, "\x1a");
    ASSERT_TRUE(WaitForText(*run, "Stopped", TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_TRUE(screenchecks::ScreenGivenBack(*run));
    SendKeys(*run, "fg\r");
    screenchecks::WaitForScreen(*run, before, TIMEOUT_MS);
    ASSERT_TRUE(WaitForQuiet(*run, 100, TIMEOUT_MS));
    EXPECT_EQ(screenchecks::Snapshot(*run), before);
    EXPECT_TRUE(CursorVisible(*run));
    EXPECT_EQ(CursorPos(*run), (CursorPlace{19, 25}));
    SendKeys(*run, "way\r");
    ASSERT_TRUE(WaitForRowText(*run, 25, "saved halfway", TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(Read("halfway"), MapText(VariedMaze()));
    EndWithEsc(*run, false);
    EXPECT_TRUE(WaitForText(*run, "$ ", TIMEOUT_MS)) << ScreenText(*run);
}

// The message names the file as the console shows it, control characters as "?", and goes at
// the next key, whatever that key is.
TEST_F(FileKeys, FailingSaveSaysWhyUntilTheNextKey) {
    PtyHandle run = Start({"no\x1b[2Jsuch/maze.mzw"});
    ASSERT_TRUE(run);
    SeenMaze picture;
    ASSERT_TRUE(ShowsMaze(*run, picture));
    SendKeys(*run, F2);
    const std::string message = "cannot save no?[2Jsuch/maze.mzw: No such file or directory";
    ASSERT_TRUE(WaitForRowText(*run, 25, message, TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(RowText(*run, 25), Row25Saying(message));
    EXPECT_TRUE(ShowsMaze(*run, picture));
    SendKeys(*run, RIGHT);
    picture.column = 1;
    EXPECT_TRUE(ShowsMaze(*run, picture));
    EXPECT_TRUE(WaitForRowText(*run, 25, BLANK_ROW, TIMEOUT_MS)) << RowText(*run, 25);
}

// F5 runs the solver without a delay, F6 with the solver's own, so that the flood is watched:
// its title shows the delay while it runs. After F8 they run the search it chose, by name.
struct SolveKey {
    const char* name;
    std::string key;
    const char* arguments;  // as the solver gets them, a line each
    bool watched;
    const char* result;  // as the solver's title says it for the corridor
};

const SolveKey SOLVE_KEYS[] = {
    {"F5", F5, "-d\n0\n-m\na b;c\n", false, "shortest path 18 steps"},
    {"F6", F6, "-m\na b;c\n", true, "shortest path 18 steps"},
    {"F8F5", F8 + std::string(F5), "-a\ndfs\n-d\n0\n-m\na b;c\n", false, "dfs: path 18 steps"},
    {"F8F8F6", F8 + std::string(F8) + F6, "-a\nastar\n-m\na b;c\n", true, "astar: path 18 steps"},
};

void PrintTo(const SolveKey& key, std::ostream* out) {
    *out << key.name;
}

class SolveKeyTest : public FileKeys, public testing::WithParamInterface<SolveKey> {};

// The key saves first, the solver draws the solved maze on the editor's screen and waits, and a
// key brings back the editor's screen with the same grid and marker.
TEST_P(SolveKeyTest, SolverShowsTheSavedMazeAndAKeyReturnsToTheEditor) {
    Write("maze.mzw", MapText(Corridor()));
    PtyHandle run = Start({"maze.mzw"});
    ASSERT_TRUE(run);
    SeenMaze picture = Corridor();
    OpenCorridor(*run, picture);

    EXPECT_EQ(MouseMode(*run), MouseTracking::DRAG);
    size_t before = Output(*run).size();
    SendKeys(*run, GetParam().key);
    EXPECT_TRUE(ShowsSolvedCorridor(*run, "maze.mzw"));
    EXPECT_TRUE(WaitForRowText(*run, 1, GetParam().result, TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(Output(*run).find("delay 50 ms", before) != std::string::npos, GetParam().watched);
    EXPECT_EQ(Read("maze.mzw"), MapText(picture));
    EXPECT_TRUE(AltScreen(*run));
    // The solver's screen is for reading: the mouse selects text there.
    EXPECT_EQ(MouseMode(*run), MouseTracking::NONE);
    // Both screens of one look, on a terminal of any theme.
    EXPECT_TRUE(screenchecks::EveryCellColoured(*run));

    SendKeys(*run, "q");
    EXPECT_TRUE(WaitForRowText(*run, 1, " Mazeworth Editor 1.0", TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_TRUE(ShowsMaze(*run, picture));
    EXPECT_TRUE(WaitForRowText(*run, 25, BLANK_ROW, TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_TRUE(screenchecks::EveryCellColoured(*run));
    EXPECT_FALSE(CursorVisible(*run));
    EXPECT_EQ(MouseMode(*run), MouseTracking::DRAG);
    SendKeys(*run, "\x1b");
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
}

struct Lookup {
    const char* name;
    bool copied;  // the editor alone in a directory of its own
    bool onPath;  // the built programs' directory on PATH
};

void PrintTo(const Lookup& lookup, std::ostream* out) {
    *out << lookup.name;
}

class LookupTest : public FileKeys, public testing::WithParamInterface<Lookup> {};

// The solver beside the editor first, then on PATH.
TEST_P(LookupTest, FindsTheSolver) {
    const Lookup& lookup = GetParam();
    Write("maze.mzw", MapText(Corridor()));
    std::string program = lookup.copied ? CopyEditor() : MAZEPAD_PATH;
    std::string path = lookup.onPath ? BuiltPrograms() + ":/nonexistent" : "/nonexistent";
    PtyHandle run = StartOnPty({program, "maze.mzw"}, 80, 25, dir.string(), {"PATH=" + path});
    ASSERT_TRUE(run);
    SeenMaze picture = Corridor();
    OpenCorridor(*run, picture);
    SendKeys(*run, F5);
    EXPECT_TRUE(ShowsSolvedCorridor(*run, "maze.mzw"));
    SendKeys(*run, "q");
    EXPECT_TRUE(WaitForRowText(*run, 1, " Mazeworth Editor 1.0", TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_TRUE(ShowsMaze(*run, picture));
    EXPECT_EQ(Read("maze.mzw"), MapText(picture));
}

const Lookup LOOKUPS[] = {
    {"BesideTheEditor", false, false},
    {"OnPath", true, true},
};

INSTANTIATE_TEST_SUITE_P(Places, LookupTest, testing::ValuesIn(LOOKUPS),
                         [](const auto& info) { return std::string(info.param.name); });

// Neither beside the editor nor on PATH: row 25 says so, over the editor's screen.
TEST_F(FileKeys, WithoutTheSolverRow25SaysSo) {
    Write("maze.mzw", MapText(Corridor()));
    PtyHandle run =
        StartOnPty({CopyEditor(), "maze.mzw"}, 80, 25, dir.string(), {"PATH=/nonexistent"});
    ASSERT_TRUE(run);
    SeenMaze picture = Corridor();
    OpenCorridor(*run, picture);
    SendKeys(*run, F5);
    const std::string message = "cannot start mazerun: No such file or directory";
    EXPECT_TRUE(WaitForRowText(*run, 25, message, TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(RowText(*run, 25), Row25Saying(message));
    EXPECT_TRUE(WaitForRowText(*run, 1, " Mazeworth Editor 1.0", TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_TRUE(ShowsMaze(*run, picture));
    EXPECT_EQ(Read("maze.mzw"), MapText(picture));
}

class SignalTest : public FileKeys, public testing::WithParamInterface<int> {};

// Interrupt and quit sent to the whole job, as the terminal sends them, end the solver only;
// the editor takes its screen back and still answers its keys.
TEST_P(SignalTest, WhileTheSolverRunsEndsOnlyTheSolver) {
    Write("maze.mzw", MapText(Corridor()));
    PtyHandle run = Start({"maze.mzw"});
    ASSERT_TRUE(run);
    SeenMaze picture = Corridor();
    OpenCorridor(*run, picture);
    SendKeys(*run, F5);
    ASSERT_TRUE(ShowsSolvedCorridor(*run, "maze.mzw"));
    ASSERT_EQ(kill(-ChildPid(*run), GetParam()), 0);
    EXPECT_TRUE(WaitForRowText(*run, 1, " Mazeworth Editor 1.0", TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_TRUE(ShowsMaze(*run, picture));
    SendKeys(*run, RIGHT);
    picture.column++;
    EXPECT_TRUE(ShowsMaze(*run, picture));
    // Back in the editor, the signals end it again, its edits kept beside the map.
    SendKeys(*run, "m");
    picture.rows[picture.row][picture.column] = 'M';
    ASSERT_TRUE(ShowsMaze(*run, picture));
    ASSERT_EQ(kill(ChildPid(*run), GetParam()), 0);
    std::optional<ExitStatus> status = WaitForExit(*run, TIMEOUT_MS);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->signal, GetParam());
    EXPECT_TRUE(fs::exists(dir / "maze.mzw.save"));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest, testing::Values(SIGINT, SIGQUIT),
                         [](const auto& info) { return std::string(strsignal(info.param)); });

// A stand-in solver beside the editor reports what it was started with: the arguments one by
// one, and no signal blocked or ignored, though the editor ignores some while it waits and the
// shell that started the editor ignored others.
TEST_P(SolveKeyTest, SolverStartsWithItsArgumentsAndCleanSignals) {
    std::string program = CopyEditor();
    Write("alone/mazerun",
          "#!/bin/sh\n"
          "printf '%s\\n' \"$@\" > args.txt\n"
          "exec grep -E '^Sig(Blk|Ign)' /proc/self/status > signals.txt\n");
    fs::permissions(dir / "alone" / "mazerun", fs::perms::owner_all);
    const std::string name = "a b;c";
    PtyHandle run =
        StartOnPty({"/bin/sh", "-c", "trap '' USR1 PIPE; exec \"$0\" \"$1\"", program, name}, 80,
                   25, dir.string());
    ASSERT_TRUE(run);
    ASSERT_TRUE(ShowsMaze(*run, SeenMaze{}));
    SendKeys(*run, GetParam().key);
    ASSERT_TRUE(WaitForText(*run, " Mazeworth Editor 1.0", TIMEOUT_MS));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TIMEOUT_MS);
    while (!fs::exists(dir / "signals.txt") && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(WaitForQuiet(*run, 200, TIMEOUT_MS));
    EXPECT_EQ(Read("args.txt"), GetParam().arguments);
    // The C library's own signals past 31 are its business.
    std::string signals = Read("signals.txt");
    ASSERT_EQ(signals.substr(0, 8), "SigBlk:\t") << signals;
    ASSERT_EQ(signals.substr(25, 8), "SigIgn:\t") << signals;
    EXPECT_EQ(std::stoull(signals.substr(8, 16), nullptr, 16), 0u) << signals;
    EXPECT_EQ(std::stoull(signals.substr(33, 16), nullptr, 16) & 0x7FFFFFFF, 0u) << signals;
    EXPECT_EQ(RowText(*run, 25), BLANK_ROW);
}

INSTANTIATE_TEST_SUITE_P(Keys, SolveKeyTest, testing::ValuesIn(SOLVE_KEYS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
