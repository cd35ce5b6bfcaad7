// The generators: every maze what it must be, the same bytes from the same seed on every machine,
// and each generator's mazes with the character of its algorithm, so that one renamed as another
// is caught.
#include "maze/generate.h"

#include <gtest/gtest.h>

#include <cctype>
#include <queue>
#include <set>
#include <string>
#include <tuple>

#include "maze/random.h"
#include "maze_checks.h"

namespace {

using namespace mazechecks;

constexpr int MAZES = 200;

Rows RowsOf(const Maze& maze) {
    constexpr char LOOKS[] = {' ', 'M', 'X', '#'};  // as Cell orders them
    Rows rows(maze.rows, std::string(maze.columns, '#'));
    for (int column = 0; column < maze.columns; column++) {
        for (int row = 0; row < maze.rows; row++) {
            rows[row][column] = LOOKS[static_cast<int>(At(maze, {column, row}))];
        }
    }
    return rows;
}

struct Size {
    int columns;
    int rows;
};

constexpr Size MAP_SIZE = {MAP_COLUMNS, MAP_ROWS};

MazeRecipe RecipeOf(int generator, uint64_t seed, int loopPercent, Size size) {
    return {.generator = generator,
            .seed = seed,
            .loopPercent = loopPercent,
            .columns = size.columns,
            .rows = size.rows};
}

Rows Generate(int generator, uint64_t seed, int loopPercent = 0, Size size = MAP_SIZE) {
    return RowsOf(GenerateMaze(RecipeOf(generator, seed, loopPercent, size)));
}

// The map file's bytes, as mazegen writes them and the editor saves them.
std::string MapBytes(int generator, uint64_t seed, int loopPercent = 0, Size size = MAP_SIZE) {
    return FormatMap(GenerateMaze(RecipeOf(generator, seed, loopPercent, size)));
}

std::string Picture(const Rows& rows) {
    std::string text;
    for (const std::string& row : rows) {
        text += row + "\n";
    }
    return text;
}

// FNV-1a, 64 bits.
uint64_t Checksum(const std::string& bytes) {
    uint64_t hash = 0xCBF29CE484222325;
    for (unsigned char byte : bytes) {
        hash = (hash ^ byte) * 0x100000001B3;
    }
    return hash;
}

// SplitMix64's published first outputs for the seed 1234567.
TEST(RandomSource, GivesSplitMix64sReferenceNumbers) {
    RandomSource random = {1234567};
    for (uint64_t expected : {6457827717110365317u, 3203168211198807973u, 9817491932198370423u,
                              4593380528125082431u, 16408922859458223821u}) {
        EXPECT_EQ(NextRandom(random), expected);
    }
}

TEST(RandomSource, DrawsBelowABoundEachNumberAsOften) {
    for (uint64_t bound : {1, 2, 3, 6, 13}) {
        SCOPED_TRACE("below " + std::to_string(bound));
        RandomSource random = {bound};
        std::vector<int> counts(bound, 0);
        constexpr int EACH = 6000;
        for (uint64_t i = 0; i < EACH * bound; i++) {
            uint64_t drawn = RandomBelow(random, bound);
            ASSERT_LT(drawn, bound);
            counts[drawn]++;
        }
        for (int count : counts) {
            EXPECT_NEAR(count, EACH, EACH / 10);
        }
    }
}

// Below three quarters of 2^64, a draw taken modulo the bound alone would give the lowest third
// half the time.
TEST(RandomSource, DrawsBelowALargeBoundWithoutFavouringTheLowNumbers) {
    constexpr uint64_t BOUND = 3ull << 62;
    RandomSource random = {7};
    int low = 0;
    constexpr int DRAWS = 30000;
    for (int i = 0; i < DRAWS; i++) {
        uint64_t drawn = RandomBelow(random, BOUND);
        ASSERT_LT(drawn, BOUND);
        low += drawn < BOUND / 3;
    }
    EXPECT_NEAR(low, DRAWS / 3, DRAWS / 30);
}

TEST(Generators, AreFoundByTheirNamesInTheListsOrder) {
    EXPECT_EQ(GENERATOR_NAMES[0], "backtracker");
    for (int i = 0; i < GENERATORS; i++) {
        EXPECT_EQ(FindGenerator(GENERATOR_NAMES[i]), i) << GENERATOR_NAMES[i];
    }
    for (const char* unknown : {"", "Prim", "prim ", "dfs", "recursive-division", "aldous"}) {
        EXPECT_EQ(FindGenerator(unknown), -1) << unknown;
    }
}

class EveryGenerator : public testing::TestWithParam<int> {};

// "hunt-and-kill" as "HuntAndKill".
std::string TestName(std::string_view name) {
    std::string text;
    bool capital = true;
    for (char c : name) {
        if (c != '-') {
            text += capital ? static_cast<char>(toupper(c)) : c;
        }
        capital = c == '-';
    }
    return text;
}

TEST_P(EveryGenerator, MakesPerfectMazesWithTheMarkersAtTheCorners) {
    std::set<Rows> seen;
    for (uint64_t seed = 0; seed < MAZES; seed++) {
        Rows rows = Generate(GetParam(), seed);
        ASSERT_TRUE(IsGeneratedMaze(rows, false)) << "seed " << seed << ":\n" << Picture(rows);
        seen.insert(rows);
    }
    EXPECT_EQ(seen.size(), size_t{MAZES});
}

// The lattice of rooms and walls fits 25 columns; the 26th once was a solid wall down the right
// edge of every maze while the left edge was open.
TEST_P(EveryGenerator, LeavesNeitherEdgeColumnSolid) {
    for (uint64_t seed = 0; seed < MAZES; seed++) {
        Rows rows = Generate(GetParam(), seed);
        for (int column : {0, (MAP_COLUMNS - 1)}) {
            bool solid = true;
            for (int row = 0; row < MAP_ROWS; row++) {
                solid = solid && !IsFree(rows, column, row);
            }
            ASSERT_FALSE(solid) << "column " << column << ", seed " << seed << ":\n"
                                << Picture(rows);
        }
    }
}

TEST_P(EveryGenerator, GivesTheSameBytesForTheSameSeed) {
    for (uint64_t seed : {uint64_t{0}, uint64_t{42}, UINT64_MAX}) {
        for (int loops : {0, 10}) {
            EXPECT_EQ(MapBytes(GetParam(), seed, loops), MapBytes(GetParam(), seed, loops))
                << "seed " << seed << ", loops " << loops;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Generators, EveryGenerator, testing::Range(0, GENERATORS),
                         [](const testing::TestParamInfo<int>& info) {
                             return TestName(GENERATOR_NAMES[info.param]);
                         });

// The bytes of one maze per generator, pinned: a change of the random numbers, of the way a
// generator draws them or of the lattice at a size would give users other mazes for the seeds
// they keep.
TEST(Generators, GiveThePinnedMazeForASeed) {
    struct Pin {
        const char* name;
        uint64_t seed;
        int loops;
        uint64_t checksum;
        Size size = MAP_SIZE;
    };
    const Pin PINS[] = {
        {"backtracker", 20261213, 0, 0x0FA799FA216CE5AA},
        {"prim", 20261213, 0, 0xA180E1DAF20CB46A},
        {"kruskal", 20261213, 0, 0xF376CB8C218BBC4A},
        {"wilson", 20261213, 0, 0x65F6BA4889F955CA},
        {"aldous-broder", 20261213, 0, 0xB19D5B7E15649E6A},
        {"eller", 20261213, 0, 0xED8965F5206DDE4A},
        {"hunt-and-kill", 20261213, 0, 0x268C035719DA96CA},
        {"growing-tree", 20261213, 0, 0x6913E9FD6690C1AA},
        {"binary-tree", 20261213, 0, 0xEDDB1C6F80AEA9AA},
        {"sidewinder", 20261213, 0, 0x7880097CE2137D6A},
        {"division", 20261213, 0, 0x10ED034299DCC84A},
        {"backtracker", 7, 10, 0xBD9233C4D79429CA},
        {"division", UINT64_MAX, 100, 0x758DAD975DD92E8A},
        // At other sizes, in format 2: odd and even sides, the smallest even, a large one.
        {"backtracker", 20261213, 0, 0x47B4EBBFE71AA211, {27, 24}},
        {"prim", 20261213, 0, 0x4505853498DE7EE9, {27, 24}},
        {"kruskal", 20261213, 0, 0xABB3E21421AFC213, {27, 24}},
        {"wilson", 20261213, 0, 0x251D4F98C0267429, {27, 24}},
        {"aldous-broder", 20261213, 0, 0x0924E31FF9E24F7D, {27, 24}},
        {"eller", 20261213, 0, 0x56956D9B13C7E5C7, {27, 24}},
        {"hunt-and-kill", 20261213, 0, 0xE2FA5A5ABEAF2EBB, {27, 24}},
        {"growing-tree", 20261213, 0, 0x87E7358275DD77A7, {27, 24}},
        {"binary-tree", 20261213, 0, 0x6A155ECD74C2E417, {27, 24}},
        {"sidewinder", 20261213, 0, 0x32E5A3D4FC88C879, {27, 24}},
        {"division", 20261213, 0, 0xA52AEB0F33E610A9, {27, 24}},
        {"backtracker", 7, 10, 0xD6D87C285BA44E0F, {6, 6}},
        {"division", UINT64_MAX, 100, 0x7C61EF7682084A0B, {301, 257}},
    };
    for (const Pin& pin : PINS) {
        std::string bytes = MapBytes(FindGenerator(pin.name), pin.seed, pin.loops, pin.size);
        EXPECT_EQ(Checksum(bytes), pin.checksum)
            << pin.name << " -s " << pin.seed << " -l " << pin.loops << " -W " << pin.size.columns
            << " -H " << pin.size.rows << ":\n"
            << bytes;
    }
}

// Walls the loops may open in a perfect maze: free cells on two opposite sides, and no 2x2 block
// opened by opening it.
std::vector<std::pair<int, int>> WallsBetweenCorridors(const Rows& rows) {
    std::vector<std::pair<int, int>> walls;
    for (int column = 0; column < ColumnCount(rows); column++) {
        for (int row = 0; row < RowCount(rows); row++) {
            bool across = (IsFree(rows, column - 1, row) && IsFree(rows, column + 1, row)) ||
                          (IsFree(rows, column, row - 1) && IsFree(rows, column, row + 1));
            if (!IsFree(rows, column, row) && across && !CompletesOpenSquare(rows, column, row)) {
                walls.push_back({column, row});
            }
        }
    }
    return walls;
}

// Checks the looped maze against the perfect maze of the same seed: the same but for walls
// between corridors opened, the share asked, rounded, unless every wall not opened would by then
// open a 2x2 block; and so many loops at least, with no 2x2 block. Says how many were wanted and
// opened.
testing::AssertionResult OpensTheLoopsAsked(const Rows& perfect, const Rows& looped, int percent,
                                            int& opened, int& wanted) {
    std::vector<std::pair<int, int>> walls = WallsBetweenCorridors(perfect);
    wanted = (static_cast<int>(walls.size()) * percent + 50) / 100;
    opened = 0;
    for (int column = 0; column < ColumnCount(perfect); column++) {
        for (int row = 0; row < RowCount(perfect); row++) {
            if (IsFree(perfect, column, row) && looped[row][column] != perfect[row][column]) {
                return testing::AssertionFailure() << "changed at " << column << "," << row;
            }
            opened += !IsFree(perfect, column, row) && IsFree(looped, column, row);
        }
    }
    bool allTried = true;
    for (auto [column, row] : walls) {
        allTried =
            allTried && (IsFree(looped, column, row) || CompletesOpenSquare(looped, column, row));
    }
    if (opened != wanted && (opened > wanted || !allTried)) {
        return testing::AssertionFailure() << opened << " opened of " << wanted << " wanted";
    }
    Graph graph = GraphOf(looped);
    if (graph.edges - graph.cells + 1 < opened) {
        return testing::AssertionFailure() << "too few loops";
    }
    return IsGeneratedMaze(looped, opened > 0);
}

class Loops : public testing::TestWithParam<int> {};

// The looped maze is the perfect maze of the same seed with walls between corridors opened.
TEST_P(Loops, OpenTheShareAskedOfTheWallsBetweenCorridorsAndNoSquare) {
    int percent = GetParam();
    int opened = 0;
    int wanted = 0;
    for (int generator = 0; generator < GENERATORS; generator++) {
        for (uint64_t seed = 0; seed < 40; seed++) {
            SCOPED_TRACE(std::string(GENERATOR_NAMES[generator]) + " seed " + std::to_string(seed));
            Rows looped = Generate(generator, seed, percent);
            int mazeOpened = 0;
            int mazeWanted = 0;
            ASSERT_TRUE(OpensTheLoopsAsked(Generate(generator, seed), looped, percent, mazeOpened,
                                           mazeWanted))
                << Picture(looped);
            opened += mazeOpened;
            wanted += mazeWanted;
        }
    }
    // Up to a quarter, an opening rarely spoils another.
    if (percent <= 25) {
        EXPECT_GE(opened * 100, wanted * 95) << opened << " opened of " << wanted;
    }
}

INSTANTIATE_TEST_SUITE_P(Percents, Loops, testing::Values(0, 1, 10, 25, 50, 100),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "Percent";
                         });

// Every generator at sides odd and even, the smallest, format 1's and beside it, and a large one:
// the even sides are where the middle room is two cells across, and both where a room is both.
constexpr Size SIZES[] = {{5, 5},   {6, 6},   {5, 6},   {6, 5},    {7, 12},
                          {26, 23}, {27, 24}, {64, 33}, {301, 257}};

class EverySize : public testing::TestWithParam<std::tuple<int, Size>> {
protected:
    int generator = std::get<0>(GetParam());
    Size size = std::get<1>(GetParam());
    // Fewer seeds for the large size: each maze there is 300 of format 1's.
    uint64_t seeds = size.columns * size.rows > 10000 ? 2 : 20;
};

bool SolidColumn(const Rows& rows, int column) {
    for (int row = 0; row < RowCount(rows); row++) {
        if (IsFree(rows, column, row)) {
            return false;
        }
    }
    return true;
}

bool SolidRow(const Rows& rows, int row) {
    return rows[row].find_first_not_of('#') == std::string::npos;
}

TEST_P(EverySize, MakesPerfectMazesOfTheSizeWithEveryEdgeOpen) {
    for (uint64_t seed = 0; seed < seeds; seed++) {
        Maze maze = GenerateMaze(RecipeOf(generator, seed, 0, size));
        ASSERT_EQ(maze.columns, size.columns);
        ASSERT_EQ(maze.rows, size.rows);
        Rows rows = RowsOf(maze);
        ASSERT_TRUE(IsGeneratedMaze(rows, false)) << "seed " << seed << ":\n" << Picture(rows);
        EXPECT_EQ(maze.start, (Place{0, 0}));
        EXPECT_EQ(maze.target, (Place{size.columns - 1, size.rows - 1}));
        for (int edge : {0, size.columns - 1}) {
            ASSERT_FALSE(SolidColumn(rows, edge)) << "column " << edge << ", seed " << seed;
        }
        for (int edge : {0, size.rows - 1}) {
            ASSERT_FALSE(SolidRow(rows, edge)) << "row " << edge << ", seed " << seed;
        }
    }
}

TEST_P(EverySize, OpensLoopsWithoutA2x2Block) {
    int opened = 0;
    for (uint64_t seed = 0; seed < seeds; seed++) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Rows looped = Generate(generator, seed, 10, size);
        int mazeOpened = 0;
        int mazeWanted = 0;
        ASSERT_TRUE(OpensTheLoopsAsked(Generate(generator, seed, 0, size), looped, 10, mazeOpened,
                                       mazeWanted))
            << Picture(looped);
        opened += mazeOpened;
    }
    // Three rooms a side leave at most four walls between corridors, a tenth of which rounds to
    // none.
    if (size.columns > 6 || size.rows > 6) {
        EXPECT_GT(opened, 0);
    }
}

TEST_P(EverySize, GivesTheSameBytesForTheSameSeedAndOthersForOthers) {
    std::set<std::string> seen;
    for (uint64_t seed : {uint64_t{0}, uint64_t{42}, UINT64_MAX}) {
        for (int loops : {0, 10}) {
            std::string bytes = MapBytes(generator, seed, loops, size);
            EXPECT_EQ(bytes, MapBytes(generator, seed, loops, size))
                << "seed " << seed << ", loops " << loops;
            if (loops == 0) {
                seen.insert(bytes);
            }
        }
    }
    // The smallest have too few mazes for three seeds to be sure to differ.
    if (size.columns * size.rows >= 100) {
        EXPECT_EQ(seen.size(), 3u);
    }
}

INSTANTIATE_TEST_SUITE_P(Generators, EverySize,
                         testing::Combine(testing::Range(0, GENERATORS), testing::ValuesIn(SIZES)),
                         [](const testing::TestParamInfo<std::tuple<int, Size>>& info) {
                             Size size = std::get<1>(info.param);
                             return TestName(GENERATOR_NAMES[std::get<0>(info.param)]) + "_" +
                                    std::to_string(size.columns) + "x" + std::to_string(size.rows);
                         });

// A recipe that says no size is for format 1's, as the editor's Ctrl+G asks.
TEST(Generators, MakeFormatOnesSizeByDefault) {
    for (int generator = 0; generator < GENERATORS; generator++) {
        Maze maze = GenerateMaze({.generator = generator, .seed = 3});
        EXPECT_EQ(maze.columns, MAP_COLUMNS);
        EXPECT_EQ(maze.rows, MAP_ROWS);
    }
}

// What the mazes of one generator are like, on average over many seeds.
struct Character {
    double deadEnds = 0;    // % of the free cells with one free neighbour
    double corridor = 0;    // cells joined in a row without a dead end or a junction between
    double path = 0;        // steps from M to X
    double sideways = 0;    // % of the joins between free cells that are side by side
    double topOpen = 0;     // share of mazes whose top row is free from edge to edge
    double rightOpen = 0;   // and whose right column is
    double wallAcross = 0;  // whose wall goes from edge to edge with one gap
};

int Steps(const Rows& rows, std::pair<int, int> from, std::pair<int, int> to) {
    std::vector<std::vector<int>> distance(MAP_COLUMNS, std::vector<int>(MAP_ROWS, -1));
    std::queue<std::pair<int, int>> todo;
    distance[from.first][from.second] = 0;
    todo.push(from);
    while (!todo.empty()) {
        auto [x, y] = todo.front();
        todo.pop();
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            if (IsFree(rows, x + dx, y + dy) && distance[x + dx][y + dy] < 0) {
                distance[x + dx][y + dy] = distance[x][y] + 1;
                todo.push({x + dx, y + dy});
            }
        }
    }
    return distance[to.first][to.second];
}

