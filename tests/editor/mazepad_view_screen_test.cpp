// Mazes of any size in the real mazepad on a pseudo-terminal: the view that follows the cursor,
// PgUp and PgDn, clicks at a scroll, the title's place and size, -W and -H, the Size prompt and
// Ctrl+G at the maze's size, read back cell by cell on the window's own 80x25 terminal and on a
// larger one, where the window keeps to the top left.
#include <cstdlib>
#include <string>
#include <vector>

#include "editor_file_run.h"
#include "view/view.h"

using namespace editorfilerun;

namespace {

constexpr char UP[] = "\x1b[A";
constexpr char DOWN[] = "\x1b[B";
constexpr char LEFT[] = "\x1b[D";
constexpr char HOME[] = "\x1b[H";
constexpr char END[] = "\x1b[F";
constexpr char PAGE_UP[] = "\x1b[5~";
constexpr char PAGE_DOWN[] = "\x1b[6~";
constexpr char ALT_S[] = "\x1bs";
constexpr char CTRL_G[] = "\x07";
constexpr char CTRL_R[] = "\x12";

// The maze of the big map: every column and row differs from its neighbours, so a view one cell
// off shows; no markers, so the title's status stays put.
constexpr int BIG_COLUMNS = 100;
constexpr int BIG_ROWS = 60;

Rows PatternMaze(int columns, int rows) {
    Rows maze(rows, std::string(columns, ' '));
    for (int y = 0; y < rows; y++) {
        for (int x = 0; x < columns; x++) {
            maze[y][x] = (x * 7 + y * 3 + x * y) % 9 < 4 ? WALL : ' ';
        }
    }
    return maze;
}

// The maze as a format 2 map.
std::string Format2(const Rows& maze) {
    std::string text =
        "maze 2 " + std::to_string(maze[0].size()) + " " + std::to_string(maze.size()) + "\n";
    for (const std::string& row : maze) {
        for (char c : row) {
            text += c == WALL ? '#' : c == ' ' ? '.' : c;
        }
        text += "\n";
    }
    return text;
}

// The rows of a format 2 map, as the model writes them.
Rows RowsOfFormat2(const std::string& text) {
    Rows rows;
    size_t at = text.find('\n') + 1;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        std::string row = text.substr(at, end - at);
        for (char& c : row) {
            c = c == '#' ? WALL : c == '.' ? ' ' : c;
        }
        rows.push_back(row);
        at = end + 1;
    }
    return rows;
}

// A left press and its release, as SGR reports, over the middle of the window's grid cell (x, y).
std::string Click(int x, int y) {
    std::string at = std::to_string(ScreenColumn(x) + 1) + ";" + std::to_string(ScreenRow(y));
    return "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
}

std::string Repeat(std::string_view text, int times) {
    std::string repeated;
    for (int i = 0; i < times; i++) {
        repeated += text;
    }
    return repeated;
}

// Where the cursor is, and the maze's cell at the view's top left.
struct Shown {
    int column;
    int row;
    int viewColumn;
    int viewRow;
};

// Screen row y + 2 of a terminal width columns wide: blank column 1, the view's cells three
// columns each, the marker on the cursor's, then blanks.
std::string ViewRowLook(const Rows& maze, const Shown& shown, int y, int width) {
    int row = shown.viewRow + y;
    std::string text = " ";
    int used = 1;
    int columns = static_cast<int>(maze[0].size());
    for (int x = shown.viewColumn;
         row < static_cast<int>(maze.size()) && x < columns && x < shown.viewColumn + 26; x++) {
        text += editormodel::CellLook(maze[row][x], x == shown.column && row == shown.row);
        used += 3;
    }
    return text + std::string(width - used, ' ');
}

