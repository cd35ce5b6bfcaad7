// Reading the map file into the grid, saving the grid, the file name, and the recovery file.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor_fixture.h"
#include "scratch_dir.h"

namespace {

class FileTest : public InScratchDir<EditorTest> {
protected:
    std::string PathOf(const char* name) { return (dir / name).string(); }
};

// As the solver reads the file: cells it does not reach are walls, whatever the grid held.
TEST_F(FileTest, LoadMakesCellsTheFileDoesNotReachWalls) {
    FillPattern(1);
    // Row 0: four cells. Row 1: empty line. Row 2: a wall in any other byte, then a tab.
    Write("short.txt", "M X \r\n\n\x01\tx\n");
    ASSERT_TRUE(SetFileName(editor, PathOf("short.txt")));
    std::string message;
    EXPECT_EQ(LoadMaze(editor, message), LoadOutcome::READ);
    EXPECT_EQ(message, "");
    const Cell row0[] = {Cell::START, Cell::FREE, Cell::TARGET, Cell::FREE};
    const Cell row2[] = {Cell::WALL, Cell::WALL, Cell::WALL};
    for (int y = 0; y < MAP_ROWS; y++) {
        for (int x = 0; x < MAP_COLUMNS; x++) {
            Cell expected = y == 0 && x < 4 ? row0[x] : y == 2 && x < 3 ? row2[x] : Cell::WALL;
            ASSERT_EQ(GridCell(editor, x, y), expected) << "cell (" << x << ", " << y << ")";
        }
    }
    EXPECT_FALSE(editor.dirty);
}

TEST_F(FileTest, LoadOfWhatCannotBeReadChangesNothingAndSaysWhy) {
    ASSERT_EQ(mkfifo(PathOf("fifo").c_str(), 0600), 0);
    Write("locked.mzw", "M X");
    ASSERT_EQ(chmod(PathOf("locked.mzw").c_str(), 0), 0);
    struct Case {
        std::string path;
        LoadOutcome outcome;
        std::string message;
    };
    const Case cases[] = {
        {PathOf("missing.mzw"), LoadOutcome::NO_FILE, "new file: " + PathOf("missing.mzw")},
        {dir.string(), LoadOutcome::FAILED, "cannot read " + dir.string() + ": Is a directory"},
        {PathOf("fifo"), LoadOutcome::FAILED,
         "cannot read " + PathOf("fifo") + ": a pipe, not a plain file"},
        // Opens, as a plain file, but fails at the first read.
        {"/proc/self/mem", LoadOutcome::FAILED, "cannot read /proc/self/mem: Input/output error"},
        {PathOf("locked.mzw"), LoadOutcome::FAILED,
         "cannot read " + PathOf("locked.mzw") + ": Permission denied"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path);
        if (test.path == PathOf("locked.mzw") && geteuid() == 0) {
            continue;  // root reads it all the same
        }
        FillPattern(2);
        ASSERT_TRUE(SetFileName(editor, test.path));
        std::string message;
        EXPECT_EQ(LoadMaze(editor, message), test.outcome);
        EXPECT_EQ(message, test.message);
        EXPECT_EQ(editor.maze.cells, before);
        // Nothing was read there, so a save asks before it replaces what is there.
        EXPECT_FALSE(editor.onDisk.exists);
    }
}

TEST_F(FileTest, SaveWritesTwentyThreeLinesOfTwentySixCellBytes) {
    FillPattern(5);
    editor.dirty = 1;
    ASSERT_TRUE(SetFileName(editor, PathOf("saved.mzw")));
    EXPECT_EQ(SaveMaze(editor), "");
    std::string text = Read("saved.mzw");
    EXPECT_EQ(text.size(), 23u * 27u);
    EXPECT_EQ(text, MapTextOf(before));
    EXPECT_FALSE(editor.dirty);

    // Loaded back over a different grid, every cell is as it was saved.
    std::vector<Cell> saved = before;
    FillPattern(6);
    std::string message;
    EXPECT_EQ(LoadMaze(editor, message), LoadOutcome::READ);
    EXPECT_EQ(editor.maze.cells, saved);
}

TEST_F(FileTest, RecoveryFileHoldsTheGridAsAMap) {
    FillPattern(4);
    ASSERT_TRUE(SetFileName(editor, PathOf("maze.mzw")));
    Write("maze.mzw", "untouched");
    ASSERT_TRUE(WriteRecovery(editor));

    EXPECT_EQ(Read("maze.mzw.save"), MapTextOf(before));

    // Read back by the editor itself it is the same grid.
    Editor reloaded;
    ClearMaze(reloaded);
    ASSERT_TRUE(SetFileName(reloaded, PathOf("maze.mzw.save")));
    std::string message;
    EXPECT_EQ(LoadMaze(reloaded, message), LoadOutcome::READ);
    EXPECT_EQ(reloaded.maze.cells, before);

    std::ifstream map(PathOf("maze.mzw"));
    std::string kept;
    map >> kept;
    EXPECT_EQ(kept, "untouched");
}

// The longest path the system takes is kept whole, and a longer one refused rather than cut.
// The recovery file beside the longest would have a longer name still, so the next place, the
// state directory's, stands first.
TEST(EditorFileName, LongestNameIsKeptAndLongerRefused) {
    Editor editor;
    std::string longer(4000, 'n');
    ASSERT_TRUE(SetFileName(editor, longer));
    EXPECT_EQ(std::string(editor.recoveryPlaces[0].path), longer + ".save");
    std::string longest(FILE_NAME_MAX, 'n');
    ASSERT_EQ(longest.size(), 4095u);
    ASSERT_TRUE(SetFileName(editor, longest));
    EXPECT_EQ(editor.fileName, longest);
    EXPECT_STREQ(editor.recoveryPlaces[0].path, "");
    EXPECT_NE(std::string(editor.recoveryPlaces[1].path).find("/mazeworth/nnnn"), std::string::npos)
        << editor.recoveryPlaces[1].path;
    EXPECT_FALSE(SetFileName(editor, longest + "n"));
    EXPECT_EQ(editor.fileName, longest);
}

TEST(EditorFileName, DefaultsToNewMzw) {
    Editor editor;
    EXPECT_EQ(editor.fileName, "new.mzw");
    EXPECT_STREQ(editor.recoveryPlaces[0].path, "new.mzw.save");
}

}  // namespace
