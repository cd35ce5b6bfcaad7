// The real mazepad on mazes larger than its screen: the title's status found while keys are
// taken, the recovery file of a big maze and the format a benchmark map is saved in, the
// clipboard's limit, and maps whose headers no machine could hold.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "editor_file_run.h"
#include "glyphs.h"

using namespace editorfilerun;
using namespace screenchecks;

namespace {

// A 2048x2048 map takes the editor a while to read, and its status longer to find, on a loaded
// machine: only a net against an editor that never gets there.
constexpr int BIG_TIMEOUT_MS = 6 * TIMEOUT_MS;

// The rows in the benchmark's format, which holds no markers: its walls by turns "@" and "T".
std::string BenchmarkMap(const Rows& rows) {
    std::string text = "type octile\nheight " + std::to_string(rows.size()) + "\nwidth " +
                       std::to_string(rows[0].size()) + "\nmap\n";
    for (const std::string& row : rows) {
        for (size_t x = 0; x < row.size(); x++) {
            text += row[x] == WALL ? "@T"[x % 2] : '.';
        }
        text += '\n';
    }
    return text;
}

// A field with no walls, the start at the top left and the target at the end of the top row.
Rows OpenField(int side) {
    Rows rows(side, std::string(side, ' '));
    rows[0][0] = 'M';
    rows[0][side - 1] = 'X';
    return rows;
}

// The three screen columns of the top left cell, as the screen shows them.
std::string FirstCell(PtyRun& run) {
    return RowText(run, 2).substr(1, 3);
}

class AnySize : public EditorFileRun {};

// Keys come through a pipe that holds them before the editor has even read the maze, so it has
// them at the first look: a right and a wall on the top row between the start and the target.
// The title says "checking…" while the status is found, and the status it then gives is the
// edited maze's, two steps longer; the unedited maze's is never shown. Its end of input keeps
// the edits in the recovery file.
TEST_F(AnySize, KeysTypedRightAfterLoadingTakeEffectAndTheStatusComesLater) {
    constexpr int SIDE = 2048;
    Rows rows = OpenField(SIDE);
    Write("big.maze", TextMap(rows));
    ASSERT_EQ(mkfifo((dir / "keys").c_str(), 0600), 0);
    PtyHandle run = Start({"big.maze"}, {}, "exec <keys; ");
    ASSERT_TRUE(run);
    int keys = open((dir / "keys").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(keys, 0);
    constexpr char TYPED[] = "\x1b[C ";
    ASSERT_EQ(write(keys, TYPED, sizeof TYPED - 1), static_cast<ssize_t>(sizeof TYPED - 1));
    rows[0][1] = WALL;

    const std::string edited = "  path " + std::to_string(SIDE + 1) + "  ";
    EXPECT_TRUE(WaitForRowText(*run, 1, edited, BIG_TIMEOUT_MS)) << ScreenText(*run);
    const std::string cells = "  M [" + Shades(1) + "]   ";
    EXPECT_EQ(RowText(*run, 2).substr(0, cells.size()), cells);
    EXPECT_NE(Output(*run).find("big.maze  checking\u2026"), std::string::npos);
    EXPECT_EQ(Output(*run).find("path " + std::to_string(SIDE - 1)), std::string::npos);

    close(keys);
    EXPECT_EQ(WaitForExit(*run, BIG_TIMEOUT_MS), (ExitStatus{0, 0}));
    EXPECT_EQ(Read("big.maze.save"), TextMap(rows));
}

// A big maze read from a benchmark map and ended by a signal with an edit unsaved: the recovery
// file holds the whole edited maze in format 2; the editor started again offers it, takes it
// back, and saves it over the map in format 2, saying so.
class BigMazeSignal : public EditorFileRun, public testing::WithParamInterface<SignalCase> {};

TEST_P(BigMazeSignal, KeepsTheWholeMazeAndSavesItInFormatTwo) {
    Rows rows = VariedRows(600, 400);
    rows[0][0] = WALL;
    rows[399][599] = ' ';
    Write("big.map", BenchmarkMap(rows));
    {
        PtyHandle run = Start({"big.map"});
        ASSERT_TRUE(run);
        ASSERT_TRUE(WaitForRowText(*run, 2, "[" + Shades(1) + "]", BIG_TIMEOUT_MS))
            << ScreenText(*run);
        SendKeys(*run, " ");
        ASSERT_TRUE(WaitForRowText(*run, 2, " [ ]", BIG_TIMEOUT_MS)) << ScreenText(*run);
        rows[0][0] = ' ';
        kill(ChildPid(*run), GetParam().signal);
        EXPECT_EQ(WaitForExit(*run, BIG_TIMEOUT_MS), (ExitStatus{-1, GetParam().signal}));
        EXPECT_TRUE(WaitForText(*run, "mazepad: unsaved maze written to big.map.save", TIMEOUT_MS))
            << ScreenText(*run);
    }
    EXPECT_EQ(Read("big.map.save"), TextMap(rows));

    PtyHandle run = Start({"big.map"});
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForRowText(*run, 25, "kept in big.map.save: F4 then Enter", BIG_TIMEOUT_MS))
        << ScreenText(*run);
    SendKeys(*run, F4);
    ASSERT_TRUE(WaitForRowText(*run, 25, "Load File > big.map.save", TIMEOUT_MS))
        << ScreenText(*run);
    SendKeys(*run, "\r");
    ASSERT_TRUE(WaitForRowText(*run, 25, "unsaved edits taken back", BIG_TIMEOUT_MS))
        << ScreenText(*run);
    EXPECT_EQ(FirstCell(*run), "[ ]");
    SendKeys(*run, F2);
    const std::string said = "saved big.map in format 2 (was the benchmark format)";
    EXPECT_TRUE(WaitForRowText(*run, 25, said, BIG_TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(RowText(*run, 25), Row25Saying(said));
    EXPECT_EQ(Read("big.map"), TextMap(rows));
    EXPECT_FALSE(fs::exists(dir / "big.map.save"));
    SendKeys(*run, "\x1b");
    EXPECT_EQ(WaitForExit(*run, BIG_TIMEOUT_MS), (ExitStatus{0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Signals, BigMazeSignal,
                         testing::Values(SignalCase{"Terminate", SIGTERM},
                                         SignalCase{"HangUp", SIGHUP}),
                         SignalName);

// F5 saves before it solves: a 26x23 maze read from format 2 is saved in format 1, and once the
// solver is done row 25 says so, as F2 would.
TEST_F(AnySize, SolvingSaysTheFormatItSavedIn) {
    Write("m.maze", TextMap(VariedMaze().rows));
    PtyHandle run = Start({"m.maze"});
    ASSERT_TRUE(run);
    ASSERT_TRUE(ShowsMaze(*run, VariedMaze()));
    SendKeys(*run, F5);
    ASSERT_TRUE(WaitForRowText(*run, 1, " Mazeworth Scanner v2", TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(Read("m.maze"), MapText(VariedMaze()));
    SendKeys(*run, "q");
    ASSERT_TRUE(WaitForRowText(*run, 1, " Mazeworth Editor 1.0", TIMEOUT_MS)) << ScreenText(*run);
    const std::string said = "saved m.maze in format 1 (was format 2)";
    EXPECT_TRUE(WaitForRowText(*run, 25, said, TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(RowText(*run, 25), Row25Saying(said));
}

// Alt+C on a map of more text than a terminal's clipboard takes sends nothing, and says why.
TEST_F(AnySize, CopyOfAMapTooLargeForTheClipboardIsRefused) {
    Write("big.maze", TextMap(VariedRows(400, 400)));
    PtyHandle run = Start({"big.maze"});
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForRowText(*run, 1, "big.maze", BIG_TIMEOUT_MS)) << ScreenText(*run);
    SendKeys(*run,
             "\x1b"
             "c");
    const std::string said = "maze too large to copy: 161 KB of text, at most 100 KB";
    ASSERT_TRUE(WaitForRowText(*run, 25, said, TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(RowText(*run, 25), Row25Saying(said));
    EXPECT_EQ(Output(*run).find("\x1b]52;"), std::string::npos) << "a clipboard request";
    SendKeys(*run, "\x1b");
    EXPECT_EQ(WaitForExit(*run, BIG_TIMEOUT_MS), (ExitStatus{0, 0}));
}

// Headers of sizes no file holds: the editor starts on its walls and row 25 says what is wrong.
struct AbsurdCase {
    const char* name;
    std::string text;
    std::string said;
};

const AbsurdCase ABSURD[] = {
    {"LargestSides", "maze 2 65535 65535\n##\n",
     "cannot read huge: the header says 65535 rows, the file has 1"},
    {"SideTooLarge", "maze 2 65536 1\n#\n",
     "cannot read huge: line 1 is no header \"maze 2 WIDTH HEIGHT\" with WIDTH and HEIGHT from 1 "
     "to 65535"},
    {"BenchmarkHeight", "type octile\nheight 99999999999999999999\nwidth 1\nmap\n.\n",
     "cannot read huge: line 2 is no \"height N\" with N from 1 to 65535"},
};

void PrintTo(const AbsurdCase& c, std::ostream* out) {
    *out << c.name;
}

class AbsurdHeader : public EditorFileRun, public testing::WithParamInterface<AbsurdCase> {};

TEST_P(AbsurdHeader, IsAClearErrorOnRow25) {
    Write("huge", GetParam().text);
    PtyHandle run = Start({"huge"});
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForRowText(*run, 1, "huge", TIMEOUT_MS)) << ScreenText(*run);
    ASSERT_TRUE(ShowsMaze(*run, SeenMaze()));
    // Row 25 keeps the start and the end of a message too long for it.
    const std::string& said = GetParam().said;
    const size_t kept = std::min<size_t>(said.size(), 20);
    EXPECT_TRUE(WaitForRowText(*run, 25, said.substr(0, kept), TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_NE(RowText(*run, 25).find(said.substr(said.size() - kept)), std::string::npos)
        << ScreenText(*run);
    SendKeys(*run, "\x1b");
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Maps, AbsurdHeader, testing::ValuesIn(ABSURD),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