class ViewRun : public EditorFileRun, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        EditorFileRun::SetUp();
        terminalColumns = GetParam().first;
        terminalRows = GetParam().second;
        big = PatternMaze(BIG_COLUMNS, BIG_ROWS);
        Write("big.maze", Format2(big));
    }

    // The first screen row that differs from the maze seen through the view, or 0; past the
    // window, rows 26 on, a larger terminal stays blank.
    int WrongRow(const PtyRun& run, const Rows& maze, const Shown& shown) const {
        for (int y = 0; y < 23; y++) {
            if (RowText(run, y + 2) != ViewRowLook(maze, shown, y, terminalColumns)) {
                return y + 2;
            }
        }
        for (int row = 26; row <= terminalRows; row++) {
            if (RowText(run, row) != std::string(terminalColumns, ' ')) {
                return row;
            }
        }
        return 0;
    }

    testing::AssertionResult ShowsView(PtyRun& run, const Rows& maze, const Shown& shown) const {
        int wrong = WrongRow(run, maze, shown);
        for (int waited = 0; wrong != 0 && waited < TIMEOUT_MS; waited += 20) {
            Pump(run, 20);
            wrong = WrongRow(run, maze, shown);
        }
        if (wrong == 0) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure()
               << "screen row " << wrong << "\n  is: " << RowText(run, wrong) << "\nwant: "
               << (wrong <= 24 ? ViewRowLook(maze, shown, wrong - 2, terminalColumns) : "blank")
               << "\n"
               << ScreenText(run);
    }

    // The title bar of an unmodified maze with no markers, the window's 80 columns of it.
    std::string Title(const std::string& name, const std::string& place) const {
        std::string text = " Mazeworth Editor 1.0  " + name + "  no start, no target  " + place;
        return text + std::string(72 - text.size(), ' ') + "F1 help " +
               std::string(terminalColumns - 80, ' ');
    }

    Rows big;
};

const std::pair<int, int> TERMINALS[] = {{80, 25}, {120, 40}};

std::string TerminalName(const testing::TestParamInfo<std::pair<int, int>>& info) {
    return "Terminal" + std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
}

// Keys typed, and where they leave the cursor and the view: the view moves by the least that
// shows the cursor, and never past the maze's far edges.
struct Move {
    std::string keys;
    Shown shown;
};

using ScrollingView = ViewRun;

TEST_P(ScrollingView, FollowsTheCursorByTheLeastThatShowsIt) {
    PtyHandle run = Start({"big.maze"});
    ASSERT_TRUE(ShowsView(*run, big, {0, 0, 0, 0}));
    EXPECT_EQ(RowText(*run, 1), Title("big.maze", "0,0 of 100x60"));
    const Move moves[] = {
        {Repeat(RIGHT, 25), {25, 0, 0, 0}},  // the view's last column: no scroll yet
        {RIGHT, {26, 0, 1, 0}},
        {Repeat(DOWN, 30), {26, 30, 1, 8}},
        {Repeat(LEFT, 27), {99, 30, 74, 8}},  // round the row to its far end
        {Repeat(UP, 31), {99, 59, 74, 37}},   // round the column to its far end
        {HOME, {0, 59, 0, 37}},
        {Repeat(UP, 15), {0, 44, 0, 37}},
        {Repeat(UP, 8), {0, 36, 0, 36}},
        {END, {99, 36, 74, 36}},
    };
    for (const Move& move : moves) {
        SendKeys(*run, move.keys);
        ASSERT_TRUE(ShowsView(*run, big, move.shown))
            << "cursor at " << move.shown.column << "," << move.shown.row;
        std::string place =
            std::to_string(move.shown.column) + "," + std::to_string(move.shown.row) + " of 100x60";
        EXPECT_EQ(RowText(*run, 1), Title("big.maze", place));
    }
    EndWithEsc(*run, false);
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
}

// On a maze taller than the window the page keys move the cursor and the view by a screen, as far
// as the maze goes; the cursor keeps its column.
TEST_P(ScrollingView, PageKeysMoveAScreenOfRows) {
    PtyHandle run = Start({"big.maze"});
    const Move moves[] = {
        {Repeat(DOWN, 5) + Repeat(RIGHT, 3), {3, 5, 0, 0}},
        {PAGE_DOWN, {3, 28, 0, 23}},
        {PAGE_DOWN, {3, 51, 0, 37}},
        {PAGE_DOWN, {3, 59, 0, 37}},
        {PAGE_UP, {3, 36, 0, 14}},
        {PAGE_UP, {3, 13, 0, 0}},
        {PAGE_UP, {3, 0, 0, 0}},
    };
    for (const Move& move : moves) {
        SendKeys(*run, move.keys);
        ASSERT_TRUE(ShowsView(*run, big, move.shown)) << "row " << move.shown.row;
    }
}

