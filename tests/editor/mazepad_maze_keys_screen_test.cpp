// The keys of mazes, searches and figures of the real mazepad on an 80x25 pseudo-terminal: F7 and
// the maze Ctrl+G and Alt+G make, byte for byte what mazegen makes of the name and seed row 25
// tells; "i" and the figures; and Alt+C, the map on the terminal's clipboard and nothing odd on the
// screen, here and in tmux. F8 is tested with F5 and F6, among the file keys.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor_file_run.h"
#include "tmux_session.h"

using namespace editorfilerun;

namespace {

constexpr char F7[] = "\x1b[18~";
constexpr char CTRL_G[] = "\x07";
constexpr char ALT_G[] = "\x1bg";
const std::string BLANK_ROW(80, ' ');
// The generators in the order F7 goes round them.
const char* const GENERATORS[] = {"backtracker",   "prim",       "kruskal",       "wilson",
                                  "aldous-broder", "eller",      "hunt-and-kill", "growing-tree",
                                  "binary-tree",   "sidewinder", "division"};

// The maze as a person reads it out of a map file.
SeenMaze MazeOfMap(const std::string& text) {
    SeenMaze maze;
    for (int y = 0; y < MAP_ROWS; y++) {
        for (int x = 0; x < MAP_COLUMNS; x++) {
            char c = text.at(static_cast<size_t>(y * (MAP_COLUMNS + 1) + x));
            maze.rows[y][x] = c == '\xB0' ? WALL : c;
        }
    }
    return maze;
}

// Runs mazegen with the arguments in dir; its exit status.
int RunMazegen(std::vector<std::string> arguments, const fs::path& dir) {
    arguments.insert(arguments.begin(), MAZEGEN_PATH);
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = -1;
    int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct GeneratorCase {
    const char* name;  // as mazegen -a takes it
    int f7Presses;     // from the default, to choose it
    const char* key;
    bool loops;
};

void PrintTo(const GeneratorCase& c, std::ostream* out) {
    *out << c.name;
}

class Generators : public EditorFileRun, public testing::WithParamInterface<GeneratorCase> {};

// F7 says each generator it goes to; the new maze's row 25 tells its name and seed; and the map
// the editor saves is byte for byte what mazegen writes for them, the screen showing it.
TEST_P(Generators, MakeTheMazeMazegenMakesOfTheSeedTheyTell) {
    const GeneratorCase& c = GetParam();
    PtyHandle run = Start();
    ASSERT_TRUE(run);
    ASSERT_TRUE(ShowsMaze(*run, VariedMaze()));
    for (int press = 0; press < c.f7Presses; press++) {
        SendKeys(*run, F7);
        std::string said = "generator " + std::string(GENERATORS[press + 1]);
        ASSERT_TRUE(WaitForRowText(*run, 25, said, TIMEOUT_MS)) << ScreenText(*run);
        EXPECT_EQ(RowText(*run, 25), Row25Saying(said));
    }
    SendKeys(*run, c.key);
    std::string head = std::string(c.name) + ", seed ";
    ASSERT_TRUE(WaitForRowText(*run, 25, head, TIMEOUT_MS)) << ScreenText(*run);
    ASSERT_TRUE(WaitForRowText(*run, 1, "maze.mzw*", TIMEOUT_MS)) << ScreenText(*run);
    std::string row = RowText(*run, 25);
    std::string seed =
        row.substr(4 + head.size(), row.find(' ', 4 + head.size()) - 4 - head.size());
    ASSERT_FALSE(seed.empty());
    ASSERT_EQ(seed.find_first_not_of("0123456789"), std::string::npos) << row;
    EXPECT_EQ(row, Row25Saying(head + seed));

    SendKeys(*run, F2);
    ASSERT_TRUE(WaitForRowText(*run, 25, "saved maze.mzw", TIMEOUT_MS)) << ScreenText(*run);
    std::vector<std::string> arguments = {"-a", c.name, "-s", seed, "-o", "mazegen.mzw"};
    if (c.loops) {
        arguments.insert(arguments.end(), {"-l", "10"});
    }
    ASSERT_EQ(RunMazegen(arguments, dir), 0);
    std::string made = Read("mazegen.mzw");
    ASSERT_EQ(made.size(), size_t{MAP_ROWS * (MAP_COLUMNS + 1)});
    EXPECT_EQ(Read("maze.mzw"), made);
    EXPECT_TRUE(ShowsMaze(*run, MazeOfMap(made)));
}

const GeneratorCase GENERATOR_CASES[] = {
    {"backtracker", 0, CTRL_G, false},
    {"kruskal", 2, ALT_G, true},
    {"binary-tree", 8, CTRL_G, false},
    {"division", 10, ALT_G, true},
};

INSTANTIATE_TEST_SUITE_P(Names, Generators, testing::ValuesIn(GENERATOR_CASES),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::erase(name, '-');
                             return name;
                         });

using MazeKeys = EditorFileRun;

// "i" on an open field, start and target at opposite corners: its figures, counted by hand
// (every cell free but the corners a junction, 25 * 23 + 26 * 22 - 598 + 1 loops, a path of
// 25 + 22 steps), whole on row 25 until the next key.
TEST_F(MazeKeys, FiguresShowOnRow25UntilTheNextKey) {
    SeenMaze field;
    field.rows.assign(MAP_ROWS, std::string(MAP_COLUMNS, ' '));
    field.rows[0][0] = 'M';
    field.rows[(MAP_ROWS - 1)][(MAP_COLUMNS - 1)] = 'X';
    Write("maze.mzw", MapText(field));
    PtyHandle run = Start();
    ASSERT_TRUE(run);
    ASSERT_TRUE(ShowsMaze(*run, field));
    SendKeys(*run, "i");
    const std::string figures =
        "free 598, dead ends 0 (0%), junctions 594, loops 550, parts 1, path 47 (8%)";
    ASSERT_TRUE(WaitForRowText(*run, 25, figures, TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(RowText(*run, 25), Row25Saying(figures));
    SendKeys(*run, RIGHT);
    field.column = 1;
    EXPECT_TRUE(ShowsMaze(*run, field));
    EXPECT_TRUE(WaitForRowText(*run, 25, BLANK_ROW, TIMEOUT_MS)) << ScreenText(*run);
}

// Where the terminal's clipboard request begins, and how it ends.
constexpr char CLIPBOARD_REQUEST[] = "\x1b]52;c;";
constexpr char STRING_TERMINATOR[] = "\x1b\\";

// Base64 read back, written here apart from the console's encoder; "?" for what is not base64.
std::string FromBase64(const std::string& text) {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    unsigned bits = 0;
    int held = 0;
    for (char c : text) {
        if (c == '=') {
            break;
        }
        size_t value = alphabet.find(c);
        if (value == std::string::npos) {
            return "?";
        }
        bits = bits << 6 | static_cast<unsigned>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes += static_cast<char>(bits >> held & 0xFF);
        }
    }
    return bytes;
}

struct CopyKey {
    const char* name;
    const char* key;
    std::vector<std::string> env = {};
};

void PrintTo(const CopyKey& key, std::ostream* out) {
    *out << key.name;
}

class CopyKeys : public EditorFileRun, public testing::WithParamInterface<CopyKey> {};

// The map's text as a clipboard takes it: the bytes F2 saves, each wall as "#", plain ASCII.
std::string ClipboardText(std::string map) {
    std::replace(map.begin(), map.end(), '\xB0', '#');
    return map;
}

// Alt+C sends the grid's map text, the bytes F2 then saves with "#" for each wall, in one
// clipboard request; row 25 says "copied, walls as #", the rest of the screen stays as it was,
// and the next key draws where it should, so the request moved nothing the editor counts on.
TEST_P(CopyKeys, PutTheMapOnTheClipboardAndNothingOddOnTheScreen) {
    const bool utf8 = GetParam().env.empty();
    PtyHandle run = Start({"maze.mzw"}, GetParam().env);
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForRowText(*run, 1, "maze.mzw", TIMEOUT_MS)) << ScreenText(*run);
    SendKeys(*run, EDITS);
    SeenMaze maze = VariedMaze();
    ApplyKeys(maze, EDITS);
    // The last edit placed a target under the marker, one row down.
    ASSERT_TRUE(WaitForRowText(*run, 3, "[X]", TIMEOUT_MS)) << ScreenText(*run);
    if (utf8) {
        ASSERT_TRUE(ShowsMaze(*run, maze));
    }
    std::vector<std::string> screen = screenchecks::Snapshot(*run);
    size_t before = Output(*run).size();

    SendKeys(*run, GetParam().key);
    ASSERT_TRUE(WaitForRowText(*run, 25, "copied, walls as #", TIMEOUT_MS)) << ScreenText(*run);
    ASSERT_TRUE(WaitForQuiet(*run, 200, TIMEOUT_MS));
    EXPECT_EQ(RowText(*run, 25), Row25Saying("copied, walls as #"));
    for (int row = 1; row < 25; row++) {
        EXPECT_EQ(RowText(*run, row), screen[row - 1]) << "row " << row;
    }
    const std::string& output = Output(*run);
    size_t start = output.find(CLIPBOARD_REQUEST, before);
    ASSERT_NE(start, std::string::npos);
    start += sizeof CLIPBOARD_REQUEST - 1;
    size_t end = output.find(STRING_TERMINATOR, start);
    ASSERT_NE(end, std::string::npos);
    std::string copied = FromBase64(output.substr(start, end - start));
    EXPECT_EQ(output.find(CLIPBOARD_REQUEST, end), std::string::npos) << "a second request";

    SendKeys(*run, RIGHT);
    maze.column++;
    if (utf8) {
        EXPECT_TRUE(ShowsMaze(*run, maze));
    }
    EXPECT_TRUE(WaitForRowText(*run, 25, BLANK_ROW, TIMEOUT_MS)) << ScreenText(*run);
    SendKeys(*run, F2);
    ASSERT_TRUE(WaitForRowText(*run, 25, "saved maze.mzw", TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(copied, ClipboardText(Read("maze.mzw")));
    EXPECT_EQ(copied, ClipboardText(MapText(maze)));
    EXPECT_TRUE(std::all_of(copied.begin(), copied.end(),
                            [](char byte) { return static_cast<unsigned char>(byte) < 0x80; }));
    EXPECT_TRUE(screenchecks::EveryCellColoured(*run));
}

// Alt+C as ESC and the letter, and as xterm sends it by default: "c" with its eighth bit set,
// U+00E3 in UTF-8, else the byte 0xE3.
INSTANTIATE_TEST_SUITE_P(
    Keys, CopyKeys,
    testing::Values(CopyKey{"EscC",
                            "\x1b"
                            "c"},
                    CopyKey{"EighthBitUtf8", "\xc3\xa3"},
                    CopyKey{"EighthBitLatin1", "\xe3", {"LANG=C", "LC_ALL=C"}}),
    [](const testing::TestParamInfo<CopyKey>& info) { return info.param.name; });

// tmux, told to take clipboard requests, keeps the map in its paste buffer, and its pane shows
// the editor with "copied, walls as #" and nothing else new.
TEST_F(CopyKeys, ReachTmuxsPasteBuffer) {
    TmuxHandle tmux =
        StartTmux("cd '" + dir.string() + "' && exec '" + MAZEPAD_PATH + "' maze.mzw");
    ASSERT_TRUE(tmux);
    ASSERT_TRUE(TmuxCommand(*tmux, {"set-option", "-g", "set-clipboard", "on"}));
    ASSERT_TRUE(WaitForPaneText(*tmux, " Mazeworth Editor 1.0", TIMEOUT_MS)) << CapturePane(*tmux);
    std::string pane = CapturePane(*tmux);
    ASSERT_TRUE(SendKeysTmux(*tmux,
                             "\x1b"
                             "c"));
    ASSERT_TRUE(WaitForPaneText(*tmux, "    copied, walls as #", TIMEOUT_MS)) << CapturePane(*tmux);
    // The pane's rows, trailing blanks trimmed: only the last has changed.
    std::string after = CapturePane(*tmux);
    size_t rowsAbove = 0;
    for (int row = 1; row < 25; row++) {
        rowsAbove = pane.find('\n', rowsAbove) + 1;
    }
    EXPECT_EQ(after.substr(0, rowsAbove), pane.substr(0, rowsAbove));
    EXPECT_EQ(after.substr(rowsAbove), "    copied, walls as #\n");
    EXPECT_EQ(TmuxCommand(*tmux, {"show-buffer"}), ClipboardText(MapText(VariedMaze())));
}

}  // namespace
