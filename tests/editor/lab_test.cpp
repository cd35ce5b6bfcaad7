// The maze lab's keys as the key loop hands them over: F7 and the generator Ctrl+G and Alt+G
// then use, F8 and the search, and row 25 read back from the console's own copy of the screen.
#include <cstring>
#include <string>

#include "console/keys.h"
#include "editor_fixture.h"
#include "maze/generate.h"

namespace {

using LabTest = EditorTest;

// The message as row 25 shows it: from column 5, the rest blank.
std::string Saying(const std::string& message) {
    return "    " + message + std::string(76 - message.size(), ' ');
}

// F7 goes round every generator in the order of GENERATOR_NAMES and back to the first; the
// grid stays as it was.
TEST_F(LabTest, F7GoesRoundTheGenerators) {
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
TEST_F(LabTest, NewMazeSaysTheGeneratorAndSeedThatMakeItAgain) {
    for (int generator = 0; generator < GENERATORS; generator++) {
        for (const Recipe& recipe : RECIPES) {
            Press(recipe.code, recipe.scan);
            std::string name(GENERATOR_NAMES[generator]);
            std::string row = RowText(25);
            std::string head = "    " + name + ", seed ";
            ASSERT_EQ(row.substr(0, head.size()), head) << recipe.key << ": " << row;
            std::string digits = row.substr(head.size(), row.find(' ', head.size()) - head.size());
            ASSERT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << row;
            Grid<CellKind> want;
            GenerateMaze(want, {generator, std::stoull(digits), recipe.loopPercent});
            EXPECT_EQ(memcmp(want, editor.grid, sizeof want), 0) << name << " " << recipe.key;
        }
        Press(KEY_EXTENDED, SCAN_F7);
    }
}

// F8 goes round the searches in the order mazerun -a lists them, and back to the first.
TEST_F(LabTest, F8GoesRoundTheSearches) {
    const char* order[] = {"dfs", "astar", "greedy", "bidir", "wall", "bfs", "dfs"};
    for (const char* name : order) {
        Press(KEY_EXTENDED, SCAN_F8);
        ASSERT_EQ(RowText(25), Saying(std::string("search ") + name));
    }
    Press(' ');
    EXPECT_EQ(RowText(25), std::string(80, ' '));
}

}  // namespace
