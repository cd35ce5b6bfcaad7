/*
 * Tests for reading, parsing and writing maze maps: the fixed-size PC layout that ReadPcMap takes,
 * and the typed formats that ParseMap tells apart. Picture and Rows turn a maze row back into
 * characters, so each case can state its expected maze as plain text. Most reading cases are table
 * rows: one file text, one row to look at, and optionally a row the file never reached, which must
 * still be all walls. The round-trip tests build mazes, call FindMarkers, write them with
 * FormatMap, read them back and compare cells, start and target.
 */
#include "maze/map_file.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// A row of the maze as a reader pictures it: ' ' free, 'M' a start, 'X' a target, '#' a wall.
std::string Picture(const Maze& maze, int row) {
    // The table is indexed by the cell's integer value, so it relies on FREE, START, TARGET and
    // WALL being 0 to 3 in that order. A wall shows as '#', so an untouched row pictures as WALLS.
    constexpr char CHARS[] = {' ', 'M', 'X', '#'};
    std::string text;
    for (int column = 0; column < maze.columns; column++) {
        text += CHARS[static_cast<int>(At(maze, {column, row}))];
    }
    return text;
}

// Joins `times` copies of line; a count of zero or less gives an empty string.
std::string Repeat(std::string_view line, int times) {
    std::string text;
    for (int i = 0; i < times; i++) {
        text += line;
    }
    return text;
}

// Cells any reading mistake would move: markers at uneven places among free cells.
const std::string FULL_LINE = "  M   X   M   X   M   X  M";
// An untouched row reads as this, because reading begins from an all-wall maze; the EmptyFile case
// checks row 0 of an empty text against it.
const std::string WALLS(MAP_COLUMNS, '#');

// Pads start with walls to the full row width; for example, Then("MX") is "MX" followed by
// MAP_COLUMNS - 2 '#'. start must be no longer than MAP_COLUMNS.
std::string Then(std::string_view start) {
    return std::string(start) + std::string(MAP_COLUMNS - start.size(), '#');
}

struct ReadCase {
    const char* name;
    std::string text;
    int row;               // a row to look at
    std::string expected;  // that row afterwards
    // -1 skips the all-walls check, for cases where every row may have been reached.
    int wallRow;           // a row the file does not reach, all walls, or -1
};

