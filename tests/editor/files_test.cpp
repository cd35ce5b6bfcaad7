// Reading the map file into the grid, the file name, and the recovery file.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor_fixture.h"

namespace {

class FileTest : public EditorTest {
protected:
    void SetUp() override {
        directory =
            std::filesystem::temp_directory_path() / ("mazepad-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(directory);
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    std::string PathOf(const char* name) { return (directory / name).string(); }
    void WriteFile(const char* name, const std::string& bytes) {
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
    }

    std::filesystem::path directory;
};

TEST_F(FileTest, LoadKeepsCellsTheFileDoesNotReach) {
    FillPattern(1);
    // Row 0: four cells. Row 1: empty line. Row 2: a wall in any other byte, then a tab.
    WriteFile("short.txt", "M X \r\n\n\x01\tx\n");
    ASSERT_TRUE(SetFileName(editor, PathOf("short.txt")));
    LoadMaze(editor);
    const int32_t row0[] = {START_CODE, EMPTY_CODE, TARGET_CODE, EMPTY_CODE};
    const int32_t row2[] = {WALL_CODE, WALL_CODE, WALL_CODE};
    for (int y = 0; y < ROWS; y++) {
        for (int x = 0; x < COLUMNS; x++) {
            int32_t expected = y == 0 && x < 4 ? row0[x] : y == 2 && x < 3 ? row2[x] : before[x][y];
            ASSERT_EQ(editor.grid[x][y], expected) << "cell (" << x << ", " << y << ")";
        }
    }
    EXPECT_FALSE(editor.dirty);
}

TEST_F(FileTest, LoadOfWhatCannotBeReadChangesNothing) {
    ASSERT_EQ(mkfifo(PathOf("fifo").c_str(), 0600), 0);
    for (const char* name : {"missing.mzw", "", "fifo"}) {
        SCOPED_TRACE(name);
        FillPattern(2);
        ASSERT_TRUE(SetFileName(editor, *name ? PathOf(name) : directory.string()));
        LoadMaze(editor);
        EXPECT_EQ(memcmp(editor.grid, before, sizeof before), 0);
    }
}

TEST_F(FileTest, RecoveryFileHoldsTheGridAsAMap) {
    FillPattern(4);
    ASSERT_TRUE(SetFileName(editor, PathOf("maze.mzw")));
    WriteFile("maze.mzw", "untouched");
    ASSERT_TRUE(WriteRecovery(editor));

    std::ifstream saved(PathOf("maze.mzw.save"), std::ios::binary);
    std::stringstream bytes;
    bytes << saved.rdbuf();
    std::string text = bytes.str();
    ASSERT_EQ(text.size(), size_t{ROWS * (COLUMNS + 1)});
    for (int y = 0; y < ROWS; y++) {
        for (int x = 0; x < COLUMNS; x++) {
            ASSERT_EQ(text[y * (COLUMNS + 1) + x], char(before[x][y] & 0xFF));
        }
        ASSERT_EQ(text[y * (COLUMNS + 1) + COLUMNS], '\n');
    }

    // Read back by the editor itself it is the same grid.
    Editor reloaded;
    FillWalls(reloaded);
    ASSERT_TRUE(SetFileName(reloaded, PathOf("maze.mzw.save")));
    LoadMaze(reloaded);
    EXPECT_EQ(memcmp(reloaded.grid, before, sizeof before), 0);

    std::ifstream map(PathOf("maze.mzw"));
    std::string kept;
    map >> kept;
    EXPECT_EQ(kept, "untouched");
}

TEST_F(FileTest, RecoveryIntoAMissingDirectoryFails) {
    ASSERT_TRUE(SetFileName(editor, PathOf("no/such/dir/maze.mzw")));
    FillWalls(editor);
    EXPECT_FALSE(WriteRecovery(editor));
}

TEST(EditorFileName, LongestNameIsKeptAndLongerRefused) {
    Editor editor;
    std::string longest(FILE_NAME_MAX, 'n');
    ASSERT_TRUE(SetFileName(editor, longest));
    EXPECT_EQ(editor.fileName, longest);
    EXPECT_EQ(std::string(editor.recoveryPath), longest + ".save");
    EXPECT_FALSE(SetFileName(editor, longest + "n"));
    EXPECT_EQ(editor.fileName, longest);
}

TEST(EditorFileName, DefaultsToNewMzw) {
    Editor editor;
    EXPECT_EQ(editor.fileName, "new.mzw");
    EXPECT_STREQ(editor.recoveryPath, "new.mzw.save");
}

}  // namespace
