// The title's live path status: what the solver says of the shipped mazes and of markers
// missing or repeated, and after every key of a long random run, what a search of the tests' own
// finds in the grid.
#include <fstream>
#include <random>
#include <set>

#include "console/keys.h"
#include "editor_fixture.h"

namespace {

using namespace editormodel;

// A map file as the picture's rows; bytes past a short line or file are walls.
Rows RowsOfFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    Rows rows(MAP_ROWS, std::string(MAP_COLUMNS, WALL));
    std::string line;
    for (int y = 0; y < MAP_ROWS && std::getline(file, line); y++) {
        for (int x = 0; x < MAP_COLUMNS && x < static_cast<int>(line.size()); x++) {
            char c = line[x];
            rows[y][x] = c == ' ' || c == 'M' || c == 'X' ? c : WALL;
        }
    }
    return rows;
}

struct StatusCase {
    const char* name;
    Rows rows;
    const char* status;
};

// A corridor along row 5 with markers at the given columns.
Rows Corridor(const std::string& row5) {
    Rows rows(MAP_ROWS, std::string(MAP_COLUMNS, WALL));
    rows[5] = row5 + std::string(MAP_COLUMNS - row5.size(), WALL);
    return rows;
}

const StatusCase STATUSES[] = {
    {"Stdmap", RowsOfFile(MAPS_DIR "/stdmap.txt"), "path 82"},
    {"Spiral", RowsOfFile(MAPS_DIR "/spiral.txt"), "path 322"},
    {"NoPath", RowsOfFile(MAPS_DIR "/nopath.txt"), "no path"},
    {"Adjacent", Corridor("MX"), "path 1"},
    {"NoStart", Corridor("   X"), "no start"},
    {"NoTarget", Corridor("M   "), "no target"},
    {"Neither", Corridor("    "), "no start, no target"},
    // The last start read is used: the one nearer the target.
    {"ThreeStarts", Corridor("M M  M   X"), "path 4, 3 starts"},
    // The last target read is used, and the flood does not pass the first.
    {"TwoTargets", Corridor("M  X  X"), "no path, 2 targets"},
    {"SeveralOfBoth", Corridor("X M  M X"), "path 2, 2 starts, 2 targets"},
};

void PrintTo(const StatusCase& c, std::ostream* out) {
    *out << c.name;
}

class PathStatusTest : public testing::TestWithParam<StatusCase> {};

TEST_P(PathStatusTest, SaysWhatTheSolverFinds) {
    Editor editor;
    SetGrid(editor, GetParam().rows);
    EXPECT_EQ(PathStatus(editor.maze), GetParam().status);
    // The tests' own search agrees.
    EXPECT_EQ(PathStatusOf(GetParam().rows), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Mazes, PathStatusTest, testing::ValuesIn(STATUSES),
                         [](const auto& info) { return std::string(info.param.name); });

// Edits, moves, undo and redo at random over a maze of few walls and few markers; after each key
// the title shows what the tests' own search finds.
TEST_F(EditorTest, TitleAfterEveryKeyMatchesAnIndependentSearch) {
    constexpr KeyCodes KEYS[] = {
        {' ', 0},
        {' ', 0},
        {' ', 0},
        {'M', 0},
        {'X', 0},
        {'.', 0},
        {KEY_CTRL_X, 0},
        {KEY_CTRL_Y, 0},
        {KEY_EXTENDED, SCAN_ALT_X},
        {KEY_EXTENDED, SCAN_ALT_Y},
        {KEY_EXTENDED, SCAN_INSERT},
        {'u', 0},
        {KEY_CTRL_R, 0},
    };
    ASSERT_TRUE(SetFileName(editor, "maze.mzw"));
    std::mt19937 random(12);
    SeenMaze model;
    for (std::string& row : model.rows) {
        for (char& c : row) {
            int n = random() % 100;
            c = n < 25 ? WALL : n < 27 ? 'M' : n < 29 ? 'X' : ' ';
        }
    }
    SetGrid(editor, model.rows);
    std::set<std::string> seen;
    for (int step = 0; step < 3000; step++) {
        model.column = random() % MAP_COLUMNS;
        model.row = random() % MAP_ROWS;
        editor.cursorColumn = model.column;
        editor.cursorRow = model.row;
        KeyCodes key = KEYS[random() % std::size(KEYS)];
        if (random() % 300 == 0) {
            key = {KEY_CTRL_N, 0};  // now and then, so that markers go missing too
        }
        ASSERT_TRUE(Press(key));
        ApplyKey(model, key.code, key.scan);
        std::string status = PathStatusOf(model.rows);
        seen.insert(status.substr(0, status.find_first_of(" ,", 3)));
        std::string want = " Mazeworth Editor 1.0  maze.mzw" +
                           std::string(editor.dirty ? "*" : "") + "  " + status + "  ";
        ASSERT_EQ(RowText(1).substr(0, want.size()), want) << "step " << step;
    }
    // The run met every kind of status.
    EXPECT_EQ(seen, (std::set<std::string>{"path", "no path", "no start", "no target"}));
}

// A maze bigger than one slice shows "checking…" until its search, made by a thread while keys
// are taken, has come; an edit meanwhile starts it again on the edited maze, and an answer for
// the maze before the edit is never shown.
TEST_F(EditorTest, StatusOfABigMazeComesLaterAndIsTheEditedMazes) {
    editor.maze = MakeMaze(600, 400, Cell::FREE);
    MoveStart(editor.maze, {0, 0});
    MoveTarget(editor.maze, {599, 0});
    ASSERT_TRUE(Press(KEY_EXTENDED, SCAN_RIGHT));
    EXPECT_NE(RowText(1).find("  checking\u2026  "), std::string::npos) << RowText(1);
    EXPECT_TRUE(StatusPending(editor));
    // Walls on the top row, between the start and the target: the way round is two steps longer.
    for (int column = 1; column <= 50; column++) {
        ASSERT_TRUE(Press(' '));
        ASSERT_TRUE(Press(KEY_EXTENDED, SCAN_RIGHT));
        ASSERT_NE(RowText(1).find("  checking\u2026  "), std::string::npos) << RowText(1);
    }
    // Only a net against a search that never ends.
    ASSERT_TRUE(AwaitStatus(editor, std::chrono::minutes(5)));
    EXPECT_FALSE(StatusPending(editor));
    DrawEditor(editor);
    EXPECT_EQ(PathStatus(editor.maze), "path 601");
    EXPECT_NE(RowText(1).find("  path 601  "), std::string::npos) << RowText(1);
}

}  // namespace