// A click lands on the cell under the pointer wherever the view stands, and moves the cursor
// there without scrolling.
TEST_P(ScrollingView, ClickLandsOnTheCellUnderThePointer) {
    PtyHandle run = Start({"big.maze"});
    SendKeys(*run, Repeat(RIGHT, 26) + Repeat(DOWN, 30));
    ASSERT_TRUE(ShowsView(*run, big, {26, 30, 1, 8}));
    SendKeys(*run, Click(4, 10));
    Rows edited = big;
    char& cell = edited[18][5];
    cell = cell == WALL ? ' ' : WALL;
    EXPECT_TRUE(ShowsView(*run, edited, {5, 18, 1, 8}));
    EXPECT_TRUE(
        RowText(*run, 1).starts_with(" Mazeworth Editor 1.0  big.maze*  no start, "
                                     "no target  5,18 of 100x60 "))
        << RowText(*run, 1);
}

// A stroke at a scroll paints the cells under the pointer: the right button frees a row of cells
// from window cell (2, 5) to (6, 5), which the view at (1, 8) shows of maze row 13.
TEST_P(ScrollingView, DragAtAScrollPaintsTheCellsUnderThePointer) {
    PtyHandle run = Start({"big.maze"});
    SendKeys(*run, Repeat(RIGHT, 26) + Repeat(DOWN, 30));
    ASSERT_TRUE(ShowsView(*run, big, {26, 30, 1, 8}));
    auto at = [](int x, int y) {
        return std::to_string(ScreenColumn(x) + 1) + ";" + std::to_string(ScreenRow(y));
    };
    SendKeys(*run, "\x1b[<2;" + at(2, 5) + "M\x1b[<34;" + at(4, 5) + "M\x1b[<34;" + at(6, 5) +
                       "M\x1b[<2;" + at(6, 5) + "m");
    Rows edited = big;
    for (int x = 3; x <= 7; x++) {
        edited[13][x] = ' ';
    }
    EXPECT_TRUE(ShowsView(*run, edited, {7, 13, 1, 8}));
}

// A maze smaller than the window keeps to its top left; a click past its edge is no click on it.
TEST_P(ScrollingView, SmallMazeSitsAtTheTopLeftAndClicksPastItDoNothing) {
    PtyHandle run = Start({"-W", "10", "-H", "5", "small.maze"});
    Rows walls(5, std::string(10, WALL));
    ASSERT_TRUE(ShowsView(*run, walls, {0, 0, 0, 0}));
    EXPECT_EQ(RowText(*run, 1), Title("small.maze", "0,0 of 10x5"));
    // Past its last column, and below its last row; then on its last cell.
    SendKeys(*run, Click(10, 1) + Click(1, 5) + Click(9, 4));
    walls[4][9] = ' ';
    EXPECT_TRUE(ShowsView(*run, walls, {9, 4, 0, 0}));
}

// -W and -H make the new maze of a name with no file; the view then shows its far corner as any.
TEST_P(ScrollingView, NewMazeTakesTheSizeGiven) {
    PtyHandle run = Start({"-W", "40", "--height=30", "new.maze"});
    Rows walls(30, std::string(40, WALL));
    ASSERT_TRUE(ShowsView(*run, walls, {0, 0, 0, 0}));
    EXPECT_EQ(RowText(*run, 1), Title("new.maze", "0,0 of 40x30"));
    SendKeys(*run, std::string(END) + PAGE_DOWN);
    EXPECT_TRUE(ShowsView(*run, walls, {39, 23, 14, 7}));
    EXPECT_EQ(RowText(*run, 1), Title("new.maze", "39,23 of 40x30"));
    EXPECT_FALSE(fs::exists(dir / "new.maze"));
}

// A smaller maze loaded from far into a larger one: the cursor moves in to the new maze's last
// row and column, the view back to its top left.
TEST_P(ScrollingView, LoadingASmallerMazeBringsTheCursorIn) {
    PtyHandle run = Start({"big.maze"});
    SendKeys(*run, Repeat(LEFT, 20) + Repeat(UP, 10));
    ASSERT_TRUE(ShowsView(*run, big, {80, 50, 74, 37}));
    Answer(*run, F4, "maze.mzw");
    EXPECT_TRUE(ShowsView(*run, VariedMaze().rows, {25, 22, 0, 0}));
    EXPECT_EQ(RowText(*run, 25),
              Row25Saying("loaded maze.mzw") + std::string(terminalColumns - 80, ' '));
}

