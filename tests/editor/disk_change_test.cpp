// F2 over a file that another program changed since the editor last read or wrote it: what
// counts as a change, and that only F2 pressed again right after the warning overwrites it.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "console/keys.h"
#include "editor_fixture.h"
#include "scratch_dir.h"

namespace fs = std::filesystem;

namespace {

class DiskChangeTest : public InScratchDir<EditorTest> {
protected:
    std::string PathOf(const char* name) const { return (dir / name).string(); }
    void PressKey(int scan) { Press(KEY_EXTENDED, scan); }
    // The editor on maze.mzw, loaded, with edits of its own.
    void OpenMaze() {
        Write("maze.mzw", "M X\n");
        ASSERT_TRUE(SetFileName(editor, PathOf("maze.mzw")));
        std::string message;
        ASSERT_EQ(LoadMaze(editor, message), LoadOutcome::READ);
        FillPattern(8);
        editor.dirty = 1;
    }
    bool Saved() const { return Read("maze.mzw").size() == 23u * 27u; }
    std::string Asked() const {
        return PathOf("maze.mzw") + " exists: y to overwrite, any other key to cancel";
    }
    std::string Warning() const {
        return PathOf("maze.mzw") + " changed on disk: F2 again to overwrite";
    }
};

struct Change {
    const char* name;
    void (*make)(const fs::path& file);
    bool warns;
};

void Unchanged(const fs::path&) {}
void Rewritten(const fs::path& file) {
    std::ofstream(file) << "M   X\n";
}
// The same size, only the modification time moves on.
void Touched(const fs::path& file) {
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
}
// A new file of the same size and time renamed over the old, as other editors save.
void Replaced(const fs::path& file) {
    fs::path other = file.string() + ".other";
    std::ofstream(other) << "X M\n";
    fs::last_write_time(other, fs::last_write_time(file));
    fs::rename(other, file);
}
void Deleted(const fs::path& file) {
    fs::remove(file);
}

class DiskChange : public DiskChangeTest, public testing::WithParamInterface<Change> {};

TEST_P(DiskChange, WarnsOnlyWhenAFileThereDiffers) {
    const Change& change = GetParam();
    OpenMaze();
    change.make(dir / "maze.mzw");
    std::string before = Read("maze.mzw");
    std::string message = SaveMaze(editor);
    if (!change.warns) {
        EXPECT_EQ(message, "");
        EXPECT_TRUE(Saved());
        EXPECT_FALSE(editor.dirty);
        return;
    }
    EXPECT_EQ(message, Warning());
    EXPECT_EQ(Read("maze.mzw"), before);
    EXPECT_TRUE(editor.dirty);
}

const Change CHANGES[] = {
    {"Unchanged", Unchanged, false}, {"Rewritten", Rewritten, true}, {"Touched", Touched, true},
    {"Replaced", Replaced, true},    {"Deleted", Deleted, false},
};

INSTANTIATE_TEST_SUITE_P(OnDisk, DiskChange, testing::ValuesIn(CHANGES),
                         [](const auto& info) { return std::string(info.param.name); });

// A file made under the name after the editor found none there is one it never read: the save
// asks first.
TEST_F(DiskChangeTest, AFileMadeSinceTheNameWasTakenIsAskedAbout) {
    ASSERT_TRUE(SetFileName(editor, PathOf("maze.mzw")));
    std::string message;
    ASSERT_EQ(LoadMaze(editor, message), LoadOutcome::NO_FILE);
    Write("maze.mzw", "M X\n");
    EXPECT_EQ(SaveMaze(editor), Asked());
    EXPECT_EQ(editor.asking, Question::OVERWRITE);
    EXPECT_EQ(Read("maze.mzw"), "M X\n");
}

// Only F2 as the very next key overwrites; any other key, F5 included, drops the warning.
TEST_F(DiskChangeTest, OnlyASecondF2InARowOverwrites) {
    OpenMaze();
    Rewritten(dir / "maze.mzw");
    PressKey(SCAN_F2);
    EXPECT_FALSE(Saved());
    PressKey(SCAN_RIGHT);
    PressKey(SCAN_F2);
    EXPECT_FALSE(Saved());
    PressKey(SCAN_F5);
    EXPECT_FALSE(Saved());
    PressKey(SCAN_F2);
    EXPECT_TRUE(Saved());
    EXPECT_FALSE(editor.dirty);

    // Its own save is no change: the next F2 saves at once.
    FillPattern(9);
    PressKey(SCAN_F2);
    EXPECT_EQ(Read("maze.mzw"), MapTextOf(before));
    EXPECT_FALSE(editor.overwriteWarned);
}

// A name taken anew holds a file the editor never read: the save asks, and only y replaces it.
TEST_F(DiskChangeTest, ANameTakenAnewAsksBeforeItReplacesWhateverHasIt) {
    OpenMaze();
    Write("other.mzw", "other");
    ASSERT_TRUE(SetFileName(editor, PathOf("other.mzw")));
    editor.message = SaveMaze(editor);
    EXPECT_EQ(editor.message,
              PathOf("other.mzw") + " exists: y to overwrite, any other key to cancel");
    EXPECT_EQ(Read("other.mzw"), "other");
    Press('y');
    EXPECT_EQ(Read("other.mzw").size(), 23u * 27u);
    EXPECT_FALSE(editor.dirty);
}

}  // namespace