Character CharacterOf(int generator, int mazes) {
    Character sum;
    for (uint64_t seed = 0; seed < static_cast<uint64_t>(mazes); seed++) {
        Rows rows = Generate(generator, seed);
        int cells = 0;
        int sideways = 0;
        int joins = 0;
        int deadEnds = 0;
        int junctions = 0;
        for (int column = 0; column < MAP_COLUMNS; column++) {
            for (int row = 0; row < MAP_ROWS; row++) {
                if (!IsFree(rows, column, row)) {
                    continue;
                }
                int neighbours = IsFree(rows, column - 1, row) + IsFree(rows, column + 1, row) +
                                 IsFree(rows, column, row - 1) + IsFree(rows, column, row + 1);
                cells++;
                deadEnds += neighbours == 1;
                junctions += neighbours >= 3;
                sideways += IsFree(rows, column + 1, row);
                joins += IsFree(rows, column + 1, row) + IsFree(rows, column, row + 1);
            }
        }
        sum.deadEnds += 100.0 * deadEnds / cells;
        // A tree of n dead ends and junctions has n - 1 corridors between them.
        sum.corridor += static_cast<double>(joins) / (deadEnds + junctions - 1);
        sum.path += Steps(rows, {0, 0}, {(MAP_COLUMNS - 1), (MAP_ROWS - 1)});
        sum.sideways += 100.0 * sideways / joins;
        auto freeCells = [&](int column, int row, int dx, int dy) {
            int count = 0;
            for (; column < MAP_COLUMNS && row < MAP_ROWS; column += dx, row += dy) {
                count += IsFree(rows, column, row);
            }
            return count;
        };
        sum.topOpen += freeCells(0, 0, 1, 0) == MAP_COLUMNS;
        sum.rightOpen += freeCells((MAP_COLUMNS - 1), 0, 0, 1) == MAP_ROWS;
        bool across = false;
        for (int row = 0; row < MAP_ROWS; row++) {
            across = across || freeCells(0, row, 1, 0) == 1;
        }
        for (int column = 0; column < MAP_COLUMNS; column++) {
            across = across || freeCells(column, 0, 0, 1) == 1;
        }
        sum.wallAcross += across;
    }
    for (double* figure : {&sum.deadEnds, &sum.corridor, &sum.path, &sum.sideways, &sum.topOpen,
                           &sum.rightOpen, &sum.wallAcross}) {
        *figure /= mazes;
    }
    return sum;
}