INSTANTIATE_TEST_SUITE_P(Terminals, ScrollingView, testing::ValuesIn(TERMINALS), TerminalName);

using MazepadSize = EditorFileRun;

// A file that is there opens at its own size: a size given is no reason to cut what it holds.
TEST_F(MazepadSize, ExistingFileOpensAtItsOwnSize) {
    PtyHandle run = Start({"-W", "40", "-H", "30", "maze.mzw"});
    EXPECT_TRUE(ShowsMaze(*run, VariedMaze()));
    EXPECT_TRUE(WaitForRowText(
        *run, 25, Row25Saying("maze.mzw exists: opened at its own size 26x23; Alt+S resizes it"),
        TIMEOUT_MS))
        << ScreenText(*run);
    EXPECT_TRUE(TitleNames(*run, "maze.mzw"));
    EXPECT_EQ(RowText(*run, 1).find(" of "), std::string::npos) << RowText(*run, 1);
}

struct BadSize {
    const char* name;
    std::vector<std::string> arguments;
    const char* said;
};

void PrintTo(const BadSize& c, std::ostream* out) {
    *out << c.name;
}

const BadSize BAD_SIZES[] = {
    {"Zero", {"-W", "0"}, "bad width: 0 (a whole number from 1 to 65535)"},
    {"TooHigh", {"-H", "65536"}, "bad height: 65536 (a whole number from 1 to 65535)"},
    {"Negative", {"--width=-3"}, "bad width: -3 (a whole number from 1 to 65535)"},
    {"TrailingLetter", {"-H", "12x"}, "bad height: 12x (a whole number from 1 to 65535)"},
    {"Empty", {"-W", ""}, "bad width:  (a whole number from 1 to 65535)"},
    {"Missing", {"new.maze", "-W"}, "option -W needs a value (COLUMNS)"},
};

class MazepadBadSize : public EditorFileRun, public testing::WithParamInterface<BadSize> {};

TEST_P(MazepadBadSize, IsAUsageError) {
    PtyHandle run = Start(GetParam().arguments);
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{2, 0}));
    EXPECT_EQ(RowText(*run, 1).substr(0, RowText(*run, 1).find_last_not_of(' ') + 1),
              std::string("mazepad: ") + GetParam().said);
    EXPECT_TRUE(RowText(*run, 2).starts_with("usage: mazepad [-W COLUMNS] [-H ROWS] [--] [FILE]"));
    EXPECT_EQ(RowText(*run, 3), std::string(80, ' '));
    EXPECT_FALSE(fs::exists(dir / "new.maze"));
}

INSTANTIATE_TEST_SUITE_P(Cases, MazepadBadSize, testing::ValuesIn(BAD_SIZES),
                         [](const auto& info) { return std::string(info.param.name); });

// Alt+S asks for a size: the maze keeps what fits, the cursor moves in, and undo and redo take the
// whole resize back and make it again.
TEST_F(MazepadSize, SizePromptResizesAndUndoTakesItBack) {
    PtyHandle run = StartOnMap();
    SeenMaze maze = VariedMaze();
    ASSERT_TRUE(Type(*run, maze, Repeat(RIGHT, 20) + Repeat(DOWN, 10)));
    std::string title = RowText(*run, 1);
    SendKeys(*run, ALT_S);
    ASSERT_TRUE(WaitForRowText(*run, 25, Row25Saying("Size > "), TIMEOUT_MS)) << ScreenText(*run);
    SendKeys(*run, "10x5\r");
    // The varied maze's top left 10 by 5 cells, the cursor moved in to its last cell.
    SeenMaze small = maze;
    small.column = 9;
    small.row = 4;
    for (int y = 0; y < 23; y++) {
        small.rows[y] = y < 5 ? maze.rows[y].substr(0, 10) : "";
    }
    auto shows = [&](const SeenMaze& want) {
        bool same = true;
        for (int y = 0; y < 23 && same; y++) {
            std::string look = " ";
            for (int x = 0; x < static_cast<int>(want.rows[y].size()); x++) {
                look += editormodel::CellLook(want.rows[y][x], x == want.column && y == want.row);
            }
            look += std::string(80 - 1 - 3 * want.rows[y].size(), ' ');
            same = RowText(*run, y + 2) == look;
        }
        return same;
    };
    for (int waited = 0; !shows(small) && waited < TIMEOUT_MS; waited += 20) {
        Pump(*run, 20);
    }
    EXPECT_TRUE(shows(small)) << ScreenText(*run);
    EXPECT_EQ(RowText(*run, 25), Row25Saying("size 10x5"));
    EXPECT_TRUE(RowText(*run, 1).find("*  ") != std::string::npos &&
                RowText(*run, 1).find("  9,4 of 10x5  ") != std::string::npos)
        << RowText(*run, 1);

    SendKeys(*run, "u");
    EXPECT_TRUE(ShowsMaze(*run, maze));
    EXPECT_EQ(RowText(*run, 1), title);
    SendKeys(*run, CTRL_R);
    for (int waited = 0; !shows(small) && waited < TIMEOUT_MS; waited += 20) {
        Pump(*run, 20);
    }
    EXPECT_TRUE(shows(small)) << ScreenText(*run);
}

