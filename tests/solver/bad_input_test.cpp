// The real mazerun given map files and names that are wrong in every way a user or a disk can
// make them. Each has one clear outcome: the maze as the file's bytes give it, or the prompt
// for another name, which then still works. Never a crash, never a garbled screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "maze/map_file.h"
#include "pty_screen.h"
#include "screen_checks.h"
#include "solver_run.h"

using namespace solverrun;

namespace {

constexpr off_t HUGE_LINE = 100 << 20;

// Ends the run with a key, as a user would, and expects a clean end.
void EndWithKey(PtyRun& run) {
    SendKeys(run, " ");
    EXPECT_EQ(WaitForExit(run, TIMEOUT_MS), (ExitStatus{0, 0}));
    EXPECT_TRUE(screenchecks::TerminalRestored(run));
}

std::string RandomBytes(size_t count) {
    std::mt19937 generator(20240613);
    std::string bytes;
    for (size_t i = 0; i < count; i++) {
        bytes += static_cast<char>(generator() & 0xFF);
    }
    return bytes;
}

struct ContentCase {
    const char* name;
    std::string head;
    off_t size;  // the file is head, then NUL bytes up to this size, made without writing them
};

class BadMapContent : public SolverRun, public testing::WithParamInterface<ContentCase> {};

TEST_P(BadMapContent, DrawsTheMazeItsBytesGive) {
    const ContentCase& c = GetParam();
    WriteFile(dir / "bad.map", c.head);
    ASSERT_EQ(truncate((dir / "bad.map").c_str(), c.size), 0);
    // The NULs after the head read as walls, as every cell not read is, so the head decides.
    // Without an X the trace starts from the top left cell, which the final drawing shows so.
    Maze kinds = ReadPcMap(c.head);
    At(kinds, kinds.target) = Cell::TARGET;

    PtyHandle run = Start({"-d", "0", "-m", "bad.map"});
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForMaze(*run, "bad.map")) << ScreenText(*run);
    EXPECT_EQ(RowText(*run, 1).substr(0, 21), " Mazeworth Scanner v2");
    for (int row = 0; row < MAP_ROWS; row++) {
        for (int column = 0; column < MAP_COLUMNS; column++) {
            SCOPED_TRACE("cell " + std::to_string(column) + "," + std::to_string(row));
            std::string shown = CellText(*run, column, row);
            switch (At(kinds, {column, row})) {
                case Cell::WALL:
                    EXPECT_EQ(shown, Shades(3));
                    break;
                case Cell::TARGET:
                    EXPECT_EQ(shown, " X ");
                    break;
                default:  // a free cell, or one on the path the search marked
                    EXPECT_TRUE(shown == "   " || shown == " o ") << shown;
                    break;
            }
        }
    }
    EndWithKey(*run);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadMapContent,
    testing::Values(ContentCase{"Empty", "", 0},
                    ContentCase{"BinaryGarbage", RandomBytes(4096), 4096},
                    ContentCase{"HundredMegabyteLineWithoutEnd", "X  M", HUGE_LINE}),
    [](const testing::TestParamInfo<ContentCase>& info) { return info.param.name; });

// A FIFO is no refusal: it is read as a map (pipe_test.cpp).
enum class NotAMap { MISSING, DIRECTORY, DEVICE, UNREADABLE };

struct PathCase {
    const char* name;
    NotAMap kind;
};

class NoMapFile : public SolverRun, public testing::WithParamInterface<PathCase> {
protected:
    // The path to give the solver, or "" when this case cannot be made here.
    std::string MakePath(NotAMap kind) {
        switch (kind) {
            case NotAMap::MISSING:
                return "nosuch.map";
            case NotAMap::DIRECTORY:
                fs::create_directory(dir / "folder");
                return "folder";
            case NotAMap::DEVICE:
                return "/dev/null";
            case NotAMap::UNREADABLE:
                return UnreadableFile();
        }
        return "";
    }
    // A plain file this process may not read. Root reads any file by its mode, but the kernel's
    // write-only settings refuse even root.
    std::string UnreadableFile() {
        std::string path = (dir / "locked.map").string();
        if (geteuid() == 0) {
            path = "/proc/sys/vm/drop_caches";
        } else {
            WriteFile(path, CorridorMap());
            chmod(path.c_str(), 0);
        }
        struct stat status;
        int fd = open(path.c_str(), O_RDONLY);
        if (fd >= 0) {
            close(fd);
            return "";
        }
        return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) ? path : "";
    }
};

