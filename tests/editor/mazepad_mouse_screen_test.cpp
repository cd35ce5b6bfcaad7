// The mouse and the generated mazes of the real mazepad on an 80x25 pseudo-terminal: mouse
// reports typed as a terminal sends them, the screen read back cell by cell.
#include <string>
#include <vector>

#include "maze_checks.h"
#include "mazepad_run.h"

using namespace mazepadrun;

namespace {

constexpr char F2[] = "\x1bOQ";
constexpr char CTRL_G[] = "\x07";
constexpr char ALT_G[] = "\x1bg";

std::string Picture(const mazechecks::Rows& rows) {
    std::string text;
    for (const std::string& row : rows) {
        text += row + "\n";
    }
    return text;
}

// The maze as its map file holds it.
mazechecks::Rows RowsOfMap(const std::string& text) {
    mazechecks::Rows rows;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        std::string row = text.substr(at, end - at);
        for (char& c : row) {
            c = c == '\xB0' ? '#' : c;
        }
        rows.push_back(row);
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return rows;
}

struct GenerateKey {
    const char* name;
    const char* key;
    bool loops;
};

void PrintTo(const GenerateKey& key, std::ostream* out) {
    *out << key.name;
}

class Generated : public MazepadRun, public testing::WithParamInterface<GenerateKey> {
protected:
    // The key pressed, the screen waited for, and the grid saved: the maze it made.
    mazechecks::Rows GenerateAndSave(PtyRun& run) {
        std::string before = ScreenText(run);
        SendKeys(run, GetParam().key);
        for (int waited = 0; waited < TIMEOUT_MS && ScreenText(run) == before; waited += 10) {
            Pump(run, 10);
        }
        WaitForQuiet(run, 100, TIMEOUT_MS);
        SendKeys(run, F2);
        EXPECT_TRUE(WaitForQuiet(run, 200, TIMEOUT_MS));
        return RowsOfMap(Read("maze.mzw"));
    }
};

// Each press makes a new maze of its kind, which the screen shows; the marker stays.
TEST_P(Generated, MazesHaveTheirPropertiesAndDiffer) {
    PtyHandle run = StartOnMap();
    ASSERT_TRUE(run);
    ASSERT_TRUE(ShowsMaze(*run, VariedMaze()));
    SendKeys(*run, "\x1b[B\x1b[C");
    mazechecks::Rows first = GenerateAndSave(*run);
    EXPECT_TRUE(mazechecks::IsGeneratedMaze(first, GetParam().loops)) << Picture(first);
    Maze shown;
    shown.rows = first;
    shown.column = 1;
    shown.row = 1;
    EXPECT_TRUE(ShowsMaze(*run, shown));

    mazechecks::Rows second = GenerateAndSave(*run);
    EXPECT_TRUE(mazechecks::IsGeneratedMaze(second, GetParam().loops)) << Picture(second);
    EXPECT_NE(first, second);
}

INSTANTIATE_TEST_SUITE_P(Keys, Generated,
                         testing::Values(GenerateKey{"CtrlG", CTRL_G, false},
                                         GenerateKey{"AltG", ALT_G, true}),
                         [](const testing::TestParamInfo<GenerateKey>& info) {
                             return info.param.name;
                         });

}  // namespace