class MazepadBadSizeAnswer : public EditorFileRun,
                             public testing::WithParamInterface<const char*> {};

// Anything but COLUMNSxROWS, each side 1 to 65535, is said on row 25 and changes nothing: no
// step for undo either.
TEST_P(MazepadBadSizeAnswer, IsSaidAndChangesNothing) {
    PtyHandle run = StartOnMap();
    SeenMaze maze = VariedMaze();
    ASSERT_TRUE(ShowsMaze(*run, maze));
    SendKeys(*run, ALT_S);
    ASSERT_TRUE(WaitForRowText(*run, 25, Row25Saying("Size > "), TIMEOUT_MS)) << ScreenText(*run);
    SendKeys(*run, std::string(GetParam()) + "\r");
    std::string typed = GetParam();
    typed = typed.substr(typed.find_first_not_of(' '));
    EXPECT_TRUE(WaitForRowText(
        *run, 25,
        Row25Saying("not a size: " + typed + " (COLUMNSxROWS, each 1 to 65535, as 40x30)"),
        TIMEOUT_MS))
        << ScreenText(*run);
    EXPECT_TRUE(ShowsMaze(*run, maze));
    EXPECT_TRUE(TitleNames(*run, "maze.mzw"));
    EXPECT_TRUE(RowText(*run, 1).starts_with(" Mazeworth Editor 1.0  maze.mzw  "));
    SendKeys(*run, "u");
    EXPECT_TRUE(WaitForRowText(*run, 25, Row25Saying("nothing to undo"), TIMEOUT_MS))
        << ScreenText(*run);
}

INSTANTIATE_TEST_SUITE_P(Answers, MazepadBadSizeAnswer,
                         testing::Values("12by7", "0x5", "5x", "x5", "70000x5", "5x5x5", "4 x 4",
                                         "-3x4", " 40x"));

