// The real mazepad on an 80x25 pseudo-terminal, its screen read back cell by cell: start-up,
// every key of the table as the common terminals send it, the end, and the recovery file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "mazepad_run.h"
#include "tmux_session.h"

using namespace mazepadrun;

namespace {

using MazepadScreen = MazepadRun;

TEST_F(MazepadScreen, StartsWithoutAFileOnAllWallsWithTheMarkerTopLeft) {
    PtyHandle run = Start({});
    ASSERT_TRUE(run);
    ASSERT_TRUE(ShowsMaze(*run, SeenMaze{}));

    EXPECT_EQ(RowText(*run, 1),
              " Mazeworth Editor 1.0  new.mzw  no start, no target                     F1 help ");
    // A blank shows no foreground, so only the letters' and walls' is checked.
    for (int column = 1; column <= 80; column++) {
        screentest::ScreenCell title = CellAt(*run, column, 1);
        screentest::ScreenCell grid = CellAt(*run, column, 2);
        if (title.text != " ") {
            ASSERT_EQ(title.fg, BLACK) << "title column " << column;
        }
        ASSERT_EQ(title.bg, LIGHT_GREY) << "title column " << column;
        if (grid.text != " ") {
            ASSERT_EQ(grid.fg, LIGHT_GREY) << "grid column " << column;
        }
        ASSERT_EQ(grid.bg, BLACK) << "grid column " << column;
    }
    EXPECT_TRUE(screenchecks::EveryCellColoured(*run));
    EXPECT_EQ(RowText(*run, 2).substr(0, 6), " [" + std::string(SHADE) + "]");
    EXPECT_EQ(RowText(*run, 25), std::string(80, ' '));
    EXPECT_FALSE(CursorVisible(*run));
    EXPECT_TRUE(AltScreen(*run));
    // Presses, releases and drags reported, in the encoding that tells every position.
    EXPECT_EQ(MouseMode(*run), MouseTracking::DRAG);
    // Each mode asked for once.
    for (const std::string mode : {"\x1b[?1000h", "\x1b[?1002h", "\x1b[?1006h"}) {
        const std::string& out = Output(*run);
        size_t at = out.find(mode);
        EXPECT_NE(at, std::string::npos) << mode.substr(1);
        EXPECT_EQ(out.find(mode, at + 1), std::string::npos) << mode.substr(1) << " again";
    }
    EXPECT_FALSE(fs::exists(dir / "new.mzw"));
}

// NO_COLOR set: not one colour sent, the title bar in reverse video, the grid plain.
TEST_F(MazepadScreen, NoColorDrawsWithoutColours) {
    PtyHandle run = StartOnMap({"NO_COLOR=1"});
    ASSERT_TRUE(run);
    ASSERT_TRUE(ShowsMaze(*run, VariedMaze()));
    for (int column = 1; column <= 80; column++) {
        ASSERT_TRUE(CellAt(*run, column, 1).reverse) << "title column " << column;
        ASSERT_FALSE(CellAt(*run, column, 2).reverse) << "grid column " << column;
    }
    SendKeys(*run, "\x1b");
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
    EXPECT_EQ(screenchecks::ColourParameters(Output(*run)), std::vector<std::string>{});
    EXPECT_TRUE(screenchecks::TerminalRestored(*run));
}

TEST_F(MazepadScreen, LoadsItsArgumentOverWalls) {
    Write("short.mzw", "M X\n\n  \n");
    PtyHandle run = Start({"short.mzw"});
    ASSERT_TRUE(run);
    SeenMaze picture;
    picture.rows[0].replace(0, 3, "M X");
    picture.rows[2].replace(0, 2, "  ");
    ASSERT_TRUE(ShowsMaze(*run, picture));
    EXPECT_NE(RowText(*run, 1).find("short.mzw"), std::string::npos);
}

constexpr KeyCodes UP = {KEY_EXTENDED, SCAN_UP};
constexpr KeyCodes DOWN = {KEY_EXTENDED, SCAN_DOWN};
constexpr KeyCodes LEFT = {KEY_EXTENDED, SCAN_LEFT};
constexpr KeyCodes RIGHT = {KEY_EXTENDED, SCAN_RIGHT};
constexpr KeyCodes HOME = {KEY_EXTENDED, SCAN_HOME};

// A key, or a run of keys, as the editor should take it, and the bytes each terminal sends.
struct KeyCase {
    const char* name;
    std::vector<KeyCodes> keys;
    const char* xterm;
    const char* linuxConsole;
    const char* rxvt;
    const char* tmux;
};

const KeyCase KEYS[] = {
    {"Left", {LEFT}, "\x1b[D", "\x1b[D", "\x1b[D", "\x1b[D"},
    {"Right", {RIGHT}, "\x1b[C", "\x1b[C", "\x1b[C", "\x1b[C"},
    {"Up", {UP}, "\x1b[A", "\x1b[A", "\x1b[A", "\x1b[A"},
    {"Down", {DOWN}, "\x1b[B", "\x1b[B", "\x1b[B", "\x1b[B"},
    // Cursor keys in the application mode some terminals start in.
    {"LeftApplication", {LEFT}, "\x1bOD", "\x1bOD", "\x1bOD", "\x1bOD"},
    {"DownApplication", {DOWN}, "\x1bOB", "\x1bOB", "\x1bOB", "\x1bOB"},
    {"Home", {HOME}, "\x1b[H", "\x1b[1~", "\x1b[7~", "\x1b[1~"},
    {"HomeApplication", {HOME}, "\x1bOH", "\x1b[1~", "\x1b[7~", "\x1bOH"},
    {"End", {{KEY_EXTENDED, SCAN_END}}, "\x1b[F", "\x1b[4~", "\x1b[8~", "\x1b[4~"},
    {"PageUp", {{KEY_EXTENDED, SCAN_PAGE_UP}}, "\x1b[5~", "\x1b[5~", "\x1b[5~", "\x1b[5~"},
    {"PageDown", {{KEY_EXTENDED, SCAN_PAGE_DOWN}}, "\x1b[6~", "\x1b[6~", "\x1b[6~", "\x1b[6~"},
    {"Space", {{' ', 0}}, " ", " ", " ", " "},
    {"LetterM", {{'m', 0}}, "m", "m", "m", "m"},
    {"ShiftM", {{'M', 0}}, "M", "M", "M", "M"},
    {"LetterX", {{'x', 0}}, "x", "x", "x", "x"},
    {"ShiftX", {{'X', 0}}, "X", "X", "X", "X"},
    {"CtrlN", {{KEY_CTRL_N, 0}}, "\x0e", "\x0e", "\x0e", "\x0e"},
    {"CtrlX", {{KEY_CTRL_X, 0}}, "\x18", "\x18", "\x18", "\x18"},
    {"CtrlY", {{KEY_CTRL_Y, 0}}, "\x19", "\x19", "\x19", "\x19"},
    {"FullStop", {{'.', 0}}, ".", ".", ".", "."},
    {"AltY", {{KEY_EXTENDED, SCAN_ALT_Y}}, "\x1by", "\x1by", "\x1by", "\x1by"},
    {"AltX", {{KEY_EXTENDED, SCAN_ALT_X}}, "\x1bx", "\x1bx", "\x1bx", "\x1bx"},
    {"Insert", {{KEY_EXTENDED, SCAN_INSERT}}, "\x1b[2~", "\x1b[2~", "\x1b[2~", "\x1b[2~"},
    // Undo puts back the cells and the marker; redo makes the edit again.
    {"Undo", {{'.', 0}, RIGHT, {'u', 0}}, ".\x1b[Cu", ".\x1b[Cu", ".\x1b[Cu", ".\x1b[Cu"},
    {"UndoShifted", {{KEY_CTRL_Y, 0}, {'U', 0}}, "\x19U", "\x19U", "\x19U", "\x19U"},
    {"Redo",
     {{KEY_CTRL_X, 0}, {'u', 0}, DOWN, {KEY_CTRL_R, 0}},
     "\x18u\x1b[B\x12",
     "\x18u\x1b[B\x12",
     "\x18u\x1b[B\x12",
     "\x18u\x1b[B\x12"},
    // Delete without Num Lock; plain codes that equal the second code of a table key, Ctrl+C,
    // and rxvt's Ctrl+Right, which means no key.
    {"DeleteDoesNothing",
     {{KEY_EXTENDED, SCAN_DELETE}},
     "\x1b[3~",
     "\x1b[3~",
     "\x1b[3~",
     "\x1b[3~"},
    {"OtherKeysDoNothing",
     {{0x15, 0},
      {'-', 0},
      {'G', 0},
      {'H', 0},
      {'I', 0},
      {'K', 0},
      {'O', 0},
      {'P', 0},
      {'Q', 0},
      {'R', 0},
      {3, 0}},
     "\x15-GHIKOPQR\x03",
     "\x15-GHIKOPQR\x03",
     "\x15-GHIKOPQR\x03\x1bOc",
     "\x15-GHIKOPQR\x03"},
};

struct TerminalKey {
    std::string name;
    const KeyCase* key;
    std::string bytes;
    std::string term;
};

// Each key once for every distinct byte sequence a terminal sends for it.
std::vector<TerminalKey> TerminalKeys() {
    std::vector<TerminalKey> cases;
    for (const KeyCase& key : KEYS) {
        const std::pair<const char*, const char*> sent[] = {{"Xterm", key.xterm},
                                                            {"Linux", key.linuxConsole},
                                                            {"Rxvt", key.rxvt},
                                                            {"Tmux", key.tmux}};
        const char* terms[] = {"xterm-256color", "linux", "rxvt-unicode", "tmux-256color"};
        for (size_t i = 0; i < std::size(sent); i++) {
            bool seen = false;
            for (size_t j = 0; j < i; j++) {
                seen = seen || std::string(sent[j].second) == sent[i].second;
            }
            if (!seen) {
                cases.push_back(
                    {std::string(key.name) + sent[i].first, &key, sent[i].second, terms[i]});
            }
        }
    }
    return cases;
}

void PrintTo(const TerminalKey& key, std::ostream* out) {
    *out << key.name;
}

class MazepadKey : public MazepadScreen, public testing::WithParamInterface<TerminalKey> {};

TEST_P(MazepadKey, ActsOnTheMazeAndTheMarker) {
    const TerminalKey& key = GetParam();
    PtyHandle run = StartOnMap({"TERM=" + key.term});
    ASSERT_TRUE(run);
    SeenMaze maze = VariedMaze();
    ASSERT_TRUE(ShowsMaze(*run, maze));
    SendKeys(*run, "\x1b[C\x1b[C\x1b[B\x1b[B\x1b[B");
    maze.column = 2;
    maze.row = 3;
    ASSERT_TRUE(ShowsMaze(*run, maze));

    SendKeys(*run, key.bytes);
    for (KeyCodes typed : key.key->keys) {
        ApplyKey(maze, typed.code, typed.scan);
    }
    EXPECT_TRUE(ShowsMaze(*run, maze));
    // The screen shows the move after the key only once the key is done, so a key that should
    // change nothing is seen to change nothing.
    SendKeys(*run, "\x1b[C");
    ApplyKey(maze, RIGHT.code, RIGHT.scan);
    EXPECT_TRUE(ShowsMaze(*run, maze));
    // The editor still answers: Esc ends it normally, asking first after an edit.
    EndWithEsc(*run, maze.done > 0);
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Terminals, MazepadKey, testing::ValuesIn(TerminalKeys()),
                         [](const auto& info) { return info.param.name; });

// xterm as it comes (metaSendsEscape false) sends Alt and a letter as the letter with its eighth
// bit set: under UTF-8 a character of U+00E0 to U+00FF, else that one byte. The editor takes it
// as Alt and the letter; a character whose letter has no Alt key, or any other character, does
// nothing. Without UTF-8 the walls are not drawn as shades, so the maze is read back from its
// saved file.
struct EighthBitKey {
    const char* name;
    const char* bytes;
    bool utf8;
    KeyCodes key;  // as the key table takes it
};

constexpr KeyCodes NO_ACTION = {'a', 0};

const EighthBitKey EIGHTH_BIT_KEYS[] = {
    {"AltXUtf8", "\xc3\xb8", true, {KEY_EXTENDED, SCAN_ALT_X}},
    {"AltYUtf8", "\xc3\xb9", true, {KEY_EXTENDED, SCAN_ALT_Y}},
    {"AltXLatin1", "\xf8", false, {KEY_EXTENDED, SCAN_ALT_X}},
    {"AltYLatin1", "\xf9", false, {KEY_EXTENDED, SCAN_ALT_Y}},
    // e acute, Alt+E; a capital C cedilla, which a letter with the eighth bit set is not.
    {"AltEUtf8", "\xc3\xa9", true, NO_ACTION},
    {"CapitalUtf8", "\xc3\x87", true, NO_ACTION},
    {"AltELatin1", "\xe9", false, NO_ACTION},
};

void PrintTo(const EighthBitKey& key, std::ostream* out) {
    *out << key.name;
}

const std::vector<std::string> LATIN1 = {"LANG=C", "LC_ALL=C"};

class EighthBit : public MazepadScreen, public testing::WithParamInterface<EighthBitKey> {};

TEST_P(EighthBit, ActsAsAltAndTheLetter) {
    const EighthBitKey& key = GetParam();
    PtyHandle run = StartOnMap(key.utf8 ? std::vector<std::string>{} : LATIN1);
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForRowText(*run, 1, "maze.mzw", TIMEOUT_MS)) << ScreenText(*run);
    SeenMaze maze = VariedMaze();
    SendKeys(*run, std::string("\x1b[C\x1b[C\x1b[B\x1b[B\x1b[B") + key.bytes);
    ApplyKeys(maze, "\x1b[C\x1b[C\x1b[B\x1b[B\x1b[B");
    ApplyKey(maze, key.key.code, key.key.scan);
    SendKeys(*run, "\x1bOQ");
    ASSERT_TRUE(WaitForRowText(*run, 25, "    saved maze.mzw", TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(Read("maze.mzw"), MapText(maze));
    if (key.utf8) {
        EXPECT_TRUE(ShowsMaze(*run, maze));
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, EighthBit, testing::ValuesIn(EIGHTH_BIT_KEYS),
                         [](const auto& info) { return std::string(info.param.name); });

// At a prompt the same character is typed as itself.
TEST_F(MazepadScreen, EighthBitCharactersAreTypedAtAPrompt) {
    struct Case {
        std::vector<std::string> env;
        const char* name;
    };
    for (const Case& c : {Case{{}, "\xc3\xa7\xc3\xb8.mzw"}, Case{LATIN1, "\xe7\xf8.mzw"}}) {
        SCOPED_TRACE(c.env.empty() ? "UTF-8" : "Latin-1");
        PtyHandle run = StartOnMap(c.env);
        ASSERT_TRUE(run);
        ASSERT_TRUE(WaitForRowText(*run, 1, "maze.mzw", TIMEOUT_MS)) << ScreenText(*run);
        SendKeys(*run, "\x1bOR");
        ASSERT_TRUE(WaitForRowText(*run, 25, "    Save As > ", TIMEOUT_MS)) << ScreenText(*run);
        SendKeys(*run, std::string(c.name) + "\r");
        EXPECT_TRUE(WaitForRowText(*run, 25, "    saved ", TIMEOUT_MS)) << ScreenText(*run);
        EXPECT_EQ(Read(c.name), MapText(VariedMaze()));
        SendKeys(*run, "\x1b");
        EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
    }
}

// tmux turns its own key names into what the program in the pane gets, so this is every key
// of the table exactly as a person typing in tmux sends it.
std::string PaneLook(const SeenMaze& maze) {
    std::string text;
    for (int y = 0; y < MAP_ROWS; y++) {
        std::string row = RowLook(maze, y);
        text += row.substr(0, row.find_last_not_of(' ') + 1) + "\n";
    }
    return text;
}

TEST_F(MazepadScreen, EveryKeyTypedInTmux) {
    TmuxHandle tmux = StartTmux("cd '" + dir.string() + "' && exec '" MAZEPAD_PATH "' maze.mzw");
    ASSERT_TRUE(tmux);
    ASSERT_TRUE(WaitForPaneText(*tmux, "Mazeworth Editor", TIMEOUT_MS));
    struct Typed {
        const char* key;  // tmux's name for it
        KeyCodes codes;
    };
    const Typed typed[] = {
        {"Right", RIGHT},
        {"Down", DOWN},
        {"End", {KEY_EXTENDED, SCAN_END}},
        {"Home", HOME},
        {"NPage", {KEY_EXTENDED, SCAN_PAGE_DOWN}},
        {"PPage", {KEY_EXTENDED, SCAN_PAGE_UP}},
        {"Left", LEFT},  // from the first column to the last
        {"Up", UP},      // from the top row to the bottom one
        {"Space", {' ', 0}},
        {"m", {'m', 0}},
        {"Home", HOME},
        {"X", {'X', 0}},
        {"PPage", {KEY_EXTENDED, SCAN_PAGE_UP}},
        {"IC", {KEY_EXTENDED, SCAN_INSERT}},
        {".", {'.', 0}},
        {"KPDel", {KEY_EXTENDED, SCAN_DELETE}},
        {"DC", {KEY_EXTENDED, SCAN_DELETE}},
        {"M-x", {KEY_EXTENDED, SCAN_ALT_X}},
        {"C-x", {KEY_CTRL_X, 0}},
        {"M-y", {KEY_EXTENDED, SCAN_ALT_Y}},
        {"C-y", {KEY_CTRL_Y, 0}},
        {"C-n", {KEY_CTRL_N, 0}},
        {"u", {'u', 0}},
        {"C-r", {KEY_CTRL_R, 0}},
        {"U", {'U', 0}},
    };
    SeenMaze maze = VariedMaze();
    for (const Typed& key : typed) {
        std::string command =
            "tmux -L " + tmux->socketName + " -f /dev/null send-keys -t main " + key.key;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        ApplyKey(maze, key.codes.code, key.codes.scan);
        std::string want = PaneLook(maze);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TIMEOUT_MS);
        std::string pane;
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            pane = CapturePane(*tmux);
            pane = pane.substr(pane.find('\n') + 1);  // below the title bar
        } while (pane.substr(0, want.size()) != want &&
                 std::chrono::steady_clock::now() < deadline);
        ASSERT_EQ(pane.substr(0, want.size()), want) << "after " << key.key;
    }
}

TEST_F(MazepadScreen, MovesWrapWithinTheRowOrColumn) {
    PtyHandle run = StartOnMap();
    ASSERT_TRUE(run);
    SeenMaze picture = VariedMaze();
    ASSERT_TRUE(ShowsMaze(*run, picture));
    struct Move {
        const char* bytes;
        int column;
        int row;
    };
    for (Move move : {Move{"\x1b[D", 25, 0}, Move{"\x1b[C", 0, 0}, Move{"\x1b[A", 0, 22},
                      Move{"\x1b[B", 0, 0}}) {
        SendKeys(*run, move.bytes);
        picture.column = move.column;
        picture.row = move.row;
        ASSERT_TRUE(ShowsMaze(*run, picture)) << "after " << move.bytes + 1;
    }
}

// Each key reaches the terminal as one write: the cells it changed and the marker.
TEST_F(MazepadScreen, EachKeyIsOneWrite) {
    PtyHandle run = StartOnMap();
    ASSERT_TRUE(run);
    ASSERT_TRUE(ShowsMaze(*run, VariedMaze()));
    ASSERT_TRUE(WaitForQuiet(*run, 200, TIMEOUT_MS));
    for (const char* key : {"\x1b[C", "\x1b[B", " ", "m", "x", ".", "\x1b[2~", "\x1b[F"}) {
        size_t reads = ReadCount(*run);
        size_t bytes = BytesRead(*run);
        SendKeys(*run, key);
        ASSERT_TRUE(WaitForQuiet(*run, 200, TIMEOUT_MS));
        EXPECT_EQ(ReadCount(*run) - reads, 1u) << "key " << key;
        // A whole screen is some 6000 bytes; a key changes at most a row of cells here.
        EXPECT_LT(BytesRead(*run) - bytes, 1000u) << "key " << key;
    }
}

// F1 as the common terminals send it, and "?": the help over the grid, the title as it was;
// the next key, Space here, only brings the grid back.
TEST_F(MazepadScreen, HelpCoversTheGridUntilTheNextKey) {
    PtyHandle run = StartOnMap();
    ASSERT_TRUE(run);
    SeenMaze maze = VariedMaze();
    ASSERT_TRUE(ShowsMaze(*run, maze));
    std::string title = RowText(*run, 1);
    for (const char* key : {"\x1bOP", "\x1b[11~", "\x1b[[A", "?"}) {
        SendKeys(*run, key);
        ASSERT_TRUE(WaitForRowText(*run, 25, "    any key returns", TIMEOUT_MS))
            << ScreenText(*run);
        std::string help = ScreenText(*run);
        EXPECT_NE(help.find("undo"), std::string::npos) << help;
        EXPECT_NE(help.find("Ctrl+R"), std::string::npos) << help;
        EXPECT_EQ(RowText(*run, 1), title);
        SendKeys(*run, " ");
        EXPECT_TRUE(ShowsMaze(*run, maze)) << "after " << key + 1;
        EXPECT_TRUE(WaitForRowText(*run, 25, std::string(80, ' '), TIMEOUT_MS));
    }
}

// A Right arrow that a slow link splits into Esc and "[C" 100 ms later: with unsaved edits the Esc
// only asks, and "[C", come before the question could be read, is no answer and means nothing.
// The edits stay, the question stands until a key answers it, and the editor still takes keys.
TEST_F(MazepadScreen, EscSplitFromTheRestOfAnArrowLosesNothing) {
    PtyHandle run = StartOnMap();
    ASSERT_TRUE(run);
    SeenMaze maze = VariedMaze();
    ASSERT_TRUE(Type(*run, maze, " "));
    SendKeys(*run, "\x1b");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    SendKeys(*run, "[C");
    WaitUntilRead(*run);
    EXPECT_TRUE(ShowsMaze(*run, maze));
    EXPECT_NE(RowText(*run, 25).find("unsaved edits: Esc again to quit"), std::string::npos)
        << ScreenText(*run);
    SendKeys(*run, "n");
    EXPECT_TRUE(WaitForRowText(*run, 25, std::string(80, ' '), TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_TRUE(Type(*run, maze, "\x1b[C"));
    EXPECT_TRUE(RowText(*run, 1).starts_with(" Mazeworth Editor 1.0  maze.mzw*  "));
    EndWithEsc(*run, true);
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
    EXPECT_EQ(Read("maze.mzw"), MapText(VariedMaze()));
}

// Without unsaved edits Esc ends the editor at once, undo back to the loaded maze included.
TEST_F(MazepadScreen, EscWithoutUnsavedEditsEndsAtOnce) {
    PtyHandle run = StartOnMap();
    ASSERT_TRUE(run);
    SeenMaze maze = VariedMaze();
    ASSERT_TRUE(Type(*run, maze, " \x1b[C.u"));
    ASSERT_TRUE(Type(*run, maze, "u"));
    EXPECT_TRUE(RowText(*run, 1).starts_with(" Mazeworth Editor 1.0  maze.mzw  "));
    SendKeys(*run, "\x1b");
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
}

TEST_F(MazepadScreen, EscEndsWithStatusZeroAndTheShellScreenBack) {
    PtyHandle run = StartOnMap();
    ASSERT_TRUE(run);
    ASSERT_TRUE(ShowsMaze(*run, VariedMaze()));
    SendKeys(*run, "m \x0e");  // edits are not saved and not kept
    EndWithEsc(*run, true);
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
    EXPECT_TRUE(screenchecks::TerminalRestored(*run));
    EXPECT_EQ(ScreenText(*run).find_first_not_of(" \n"), std::string::npos) << ScreenText(*run);
    EXPECT_EQ(Read("maze.mzw"), MapText(VariedMaze()));
    EXPECT_FALSE(fs::exists(dir / "maze.mzw.save"));
}

// Keys from a pipe that ends: the editor ends as when the terminal goes, keeping the edits.
TEST_F(MazepadScreen, EndOfInputKeepsUnsavedEdits) {
    PtyHandle run = StartOnPty(
        {"/bin/sh", "-c", std::string("printf '\\016' | '") + MAZEPAD_PATH + "' maze.mzw"}, 80, 25,
        dir.string());
    ASSERT_TRUE(run);
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
    EXPECT_EQ(Read("maze.mzw.save"), MapText(SeenMaze{}));
    EXPECT_TRUE(WaitForText(*run, "mazepad: unsaved maze written to maze.mzw.save", 2000))
        << ScreenText(*run);
    EXPECT_TRUE(screenchecks::TerminalRestored(*run));
}

}  // namespace
