#include "maze/map_file.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// A row of the maze as a reader pictures it: ' ' free, 'M' a start, 'X' a target, '#' a wall.
std::string Picture(const Maze& maze, int row) {
    constexpr char CHARS[] = {' ', 'M', 'X', '#'};
    std::string text;
    for (int column = 0; column < maze.columns; column++) {
        text += CHARS[static_cast<int>(At(maze, {column, row}))];
    }
    return text;
}

std::string Repeat(std::string_view line, int times) {
    std::string text;
    for (int i = 0; i < times; i++) {
        text += line;
    }
    return text;
}

// Cells any reading mistake would move: markers at uneven places among free cells.
const std::string FULL_LINE = "  M   X   M   X   M   X  M";
const std::string WALLS(MAP_COLUMNS, '#');

std::string Then(std::string_view start) {
    return std::string(start) + std::string(MAP_COLUMNS - start.size(), '#');
}

struct ReadCase {
    const char* name;
    std::string text;
    int row;               // a row to look at
    std::string expected;  // that row afterwards
    int wallRow;           // a row the file does not reach, all walls, or -1
};

class ReadingRule : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadingRule, SetsExactlyTheCellsTheFileReaches) {
    const ReadCase& c = GetParam();
    Maze maze = ReadMapText(c.text);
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
    Maze maze = ReadMapText(Repeat(FULL_LINE + "\n", 30));
    ASSERT_EQ(maze.rows, MAP_ROWS);
    for (int row = 0; row < MAP_ROWS; row++) {
        EXPECT_EQ(Picture(maze, row), FULL_LINE) << row;
    }
}

// The last marker read, row by row, is the one used; every one is counted.
TEST(ReadingRule, TheLastStartAndTheLastTargetReadAreUsed) {
    Maze maze = ReadMapText("M M\n\n X\nX  M\n");
    EXPECT_EQ(maze.starts, 3);
    EXPECT_EQ(maze.start, (Place{3, 3}));
    EXPECT_EQ(maze.targets, 2);
    EXPECT_EQ(maze.target, (Place{0, 3}));
}

TEST(ReadingRule, WithoutMarkersTheirPlacesAreTheTopLeftCell) {
    Maze maze = ReadMapText("   \n");
    EXPECT_EQ(maze.starts, 0);
    EXPECT_EQ(maze.targets, 0);
    EXPECT_EQ(maze.start, (Place{0, 0}));
    EXPECT_EQ(maze.target, (Place{0, 0}));
}

TEST(CellBytes, OnlyUpperCaseMarkersAndSpaceArePassable) {
    EXPECT_EQ(CellOfByte(' '), Cell::FREE);
    EXPECT_EQ(CellOfByte('M'), Cell::START);
    EXPECT_EQ(CellOfByte('X'), Cell::TARGET);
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
            At(maze, {column, row}) = (column + row) % 3 == 0 ? Cell::WALL
                                      : column == row         ? Cell::START
                                      : column == 2 * row     ? Cell::TARGET
                                                              : Cell::FREE;
        }
    }
    FindMarkers(maze);
    std::string text = FormatMap(maze, GetParam());
    ASSERT_EQ(text.size(), static_cast<size_t>(MAP_ROWS * (MAP_COLUMNS + 1)));
    for (int row = 0; row < MAP_ROWS; row++) {
        EXPECT_EQ(text[row * (MAP_COLUMNS + 1) + MAP_COLUMNS], '\n');
    }
    EXPECT_EQ(static_cast<unsigned char>(text[0]), GetParam());
    Maze back = ReadMapText(text);
    EXPECT_EQ(back.cells, maze.cells);
    EXPECT_EQ(back.start, maze.start);
    EXPECT_EQ(back.target, maze.target);
}

INSTANTIATE_TEST_SUITE_P(Walls, FormatMapWalls,
                         testing::Values(WALL_FILE_BYTE, CLIPBOARD_WALL_BYTE));

}  // namespace
