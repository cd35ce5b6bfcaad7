// The flood and the path as a person watches them: mazerun on an 80x25 pseudo-terminal, read
// back cell by cell while the numbers appear and after the final drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "solver_run.h"

using namespace solverrun;

namespace {

// A plus around the start at (2, 1), one more cell left of it and the target right of it:
//   ## ##
//     M X
//   ## ##
constexpr char PLUS_MAP[] = "## ##\n  M X\n## ##\n";

struct Place {
    int column;
    int row;
    const char* digit;
};

// In the order the flood numbers them: the start, its neighbours left, right, up, down, then
// the cell beyond the left one.
constexpr Place PLUS_ORDER[] = {{2, 1, "1"}, {1, 1, "2"}, {3, 1, "2"},
                                {2, 0, "2"}, {2, 2, "2"}, {0, 1, "3"}};

// Screen column of the units digit of a one-digit distance in grid cell (column, row).
int DigitColumn(int column) {
    return ScreenColumn(column) + 1;
}

void ExpectMarker(const PtyRun& run, int column, int row, const std::string& text) {
    EXPECT_EQ(CellText(run, column, row), text) << column << "," << row;
    // White on black; the blanks beside the letter show their background only.
    for (int i = 0; i < 3; i++) {
        ScreenCell cell = CellAt(run, ScreenColumn(column) + i, ScreenRow(row));
        if (cell.text != " ") {
            EXPECT_EQ(cell.fg, WHITE) << column << "," << row;
        }
        EXPECT_EQ(cell.bg, BLACK) << column << "," << row;
    }
}

void ExpectTitle(const PtyRun& run, const std::string& text) {
    std::string title = " Mazeworth Scanner v2  " + text;
    EXPECT_EQ(RowText(run, 1), title + std::string(80 - title.size(), ' '));
    for (int column = 1; column <= 80; column++) {
        ASSERT_EQ(CellAt(run, column, 1).bg, LIGHT_GREY) << column;
    }
}

using SearchScreen = SolverRun;

TEST_F(SearchScreen, NumbersAppearOneAtATimeInQueueOrderAndStay) {
    Write("maze.txt", PLUS_MAP);
    PtyHandle run = Start({"-d", "250", "-m", "maze.txt"});
    ASSERT_TRUE(run);
    // Which sample first showed each number; the pause between cells is far longer than a
    // sample, so each number gets a sample of its own.
    std::vector<int> seenAt(std::size(PLUS_ORDER), -1);
    for (int sample = 0; seenAt.back() < 0 && sample < TIMEOUT_MS / 10; sample++) {
        Pump(*run, 10);
        for (size_t i = 0; i < std::size(PLUS_ORDER); i++) {
            const Place& p = PLUS_ORDER[i];
            if (seenAt[i] < 0 &&
                CellAt(*run, DigitColumn(p.column), ScreenRow(p.row)).text == p.digit) {
                seenAt[i] = sample;
            }
        }
    }
    for (size_t i = 1; i < seenAt.size(); i++) {
        EXPECT_LT(seenAt[i - 1], seenAt[i]) << "place " << i;
    }

    // The last number is up and the pause after it still runs: the whole flood is on screen,
    // light grey on black, and the title still names the map, and the delay.
    ExpectTitle(*run, "maze.txt" + std::string(36, ' ') + "delay 250 ms ");
    for (const Place& p : PLUS_ORDER) {
        EXPECT_EQ(CellText(*run, p.column, p.row), std::string(" ") + p.digit + " ");
        ScreenCell digit = CellAt(*run, DigitColumn(p.column), ScreenRow(p.row));
        EXPECT_EQ(digit.fg, LIGHT_GREY);
        EXPECT_EQ(digit.bg, BLACK);
    }
    ExpectMarker(*run, 4, 1, " X ");  // never numbered
    EXPECT_EQ(CellText(*run, 1, 0), Shades(3));

    ASSERT_TRUE(WaitForRowText(*run, 1, "reached", TIMEOUT_MS)) << ScreenText(*run);
    WaitForQuiet(*run, 200, TIMEOUT_MS);
    ExpectTitle(*run, "shortest path 2 steps, 6 cells reached");
    ExpectMarker(*run, 2, 1, " o ");
    ExpectMarker(*run, 3, 1, " o ");
    ExpectMarker(*run, 4, 1, " X ");
    for (const Place& p : {PLUS_ORDER[1], PLUS_ORDER[3], PLUS_ORDER[4], PLUS_ORDER[5]}) {
        ExpectMarker(*run, p.column, p.row, "   ");  // the final drawing shows no numbers
    }
}

struct FinalCase {
    const char* name;
    const char* map;
    std::vector<std::pair<int, int>> path;  // (column, row) of each " o "
    int targetColumn;
    int targetRow;
    const char* title;
};

class FinalScreen : public SearchScreen, public testing::WithParamInterface<FinalCase> {};

void PrintTo(const FinalCase& c, std::ostream* out) {
    *out << c.name;
}

TEST_P(FinalScreen, ShowsThePathAndTheResult) {
    const FinalCase& c = GetParam();
    Write("maze.txt", c.map);
    PtyHandle run = Start({"-d", "0", "-m", "maze.txt"});
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForRowText(*run, 1, "reached", TIMEOUT_MS)) << ScreenText(*run);
    WaitForQuiet(*run, 200, TIMEOUT_MS);
    ExpectTitle(*run, c.title);
    ExpectMarker(*run, c.targetColumn, c.targetRow, " X ");
    int paths = 0;
    for (int row = 0; row < 23; row++) {
        std::string text = RowText(*run, ScreenRow(row));
        paths += static_cast<int>(std::count(text.begin(), text.end(), 'o'));
    }
    EXPECT_EQ(paths, static_cast<int>(c.path.size())) << ScreenText(*run);
    for (auto [column, row] : c.path) {
        ExpectMarker(*run, column, row, " o ");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FinalScreen,
    testing::Values(FinalCase{"Corridor",
                              "M   X\n",
                              {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
                              4,
                              0,
                              "shortest path 4 steps, 4 cells reached"},
                    FinalCase{"NoPath", "M #X\n", {}, 3, 0, "no path, 2 cells reached"},
                    FinalCase{"BoxedInStartBesideTheTarget",
                              "#X#\n#M#\n",
                              {{1, 1}},
                              1,
                              0,
                              "shortest path 1 step, 1 cell reached"},
                    // Two equal ways round the wall; the walk back takes the upper one.
                    FinalCase{"EqualPathsUpBeforeDown",
                              "   \nM#X\n   \n",
                              {{0, 1}, {0, 0}, {1, 0}, {2, 0}},
                              2,
                              1,
                              "shortest path 4 steps, 7 cells reached"}),
    [](const testing::TestParamInfo<FinalCase>& info) { return info.param.name; });

}  // namespace