TEST_P(NoMapFile, PromptsAndThenTakesAGoodName) {
    std::string path = MakePath(GetParam().kind);
    if (path.empty()) {
        GTEST_SKIP() << "no such file can be made here";
    }
    PtyHandle run = Start({"-d", "0", "-m", path});
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForText(*run, PROMPT, TIMEOUT_MS)) << ScreenText(*run);
    SendKeys(*run, "maze.txt\r");
    ASSERT_TRUE(WaitForMaze(*run, "maze.txt")) << ScreenText(*run);
    EXPECT_EQ(CellText(*run, 8, 1), " X ");
    EndWithKey(*run);
}

INSTANTIATE_TEST_SUITE_P(Paths, NoMapFile,
                         testing::Values(PathCase{"Missing", NotAMap::MISSING},
                                         PathCase{"Directory", NotAMap::DIRECTORY},
                                         PathCase{"Device", NotAMap::DEVICE},
                                         PathCase{"Unreadable", NotAMap::UNREADABLE}),
                         [](const testing::TestParamInfo<PathCase>& info) {
                             return info.param.name;
                         });

struct NameCase {
    const char* label;
    std::string name;
    std::string shown;  // the name as the name row shows it
};

class OddName : public SolverRun, public testing::WithParamInterface<NameCase> {};

// The name row: centred on 84 columns, or from column 2 and cut at column 79 when too long.
std::string NameRow(const NameCase& c) {
    int column = (84 - static_cast<int>(c.name.size())) / 2;
    std::string row =
        column >= 1 ? std::string(column - 1, ' ') + c.shown : " " + c.shown.substr(0, 78);
    return row + std::string(80 - row.size(), ' ');
}

TEST_P(OddName, IsShownSafely) {
    const NameCase& c = GetParam();
    WriteCorridor(c.name);
    PtyHandle run = Start({"-d", "0", "-m", c.name});
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForQuiet(*run, 300, TIMEOUT_MS));
    // The finished title tells the result of the corridor map; the name row shows the name.
    std::string title = " Mazeworth Scanner v2  shortest path 7 steps, 7 cells reached";
    title.resize(80, ' ');
    EXPECT_EQ(RowText(*run, 1), title);
    EXPECT_EQ(RowText(*run, 2), " " + Shades(78) + " ");  // nothing scrolled the maze
    EXPECT_EQ(RowText(*run, 25), NameRow(c));
    EndWithKey(*run);
}

INSTANTIATE_TEST_SUITE_P(
    Names, OddName,
    testing::Values(NameCase{"Of255Characters", std::string(255, 'n'), std::string(255, 'n')},
                    NameCase{"WithControlCharacters", "tab\there\x01\x1b[31m.map",
                             "tab?here??[31m.map"},
                    NameCase{"WithLineFeed", "line\nfeed.map", "line?feed.map"},
                    NameCase{"NotUtf8", "caf\xe9\xff.map", "caf??.map"}),
    [](const testing::TestParamInfo<NameCase>& info) { return info.param.label; });

using SolverNames = SolverRun;

// Each character of this name takes two columns, the name 80 in all: the title holds its two ends
// between the program's name and the delay, around a "…" (two columns left over, where half a
// character would not fit), the name row all but the last, and nothing wraps onto the next row
// or scrolls the maze. A long pause per cell keeps the title on the name.
TEST_F(SolverNames, WideNameStaysOnTheTitleAndTheNameRow) {
    std::string name = Repeated(WIDE, 40);
    WriteCorridor(name);
    PtyHandle run = Start({"-d", "100000", "-m", name});
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForRowText(*run, 25, WIDE, TIMEOUT_MS)) << ScreenText(*run);
    WaitForQuiet(*run, 300, TIMEOUT_MS);
    EXPECT_EQ(RowText(*run, 1), " Mazeworth Scanner v2  " + Repeated(WIDE, 9) + "\u2026" +
                                    Repeated(WIDE, 9) + "    delay 100000 ms ");
    EXPECT_EQ(RowText(*run, 2), " " + Shades(78) + " ");
    EXPECT_EQ(RowText(*run, 25), " " + Repeated(WIDE, 39) + " ");
}

// A path of names of 200 bytes that comes to length bytes.
std::string LongPath(size_t length) {
    std::string path;
    while (path.size() + 201 < length) {
        path += std::string(200, 'd') + "/";
    }
    return path + std::string(length - path.size(), 'n');
}

struct NameLength {
    const char* label;
    // The map's name, given the directory it is named in.
    std::string (*name)(const fs::path& dir);
    const char* why;  // the system's reason for refusing the name; empty: a map is there, solved
};