struct Range {
    double low;
    double high;
};

struct Expected {
    const char* name;
    Range deadEnds;
    Range corridor;
    Range path;
    Range sideways;
    Range topOpen;
    Range rightOpen;
    Range wallAcross;
};

void PrintTo(const Expected& expected, std::ostream* out) {
    *out << expected.name;
}

constexpr Range RARE = {0, 0.1};
constexpr Range ALWAYS = {1, 1};
constexpr Range EVEN = {49, 55};  // as many joins side by side as one above the other

// Measured over 1000 seeds, then widened: the backtracker and hunt-and-kill have few dead ends
// and long corridors, the backtracker's way from corner to corner the longer; Prim's many short
// dead ends, Kruskal's a few less; Wilson's and Aldous-Broder's uniform trees alike (only their
// bytes tell them apart); Eller's more ways down than across; the growing tree between the
// backtracker and Prim; the binary tree's open top row and right column and its staircase of a
// shortest way; the sidewinder's open top row; recursive division's wall from edge to edge.
const Expected CHARACTERS[] = {
    {"backtracker", {5, 9}, {7, 9.5}, {95, 125}, EVEN, RARE, RARE, RARE},
    {"prim", {16.5, 19.5}, {2.8, 3.4}, {45, 58}, EVEN, RARE, RARE, RARE},
    {"kruskal", {14.5, 16.5}, {3.3, 3.8}, {56, 72}, EVEN, RARE, RARE, RARE},
    {"wilson", {13.5, 16.5}, {3.4, 3.9}, {58, 74}, EVEN, RARE, RARE, RARE},
    {"aldous-broder", {13.5, 16.5}, {3.4, 3.9}, {58, 74}, EVEN, RARE, RARE, RARE},
    {"eller", {13.5, 16.5}, {3.3, 3.9}, {56, 72}, {41, 46.5}, RARE, RARE, RARE},
    {"hunt-and-kill", {5, 9}, {7, 9.5}, {78, 94}, EVEN, RARE, RARE, RARE},
    {"growing-tree", {11, 14}, {4.1, 4.7}, {58, 72}, EVEN, RARE, RARE, RARE},
    {"binary-tree", {12.5, 15}, {3.5, 4.05}, {47, 47}, EVEN, ALWAYS, ALWAYS, RARE},
    {"sidewinder", {12.5, 15.5}, {3.5, 4.05}, {50, 60}, EVEN, ALWAYS, RARE, RARE},
    {"division", {13, 15.5}, {3.5, 4.05}, {64, 78}, EVEN, RARE, {0, 0.2}, ALWAYS},
};