class ReadingRule : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadingRule, SetsExactlyTheCellsTheFileReaches) {
    const ReadCase& c = GetParam();
    Maze maze = ReadPcMap(c.text);
    // The size is fixed whatever the text holds, even for an empty file.
    ASSERT_EQ(maze.columns, MAP_COLUMNS);
    ASSERT_EQ(maze.rows, MAP_ROWS);
    EXPECT_EQ(Picture(maze, c.row), c.expected);
    if (c.wallRow >= 0) {
        EXPECT_EQ(Picture(maze, c.wallRow), WALLS);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingRule,
    testing::Values(
        ReadCase{"EmptyFile", "", 0, WALLS, 22},
        ReadCase{"FullLineThenNextLine", FULL_LINE + "\n" + FULL_LINE + "\n", 1, FULL_LINE, 2},
        ReadCase{"ShortLineLeavesTheRestWalls", "MX\n", 0, Then("MX"), 1},
        ReadCase{"EmptyLineLeavesItsRowWalls", "\n  \n", 1, Then("  "), 0},
        ReadCase{"OverLongLineIsCut", std::string(40, ' ') + "\nX\n", 1, Then("X"), -1},
        ReadCase{"OverLongLineKeepsRow", std::string(40, ' ') + "\nX\n", 0,
                 std::string(MAP_COLUMNS, ' '), -1},
        ReadCase{"FinalLineWithoutLineEnd", " \nM  M", 1, Then("M  M"), 2},
        ReadCase{"CarriageReturnLineEnds", FULL_LINE + "\r\n" + "  \r\n", 1, Then("  "), 2},
        ReadCase{"CarriageReturnInsideALineIsDropped", " \rMX\n", 0, Then(" MX"), 1},
        ReadCase{"EndOfTextByteEndsTheData", Repeat(" \n", 5) + "  \x1AXX\nX\n", 5, Then("  "), 6},
        ReadCase{"LinesPastTheLastRowAreIgnored",
                 Repeat(FULL_LINE + "\n", 22) + " X \n" + Repeat("  \n", 7), 22, Then(" X "), -1},
        ReadCase{"ByteOrderMarkIsNoCell", "\xEF\xBB\xBFM X\n", 0, Then("M X"), 1},
        ReadCase{"ByteOrderMarkOnlyAtTheStart", "M\n\xEF\xBB\xBF \n", 1, Then("### "), 2},
        ReadCase{"LowerCaseAndOtherBytesAreWalls", "mx\t#\xB0 M\n", 0, Then("##### M"), 1}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST(ReadingRule, ThirtyLineFileStopsAfterTheLastRow) {
    // Thirty full lines give the same maze as twenty-three; the extra lines add no rows.
    Maze maze = ReadPcMap(Repeat(FULL_LINE + "\n", 30));
    ASSERT_EQ(maze.rows, MAP_ROWS);
    for (int row = 0; row < MAP_ROWS; row++) {
        EXPECT_EQ(Picture(maze, row), FULL_LINE) << row;
    }
}

// The last marker read, row by row, is the one used; every one is counted.
TEST(ReadingRule, TheLastStartAndTheLastTargetReadAreUsed) {
    // Rows 0 to 3 hold M at (0,0) and (2,0), nothing, X at (1,2), then X at (0,3) and M at (3,3).
    // Places are {column, row}, so the last M read is (3,3) of 3, and the last X read is (0,3) of
    // 2.
    Maze maze = ReadPcMap("M M\n\n X\nX  M\n");
    EXPECT_EQ(maze.starts, 3);
    EXPECT_EQ(maze.start, (Place{3, 3}));
    EXPECT_EQ(maze.targets, 2);
    EXPECT_EQ(maze.target, (Place{0, 3}));
}

TEST(ReadingRule, WithoutMarkersTheirPlacesAreTheTopLeftCell) {
    Maze maze = ReadPcMap("   \n");
    // {0,0} is also a real place, so only the counts tell whether a marker was found.
    EXPECT_EQ(maze.starts, 0);
    EXPECT_EQ(maze.targets, 0);
    EXPECT_EQ(maze.start, (Place{0, 0}));
    EXPECT_EQ(maze.target, (Place{0, 0}));
}

TEST(CellBytes, OnlyUpperCaseMarkersAndSpaceArePassable) {
    EXPECT_EQ(CellOfByte(' '), Cell::FREE);
    EXPECT_EQ(CellOfByte('M'), Cell::START);
    EXPECT_EQ(CellOfByte('X'), Cell::TARGET);
    // The bytes are cast to unsigned char, so 0xB0 is tested as the byte itself and not a negative
    // int.
    for (int byte : {int{'m'}, int{'x'}, int{'\t'}, int{'#'}, 0xB0, 0}) {
        EXPECT_EQ(CellOfByte(static_cast<unsigned char>(byte)), Cell::WALL) << byte;
    }
}

// The bytes a save writes: a space, M, X, and the shade byte for a wall.
TEST(CellBytes, EachIsWrittenAsAByteThatReadsBackAsIt) {
    const std::pair<Cell, unsigned char> written[] = {
        {Cell::FREE, ' '}, {Cell::START, 'M'}, {Cell::TARGET, 'X'}, {Cell::WALL, 0xB0}};
    for (auto [cell, byte] : written) {
        EXPECT_EQ(ByteOfCell(cell), byte);
        EXPECT_EQ(CellOfByte(ByteOfCell(cell)), cell);
    }
}

class FormatMapWalls : public testing::TestWithParam<unsigned char> {};

// Both the file's wall byte and the clipboard's read back as walls.
TEST_P(FormatMapWalls, WritesTwentyThreeLinesOfTwentySixBytesThatReadBackTheSame) {
    Maze maze = MakeMaze(MAP_COLUMNS, MAP_ROWS, Cell::FREE);
    for (int row = 0; row < MAP_ROWS; row++) {
        for (int column = 0; column < MAP_COLUMNS; column++) {
            // Walls take precedence, so a cell on the diagonal becomes START only where column +
            // row is not a multiple of 3.
            At(maze, {column, row}) = (column + row) % 3 == 0 ? Cell::WALL
                                      : column == row         ? Cell::START
                                      : column == 2 * row     ? Cell::TARGET
                                                              : Cell::FREE;
        }
    }
    // Sets maze.start and maze.target the way a reader finds them, which the comparisons after the
    // read-back need.
    FindMarkers(maze);
    std::string text = FormatMap(maze, GetParam());
    // 23 rows of 26 bytes plus a '\n' each give 621 bytes: no header and nothing after the last
    // line end.
    ASSERT_EQ(text.size(), static_cast<size_t>(MAP_ROWS * (MAP_COLUMNS + 1)));
    for (int row = 0; row < MAP_ROWS; row++) {
        // Each line end falls at row * 27 + 26.
        EXPECT_EQ(text[row * (MAP_COLUMNS + 1) + MAP_COLUMNS], '\n');
    }
    // Cell (0,0) is a wall, since 0 % 3 == 0, so the first byte must be the wall byte asked for.
    EXPECT_EQ(static_cast<unsigned char>(text[0]), GetParam());
    Maze back = ReadPcMap(text);
    EXPECT_EQ(back.cells, maze.cells);
    EXPECT_EQ(back.start, maze.start);
    EXPECT_EQ(back.target, maze.target);
}

INSTANTIATE_TEST_SUITE_P(Walls, FormatMapWalls,
                         testing::Values(WALL_FILE_BYTE, CLIPBOARD_WALL_BYTE));

}  // namespace

namespace {

// A maze's rows as a reader pictures them, each cell as format 2 writes it.
std::vector<std::string> Rows(const Maze& maze) {
    // Free cells show as '.', not a space, so a free cell stays visible in the expected rows.
    constexpr char CHARS[] = {'.', 'M', 'X', '#'};
    std::vector<std::string> rows;
    for (int row = 0; row < maze.rows; row++) {
        std::string text;
        for (int column = 0; column < maze.columns; column++) {
            text += CHARS[static_cast<int>(At(maze, {column, row}))];
        }
        rows.push_back(text);
    }
    return rows;
}

struct FormatCase {
    const char* name;
    std::string text;
    MapFormat format;
    // An empty rows vector is how a case says it expects failure, so no case can expect a maze
    // with no rows.
    std::vector<std::string> rows;  // the maze read; empty when the text is no map
    std::string error;              // what is said when it is none
};

void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.name;
}

class MapFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(MapFormats, ReadTheMazeOrSayWhatIsWrongAndWhere) {
    const FormatCase& c = GetParam();
    Maze maze;
    // format starts as PC, so each case checks that ParseMap sets the detected format itself, even
    // when it fails.
    MapFormat format = MapFormat::PC;
    std::string error;
    bool read = ParseMap(c.text, maze, format, error);
    EXPECT_EQ(format, c.format);
    if (c.rows.empty()) {
        EXPECT_FALSE(read);
        EXPECT_EQ(error, c.error);
        return;
    }
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(Rows(maze), c.rows);
}

using R = std::vector<std::string>;
constexpr MapFormat TEXT = MapFormat::TEXT;
constexpr MapFormat BENCHMARK = MapFormat::BENCHMARK;
const std::string BENCH_HEAD = "type octile\nheight 2\nwidth 3\nmap\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, MapFormats,
    testing::Values(
        FormatCase{"Text", "maze 2 3 2\n#M.\nX #\n", TEXT, R{"#M.", "X.#"}, ""},
        FormatCase{"TextCarriageReturns", "maze 2 3 2\r\n#M.\r\nX #\r\n", TEXT, R{"#M.", "X.#"},
                   ""},
        FormatCase{"TextLastLineWithoutLineEnd", "maze 2 2 1\nMX", TEXT, R{"MX"}, ""},
        FormatCase{"TextByteOrderMark", "\xEF\xBB\xBFmaze 2 1 1\nM\n", TEXT, R{"M"}, ""},
        FormatCase{"TextBlanksInTheHeader", "maze 2  4\t1 \n....\n", TEXT, R{"...."}, ""},
        FormatCase{"TextOneByOne", "maze 2 1 1\n#\n", TEXT, R{"#"}, ""},
        FormatCase{"TextShortLine",
                   "maze 2 40 2\n" + std::string(40, '.') + "\n" + std::string(12, '.') + "\n",
                   TEXT, R{}, "line 3 has 12 cells, the header says 40"},
        FormatCase{"TextLongLine", "maze 2 2 1\n...\n", TEXT, R{},
                   "line 2 has 3 cells, the header says 2"},
        FormatCase{"TextTrailingBlankIsACell", "maze 2 2 1\n.. \n", TEXT, R{},
                   "line 2 has 3 cells, the header says 2"},
        FormatCase{"TextTooFewLines", "maze 2 2 3\n..\n..\n", TEXT, R{},
                   "the header says 3 rows, the file has 2"},
        FormatCase{"TextTooManyLines", "maze 2 2 1\n..\n..\n", TEXT, R{},
                   "line 3 is past the 1 rows the header says"},
        FormatCase{"TextAnEmptyLineIsARow", "maze 2 2 1\n..\n\n", TEXT, R{},
                   "line 3 is past the 1 rows the header says"},
        FormatCase{"TextOtherCharacter", "maze 2 3 2\n...\n.q.\n", TEXT, R{},
                   "line 3, column 2: 'q' is no cell (# . space M X)"},
        FormatCase{"TextControlCharacter", "maze 2 2 1\n.\t\n", TEXT, R{},
                   "line 2, column 2: 0x09 is no cell (# . space M X)"},
        FormatCase{"TextZeroWide", "maze 2 0 5\n", TEXT, R{},
                   "line 1 is no header \"maze 2 WIDTH HEIGHT\" with WIDTH and HEIGHT from 1 to "
                   "65535"},
        FormatCase{"TextTooTall", "maze 2 5 65536\n", TEXT, R{},
                   "line 1 is no header \"maze 2 WIDTH HEIGHT\" with WIDTH and HEIGHT from 1 to "
                   "65535"},
        FormatCase{"TextNoNumbers", "maze 2 wide tall\n", TEXT, R{},
                   "line 1 is no header \"maze 2 WIDTH HEIGHT\" with WIDTH and HEIGHT from 1 to "
                   "65535"},
        FormatCase{"TextSignedNumber", "maze 2 +3 1\n...\n", TEXT, R{},
                   "line 1 is no header \"maze 2 WIDTH HEIGHT\" with WIDTH and HEIGHT from 1 to "
                   "65535"},
        // The largest header any file may give, with no rows: said at once, nothing made.
        FormatCase{"TextHugeHeaderNoRows", "maze 2 65535 65535\n", TEXT, R{},
                   "the header says 65535 rows, the file has 0"},
        FormatCase{"Benchmark", BENCH_HEAD + ".@G\nTSW\n", BENCHMARK, R{".#.", "#.#"}, ""},
        FormatCase{"BenchmarkCarriageReturns",
                   "type octile\r\nheight 1\r\nwidth 2\r\nmap\r\n.O\r\n", BENCHMARK, R{".#"}, ""},
        FormatCase{"BenchmarkByteOrderMark", "\xEF\xBB\xBF" + BENCH_HEAD + "...\n...\n", BENCHMARK,
                   R{"...", "..."}, ""},
        FormatCase{"BenchmarkMarkersAreNoCells", BENCH_HEAD + ".M.\n...\n", BENCHMARK, R{},
                   "line 5, column 2: 'M' is no cell (. G S @ O T W)"},
        FormatCase{"BenchmarkWidthFirst", "type octile\nwidth 3\nheight 2\nmap\n", BENCHMARK, R{},
                   "line 2 is no \"height N\" with N from 1 to 65535"},
        FormatCase{"BenchmarkNoMapLine", "type octile\nheight 1\nwidth 1\n.\n", BENCHMARK, R{},
                   "line 4 is no \"map\""},
        FormatCase{"BenchmarkShortRow", BENCH_HEAD + "...\n..\n", BENCHMARK, R{},
                   "line 6 has 2 cells, the header says 3"}),
    [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

// Format 1 takes any text, so the rows of the case above are its own.
TEST(MapFormats, AFirstLineLikeAHeaderIsFormatOnesFirstRow) {
    Maze maze;
    MapFormat format;
    std::string error;
    // "maze 20 5" is no valid format 2 header, so the text falls back to the PC format; the header
    // becomes row 0, and " M" becomes row 1.
    ASSERT_TRUE(ParseMap("maze 20 5\n M\n", maze, format, error));
    EXPECT_EQ(format, MapFormat::PC);
    EXPECT_EQ(Picture(maze, 1), Then(" M"));
}

// A maze of every size but format 1's is written in format 2 and read back the same; 26x23 in
// format 1, byte for byte as its file was.
TEST(MapFormats, WrittenAndReadBackUnchanged) {
    // The fixed seed gives the same cells on every run; % 4 reaches all four cell values.
    std::mt19937 random(3);
    // 26x22 and 27x23 are each one off the PC size, so they go to format 2, and only 26x23 is
    // written in the PC format.
    for (auto [columns, rows] : {std::pair{1, 1}, {5, 5}, {26, 22}, {27, 23}, {300, 7}, {26, 23}}) {
        Maze maze = MakeMaze(columns, rows, Cell::FREE);
        for (Cell& cell : maze.cells) {
            cell = static_cast<Cell>(random() % 4);
        }
        FindMarkers(maze);
        std::string text = FormatMap(maze);
        Maze back;
        MapFormat format;
        std::string error;
        ASSERT_TRUE(ParseMap(text, back, format, error)) << error;
        // Parsing must detect the same format that FormatFor chooses when writing.
        EXPECT_EQ(format, FormatFor(maze));
        EXPECT_EQ(format, columns == 26 && rows == 23 ? MapFormat::PC : MapFormat::TEXT);
        EXPECT_EQ(back.cells, maze.cells) << columns << "x" << rows;
        EXPECT_EQ(back.start, maze.start);
        EXPECT_EQ(back.target, maze.target);
        // Writing the read-back maze must give identical bytes, so nothing is lost or normalized
        // on the way.
        EXPECT_EQ(FormatMap(back), text);
    }
}

TEST(MapFormats, FormatTwoWritesItsHeaderAndVisibleCells) {
    Maze maze = MakeMaze(3, 2, Cell::WALL);
    At(maze, {0, 0}) = Cell::START;
    At(maze, {1, 0}) = Cell::FREE;
    At(maze, {2, 1}) = Cell::TARGET;
    // The header gives width then height, and a free cell is written as '.', although a space also
    // reads as free.
    EXPECT_EQ(FormatMap(maze), "maze 2 3 2\nM.#\n##X\n");
}

}  // namespace