std::string PathOf256Bytes(const fs::path&) {
    return "d/" + std::string(254, 'n');
}
// As long as the system takes, whole: 4095 bytes from the root.
std::string LongestPath(const fs::path& dir) {
    return LongPath(4095 - dir.string().size() - 1);
}
std::string NameOf256Bytes(const fs::path&) {
    return std::string(256, 'n');
}
std::string PathOf4096Bytes(const fs::path&) {
    return LongPath(4096);
}

void PrintTo(const NameLength& c, std::ostream* out) {
    *out << c.label;
}

class LongName : public SolverRun, public testing::WithParamInterface<NameLength> {};

// 255 bytes are the most of one name in a path, not of the path: a path as long as the system
// takes is solved; a name of more than 255 bytes in it, or a longer path, is refused with the
// system's reason on one row, the name cut in its middle so that the reason shows, and the
// prompt asks for another.
TEST_P(LongName, IsSolvedOrRefusedWithTheSystemsReason) {
    const NameLength& c = GetParam();
    const std::string name = c.name(dir);
    const std::string why = c.why;
    if (why.empty()) {
        WriteCorridor(name);
    }
    PtyHandle run = Start({"-d", "0", "-m", name});
    ASSERT_TRUE(run);
    if (why.empty()) {
        ASSERT_TRUE(WaitForMaze(*run, name.substr(0, 20))) << ScreenText(*run);
        EXPECT_EQ(CellText(*run, 8, 1), " X ");
        EndWithKey(*run);
        return;
    }
    ASSERT_TRUE(WaitForText(*run, PROMPT, TIMEOUT_MS)) << ScreenText(*run);
    std::string refusal = RowText(*run, 1);
    refusal.erase(refusal.find_last_not_of(' ') + 1);
    EXPECT_TRUE(refusal.starts_with("cannot read " + name.substr(0, 3))) << refusal;
    EXPECT_TRUE(refusal.ends_with("nnn: " + why)) << refusal;
    EXPECT_NE(refusal.find("\u2026"), std::string::npos) << refusal;
    EXPECT_TRUE(RowText(*run, 2).starts_with(PROMPT)) << ScreenText(*run);
    SendKeys(*run, "maze.txt\r");
    ASSERT_TRUE(WaitForMaze(*run, "maze.txt")) << ScreenText(*run);
    EndWithKey(*run);
}

INSTANTIATE_TEST_SUITE_P(
    Names, LongName,
    testing::Values(NameLength{"PathOf256Bytes", PathOf256Bytes, ""},
                    NameLength{"PathOf4095Bytes", LongestPath, ""},
                    NameLength{"NameOf256Bytes", NameOf256Bytes, "File name too long"},
                    NameLength{"PathOf4096Bytes", PathOf4096Bytes, "File name too long"}),
    [](const testing::TestParamInfo<NameLength>& info) { return info.param.label; });

// A map in the text format that breaks its rules is told on one line that says where, before
// anything is drawn, and the run ends with status 1: no question, since the file named is there
// and no other name would be the one meant.
struct BrokenTextCase {
    const char* name;
    std::string bytes;
    std::string error;
};

void PrintTo(const BrokenTextCase& c, std::ostream* out) {
    *out << c.name;
}

class BrokenTextMap : public SolverRun, public testing::WithParamInterface<BrokenTextCase> {};

TEST_P(BrokenTextMap, IsToldWithItsPlaceAndNothingDrawn) {
    const BrokenTextCase& c = GetParam();
    WriteFile(dir / "big.maze", c.bytes);
    PtyHandle run = Start({"big.maze"});
    ASSERT_TRUE(run);
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{1, 0}));
    std::string screen = ScreenText(*run);
    EXPECT_NE(screen.find("mazerun: cannot read big.maze: " + c.error), std::string::npos)
        << screen;
    EXPECT_EQ(screen.find(PROMPT), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Mazeworth"), std::string::npos) << screen;
    EXPECT_TRUE(screenchecks::TerminalRestored(*run));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, BrokenTextMap,
    testing::Values(BrokenTextCase{"ShortLine", "maze 2 5 3\n#####\n#M.X\n#####\n",
                                   "line 3 has 4 cells, the header says 5"},
                    BrokenTextCase{"RowMissing", "maze 2 5 3\n#####\n#M.X#\n",
                                   "the header says 3 rows, the file has 2"},
                    BrokenTextCase{"OtherCharacter", "maze 2 5 3\n#####\n#M?X#\n#####\n",
                                   "line 3, column 3: '?' is no cell"},
                    BrokenTextCase{"AbsurdHeader", "maze 2 99999 3\n", "line 1 is no header"}),
    [](const testing::TestParamInfo<BrokenTextCase>& info) { return info.param.name; });

}  // namespace
