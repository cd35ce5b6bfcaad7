// Reading the map file into the grid, saving the grid, the file name, and the recovery file.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/keys.h"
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

// A map read and saved again: a 26x23 maze in format 1, byte for byte as it was read, any other
// size in format 2. Row 25 says which format was written when the file was in another.
struct SaveCase {
    const char* name;
    std::string read;
    std::string saved;
    std::string said;  // after "saved NAME"
};

// A benchmark map holds no markers; "G" "S" are free, "@" "O" "T" "W" walls.
const SaveCase SAVES[] = {
    {"Format1", editormodel::MapText(editormodel::VariedMaze()),
     editormodel::MapText(editormodel::VariedMaze()), ""},
    {"Format2", editormodel::TextMap(editormodel::VariedRows(40, 30)),
     editormodel::TextMap(editormodel::VariedRows(40, 30)), ""},
    {"Benchmark", "type octile\nheight 3\nwidth 5\nmap\n.@G..\nTS.W.\n@@O..\n",
     "maze 2 5 3\n.#...\n#..#.\n###..\n", " in format 2 (was the benchmark format)"},
    {"Format2At26x23", editormodel::TextMap(editormodel::VariedMaze().rows),
     editormodel::MapText(editormodel::VariedMaze()), " in format 1 (was format 2)"},
};

void PrintTo(const SaveCase& c, std::ostream* out) {
    *out << c.name;
}

class SaveFormat : public FileTest, public testing::WithParamInterface<SaveCase> {};

TEST_P(SaveFormat, KeepsAllTheMazeHoldsAndSaysASwitchOfFormat) {
    Write("m.map", GetParam().read);
    ASSERT_TRUE(SetFileName(editor, PathOf("m.map")));
    std::string message;
    ASSERT_EQ(LoadMaze(editor, message), LoadOutcome::READ) << message;
    SaveMazeAndSay(editor);
    EXPECT_EQ(editor.message, "saved " + PathOf("m.map") + GetParam().said);
    EXPECT_EQ(Read("m.map"), GetParam().saved);
    // The file is in the format written now: the next save says nothing of formats.
    SaveMazeAndSay(editor);
    EXPECT_EQ(editor.message, "saved " + PathOf("m.map"));
}

INSTANTIATE_TEST_SUITE_P(Maps, SaveFormat, testing::ValuesIn(SAVES),
                         [](const auto& info) { return std::string(info.param.name); });

// A maze made another size than its file's is saved in format 2, and row 25 says so.
TEST_F(FileTest, ResizedMazeSavesInFormatTwoAndSaysSo) {
    Write("m.mzw", editormodel::MapText(editormodel::VariedMaze()));
    ASSERT_TRUE(SetFileName(editor, PathOf("m.mzw")));
    std::string message;
    ASSERT_EQ(LoadMaze(editor, message), LoadOutcome::READ);
    ResizeMaze(editor, 30, 23);
    SaveMazeAndSay(editor);
    EXPECT_EQ(editor.message, "saved " + PathOf("m.mzw") + " in format 2 (was format 1)");
    editormodel::Rows rows = editormodel::VariedMaze().rows;
    for (std::string& row : rows) {
        row += std::string(4, editormodel::WALL);
    }
    EXPECT_EQ(Read("m.mzw"), editormodel::TextMap(rows));
}

// The recovery file of a maze of any size is its map text, however many pieces it is written in.
TEST_F(FileTest, RecoveryFileOfABigMazeIsItsMapText) {
    const editormodel::Rows rows = editormodel::VariedRows(700, 300);
    Write("big.map", editormodel::TextMap(rows));
    ASSERT_TRUE(SetFileName(editor, PathOf("big.map")));
    std::string message;
    ASSERT_EQ(LoadMaze(editor, message), LoadOutcome::READ);
    At(editor.maze, {699, 0}) = Cell::START;
    ASSERT_TRUE(WriteRecovery(editor));
    editormodel::Rows edited = rows;
    edited[0][699] = 'M';
    EXPECT_EQ(Read("big.map.save"), editormodel::TextMap(edited));
}

// Alt+C copies a map of up to 100 KB of text; a larger one is refused, and row 25 says why.
TEST_F(FileTest, CopyRefusesAMapTooLargeForAClipboard) {
    struct Case {
        int side;
        std::string said;
    };
    // "maze 2 315 315\n" and 315 lines of 316 bytes: 99555 bytes; of 317, 100823.
    const Case cases[] = {
        {315, "copied, walls as #"},
        {317, "maze too large to copy: 101 KB of text, at most 100 KB"},
    };
    for (const Case& c : cases) {
        editor.maze = MakeMaze(c.side, c.side, Cell::WALL);
        ASSERT_TRUE(Press(KEY_EXTENDED, SCAN_ALT_C));
        EXPECT_EQ(RowText(25), "    " + c.said + std::string(76 - c.said.size(), ' '));
        ASSERT_TRUE(Press(KEY_EXTENDED, SCAN_RIGHT));
    }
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
