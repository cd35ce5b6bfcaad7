// The keys of mazes, searches and figures as the key loop hands them over: F7 and the generator
// Ctrl+G and Alt+G then use, F8 and the search, "i" and the figures, and row 25 read back from the
// console's own copy of the screen.
#include <cstring>
#include <string>

#include "console/keys.h"
#include "editor_fixture.h"
#include "maze/generate.h"

namespace {

using MazeKeysTest = EditorTest;

// The message as row 25 shows it: from column 5, the rest blank.
std::string Saying(const std::string& message) {
    return "    " + message + std::string(76 - message.size(), ' ');
}

// F7 goes round every generator in the order of GENERATOR_NAMES and back to the first; the
// grid stays as it was.
TEST_F(MazeKeysTest, F7GoesRoundTheGenerators) {
    FillPattern(5);
    for (int press = 1; press <= GENERATORS; press++) {
        Press(KEY_EXTENDED, SCAN_F7);
        std::string name(GENERATOR_NAMES[press % GENERATORS]);
        ASSERT_EQ(RowText(25), Saying("generator " + name)) << "press " << press;
    }
    EXPECT_EQ(GENERATOR_NAMES[0], "backtracker");
    EXPECT_TRUE(GridUnchanged());
    EXPECT_EQ(editor.history.steps.size(), 0u);
    EXPECT_FALSE(editor.dirty);
    Press(KEY_EXTENDED, SCAN_RIGHT);
    EXPECT_EQ(RowText(25), std::string(80, ' '));
}

struct Recipe {
    const char* key;
    int code;
    int scan;
    int loopPercent;
};

constexpr Recipe RECIPES[] = {
    {"CtrlG", KEY_CTRL_G, 0, 0},
    {"AltG", KEY_EXTENDED, SCAN_ALT_G, 10},
};

// After F7 has chosen a generator, Ctrl+G and Alt+G say its name and the seed they drew, and
// the grid is the maze that generator makes of that seed.
TEST_F(MazeKeysTest, NewMazeSaysTheGeneratorAndSeedThatMakeItAgain) {
    for (int generator = 0; generator < GENERATORS; generator++) {
        for (const Recipe& recipe : RECIPES) {
            Press(recipe.code, recipe.scan);
            std::string name(GENERATOR_NAMES[generator]);
            std::string row = RowText(25);
            std::string head = "    " + name + ", seed ";
            ASSERT_EQ(row.substr(0, head.size()), head) << recipe.key << ": " << row;
            std::string digits = row.substr(head.size(), row.find(' ', head.size()) - head.size());
            ASSERT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << row;
            Maze want = GenerateMaze({generator, std::stoull(digits), recipe.loopPercent});
            EXPECT_EQ(editor.maze.cells, want.cells) << name << " " << recipe.key;
        }
        Press(KEY_EXTENDED, SCAN_F7);
    }
}

// F8 goes round the searches in the order mazerun -a lists them, and back to the first.
TEST_F(MazeKeysTest, F8GoesRoundTheSearches) {
    const char* order[] = {"dfs", "astar", "greedy", "bidir", "wall", "bfs", "dfs"};
    for (const char* name : order) {
        Press(KEY_EXTENDED, SCAN_F8);
        ASSERT_EQ(RowText(25), Saying(std::string("search ") + name));
    }
    Press(' ');
    EXPECT_EQ(RowText(25), std::string(80, ' '));
}

struct FiguresCase {
    const char* name;
    editormodel::Rows rows;
    const char* figures;  // counted by hand
};

// Every cell free, the start and the target at opposite corners.
editormodel::Rows OpenField() {
    editormodel::Rows rows(MAP_ROWS, std::string(MAP_COLUMNS, ' '));
    rows[0][0] = 'M';
    rows[(MAP_ROWS - 1)][(MAP_COLUMNS - 1)] = 'X';
    return rows;
}

// A corridor of 19 cells from a start to a target, walls all round.
editormodel::Rows Corridor() {
    editormodel::Rows rows(MAP_ROWS, std::string(MAP_COLUMNS, '#'));
    rows[5].replace(2, 19, "M                 X");
    return rows;
}

// A ring of eight cells round a wall, the start on it, and a free cell alone: no target.
editormodel::Rows RingAndCell() {
    editormodel::Rows rows(MAP_ROWS, std::string(MAP_COLUMNS, '#'));
    rows[1].replace(1, 3, "M  ");
    rows[2].replace(1, 3, " # ");
    rows[3].replace(1, 3, "   ");
    rows[10][10] = ' ';
    return rows;
}

// The corridor's dead ends are its two ends, 2 of 19 cells, and every cell is on its path. The
// open field has 598 free cells, 594 of them junctions (all but the corners), 25 * 23 + 26 * 22
// = 1147 edges and so 1147 - 598 + 1 = 550 loops, and a path of 25 + 22 steps, 48 cells.
const FiguresCase FIGURES_CASES[] = {
    {"Corridor", Corridor(),
     "free 19, dead ends 2 (11%), junctions 0, loops 0, parts 1, path 18 (100%)"},
    {"RingAndCell", RingAndCell(),
     "free 9, dead ends 0 (0%), junctions 0, loops 1, parts 2, no path"},
    {"OpenField", OpenField(),
     "free 598, dead ends 0 (0%), junctions 594, loops 550, parts 1, path 47 (8%)"},
};

void PrintTo(const FiguresCase& c, std::ostream* out) {
    *out << c.name;
}

class Figures : public MazeKeysTest, public testing::WithParamInterface<FiguresCase> {};

// "i" says the grid's figures on row 25, whole, and the next key takes them away; the grid and
// the cursor stay.
TEST_P(Figures, ShowOnRow25UntilTheNextKey) {
    SetGrid(editor, GetParam().rows);
    editor.cursorColumn = 3;
    Press('i');
    EXPECT_EQ(RowText(25), Saying(GetParam().figures));
    EXPECT_EQ(RowsOf(editor.maze), GetParam().rows);
    EXPECT_EQ(editor.cursorColumn, 3);
    EXPECT_FALSE(editor.dirty);
    Press(KEY_EXTENDED, SCAN_DOWN);
    EXPECT_EQ(RowText(25), std::string(80, ' '));
}

INSTANTIATE_TEST_SUITE_P(Grids, Figures, testing::ValuesIn(FIGURES_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