class Characters : public testing::TestWithParam<Expected> {};

testing::AssertionResult Within(const char* what, double value, Range range) {
    if (value >= range.low && value <= range.high) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << what << " " << value << ", not within " << range.low << " to " << range.high;
}

TEST_P(Characters, MatchTheAlgorithm) {
    const Expected& expected = GetParam();
    int generator = FindGenerator(expected.name);
    ASSERT_GE(generator, 0);
    Character found = CharacterOf(generator, 300);
    EXPECT_TRUE(Within("dead ends %", found.deadEnds, expected.deadEnds));
    EXPECT_TRUE(Within("corridor length", found.corridor, expected.corridor));
    EXPECT_TRUE(Within("M to X steps", found.path, expected.path));
    EXPECT_TRUE(Within("sideways joins %", found.sideways, expected.sideways));
    EXPECT_TRUE(Within("open top row", found.topOpen, expected.topOpen));
    EXPECT_TRUE(Within("open right column", found.rightOpen, expected.rightOpen));
    EXPECT_TRUE(Within("wall from edge to edge", found.wallAcross, expected.wallAcross));
}

INSTANTIATE_TEST_SUITE_P(Generators, Characters, testing::ValuesIn(CHARACTERS),
                         [](const testing::TestParamInfo<Expected>& info) {
                             return TestName(info.param.name);
                         });

// Every generator is in the table above.
TEST(Characters, AreKnownForEveryGenerator) {
    ASSERT_EQ(std::size(CHARACTERS), size_t{GENERATORS});
    for (int i = 0; i < GENERATORS; i++) {
        EXPECT_EQ(CHARACTERS[i].name, GENERATOR_NAMES[i]);
    }
}

}  // namespace