TEST_F(MazepadSize, SizePromptCancelledChangesNothing) {
    PtyHandle run = StartOnMap();
    SeenMaze maze = VariedMaze();
    ASSERT_TRUE(ShowsMaze(*run, maze));
    SendKeys(*run, ALT_S);
    ASSERT_TRUE(WaitForRowText(*run, 25, Row25Saying("Size > "), TIMEOUT_MS)) << ScreenText(*run);
    SendKeys(*run, "10x5\x1b");
    EXPECT_TRUE(WaitForRowText(*run, 25, Row25Saying("cancelled"), TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_TRUE(ShowsMaze(*run, maze));
}

// Ctrl+G makes a maze of the maze's size: the one mazegen makes of that size from the seed row
// 25 tells, seen in the view's top left and, a page down and at the end, its bottom right.
TEST_F(MazepadSize, GeneratesAtTheMazesSize) {
    PtyHandle run = Start({"-W", "41", "-H", "31", "gen.maze"});
    ASSERT_TRUE(WaitForText(*run, "0,0 of 41x31", TIMEOUT_MS)) << ScreenText(*run);
    SendKeys(*run, CTRL_G);
    ASSERT_TRUE(WaitForText(*run, "backtracker, seed ", TIMEOUT_MS)) << ScreenText(*run);
    ASSERT_TRUE(WaitForQuiet(*run, 100, TIMEOUT_MS));
    std::string said = RowText(*run, 25);
    std::string seed = said.substr(said.find("seed ") + 5);
    seed = seed.substr(0, seed.find(' '));
    std::string command = std::string("'") + MAZEGEN_PATH + "' -s " + seed + " -W 41 -H 31 -o '" +
                          (dir / "want.maze").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    Rows want = RowsOfFormat2(Read("want.maze"));
    ASSERT_EQ(want.size(), 31u);
    ASSERT_EQ(want[0].size(), 41u);
    auto matches = [&](const Shown& shown) {
        for (int y = 0; y < 23; y++) {
            if (RowText(*run, y + 2) != ViewRowLook(want, shown, y, 80)) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(matches({0, 0, 0, 0})) << ScreenText(*run);
    SendKeys(*run, std::string(END) + PAGE_DOWN);
    for (int waited = 0; !matches({40, 23, 15, 8}) && waited < TIMEOUT_MS; waited += 20) {
        Pump(*run, 20);
    }
    EXPECT_TRUE(matches({40, 23, 15, 8})) << ScreenText(*run);
}

// The generators make no maze narrower or lower than 5 cells: the maze stays, and row 25 says so.
TEST_F(MazepadSize, TooSmallToGenerateIsSaid) {
    PtyHandle run = Start({"-W", "4", "-H", "9", "tiny.maze"});
    ASSERT_TRUE(WaitForText(*run, "0,0 of 4x9", TIMEOUT_MS)) << ScreenText(*run);
    SendKeys(*run, CTRL_G);
    EXPECT_TRUE(WaitForRowText(
        *run, 25, Row25Saying("mazes are generated from 5x5 up: Alt+S makes this one larger"),
        TIMEOUT_MS))
        << ScreenText(*run);
    EXPECT_EQ(RowText(*run, 3), " " + Shades(12) + std::string(80 - 13, ' '));
    EXPECT_TRUE(RowText(*run, 1).starts_with(" Mazeworth Editor 1.0  tiny.maze  "))
        << RowText(*run, 1);
}

// --from and --to place the start and the target on a map that holds none, as an edit: the
// title tells the path and the unsaved edit, and F2 writes them, in format 2.
constexpr char BENCHMARK_CORRIDOR[] = "type octile\nheight 3\nwidth 5\nmap\n@@@@@\n@...@\n@@@@@\n";

TEST_F(MazepadSize, FromAndToPlaceTheMarkersAsAnEdit) {
    Write("corridor.map", BENCHMARK_CORRIDOR);
    PtyHandle run = Start({"--from", "1,1", "--to", "3,1", "corridor.map"});
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForText(*run, "corridor.map*  path 2", TIMEOUT_MS)) << ScreenText(*run);
    SendKeys(*run, F2);
    ASSERT_TRUE(WaitForRowText(*run, 25, "saved corridor.map", TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(Read("corridor.map"), "maze 2 5 3\n#####\n#M.X#\n#####\n");
}

struct BadPlace {
    const char* name;
    std::vector<std::string> arguments;
    const char* said;
};

void PrintTo(const BadPlace& c, std::ostream* out) {
    *out << c.name;
}

class MazepadBadPlace : public EditorFileRun, public testing::WithParamInterface<BadPlace> {};

// A place off the maze or on a wall is a mistake of the command line, and the map stays as it
// was.
TEST_P(MazepadBadPlace, IsAUsageError) {
    Write("corridor.map", BENCHMARK_CORRIDOR);
    std::vector<std::string> arguments = GetParam().arguments;
    arguments.push_back("corridor.map");
    PtyHandle run = Start(arguments);
    ASSERT_TRUE(run);
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{2, 0}));
    std::string screen = ScreenText(*run);
    EXPECT_NE(screen.find(std::string("mazepad: ") + GetParam().said), std::string::npos) << screen;
    EXPECT_NE(screen.find("usage: mazepad [-W COLUMNS] [-H ROWS] [--] [FILE]"), std::string::npos)
        << screen;
    EXPECT_EQ(Read("corridor.map"), BENCHMARK_CORRIDOR);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MazepadBadPlace,
    testing::Values(
        BadPlace{"OnAWall", {"--from", "0,0"}, "--from 0,0 is a wall"},
        BadPlace{"OutsideTheMaze", {"--to", "5,1"}, "--to 5,1 is outside the maze of 5 by 3 cells"},
        BadPlace{"NotAPlace", {"--from", "1"}, "--from takes COLUMN,ROW, counted from 0: 1"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
