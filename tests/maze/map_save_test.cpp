#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "file_size_limit.h"
#include "maze/map_file.h"
#include "scratch_dir.h"

namespace fs = std::filesystem;

namespace {

// What reached the disk, and when a name was given to a file: the file (its device and inode)
// and, for a sync, its size then. Kept only while a test asks for it.
struct DiskEvent {
    std::string call;
    dev_t device;
    ino_t inode;
    off_t size;
};
bool recording = false;
std::vector<DiskEvent> diskEvents;

void RecordFile(const char* call, int fd) {
    struct stat status {};
    if (recording && fstat(fd, &status) == 0) {
        diskEvents.push_back({call, status.st_dev, status.st_ino, status.st_size});
    }
}

template <typename Call>
Call Real(const char* name) {
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// The save's calls land here first, in this executable, and go on to the C library's.
extern "C" int fsync(int fd) {
    RecordFile("sync", fd);
    return Real<int (*)(int)>("fsync")(fd);
}

extern "C" int fdatasync(int fd) {
    RecordFile("sync", fd);
    return Real<int (*)(int)>("fdatasync")(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    struct stat status {};
    if (recording && stat(from, &status) == 0) {
        diskEvents.push_back({"rename", status.st_dev, status.st_ino, status.st_size});
    }
    return Real<int (*)(const char*, const char*)>("rename")(from, to);
}

namespace {

class SaveMap : public InScratchDir<> {
protected:
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    static mode_t Mode(const std::string& path) {
        struct stat status {};
        stat(path.c_str(), &status);
        return status.st_mode & 07777;
    }
    // Nothing but the named files: no temporary file is ever left behind.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    // Walls and free cells in a checkerboard, as a map file holds them.
    static std::string Checkerboard() {
        Maze maze = MakeMaze(MAP_COLUMNS, MAP_ROWS, Cell::FREE);
        for (size_t index = 0; index < maze.cells.size(); index++) {
            Place place = PlaceAt(maze, index);
            maze.cells[index] = (place.column + place.row) % 2 ? Cell::FREE : Cell::WALL;
        }
        return FormatMap(maze);
    }
    const std::string MAP = Checkerboard();
};

TEST_F(SaveMap, CreatesANewFileWithTheUsualPermissions) {
    std::string error;
    ASSERT_TRUE(SaveMapFile(Path("new.mzw"), MAP, error)) << error;
    EXPECT_EQ(Read("new.mzw"), MAP);
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(Mode(Path("new.mzw")), 0666 & ~mask);
    EXPECT_EQ(Names(), std::set<std::string>{"new.mzw"});
}

TEST_F(SaveMap, OverwritesAReadOnlyFileAndMakesItWritableByItsOwner) {
    Write("ro.txt", "old");
    chmod(Path("ro.txt").c_str(), 0444);
    std::string error;
    ASSERT_TRUE(SaveMapFile(Path("ro.txt"), MAP, error)) << error;
    EXPECT_EQ(Read("ro.txt"), MAP);
    EXPECT_EQ(Mode(Path("ro.txt")), 0644u);
}

TEST_F(SaveMap, KeepsOtherPermissionBits) {
    Write("group.txt", "old");
    chmod(Path("group.txt").c_str(), 0660);
    std::string error;
    ASSERT_TRUE(SaveMapFile(Path("group.txt"), MAP, error)) << error;
    EXPECT_EQ(Mode(Path("group.txt")), 0660u);
}

TEST_F(SaveMap, WritesThroughASymbolicLink) {
    fs::create_directory(dir / "real");
    Write("real/maze.txt", "old");
    fs::create_symlink("real/maze.txt", dir / "link.txt");
    std::string error;
    ASSERT_TRUE(SaveMapFile(Path("link.txt"), MAP, error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(Read("real/maze.txt"), MAP);
}

TEST_F(SaveMap, FailsWithAReasonAndChangesNothing) {
    fs::create_directory(dir / "adir");
    struct Case {
        std::string path;
        std::string error;
    };
    for (const Case& c : {Case{Path("missing/maze.txt"), "No such file or directory"},
                          Case{Path("adir"), "Is a directory"}}) {
        std::string error;
        EXPECT_FALSE(SaveMapFile(c.path, MAP, error)) << c.path;
        EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(Names(), std::set<std::string>{"adir"});
}

TEST_F(SaveMap, AWriteThatFailsHalfwayLeavesTheOldFileWhole) {
    Write("maze.txt", "the old maze");
    // The file size limit makes the write fail partway, as a full disk would.
    std::string error;
    bool saved = UnderFileSizeLimit(100, [&] { return SaveMapFile(Path("maze.txt"), MAP, error); });
    EXPECT_FALSE(saved);
    EXPECT_EQ(error, "File too large");
    EXPECT_EQ(Read("maze.txt"), "the old maze");
    EXPECT_EQ(Names(), std::set<std::string>{"maze.txt"});
}

// A power cut after the save must find the new maze whole under the name, never an empty file:
// the file that takes the name reached the disk whole before it took it.
TEST_F(SaveMap, TheNewMazeReachesTheDiskBeforeItTakesTheName) {
    for (bool exists : {false, true}) {
        SCOPED_TRACE(exists ? "over an old file" : "a new file");
        if (exists) {
            Write("maze.txt", "the old maze");
        }
        diskEvents.clear();
        recording = true;
        std::string error;
        bool saved = SaveMapFile(Path("maze.txt"), MAP, error);
        recording = false;
        ASSERT_TRUE(saved) << error;
        struct stat placed {};
        ASSERT_EQ(stat(Path("maze.txt").c_str(), &placed), 0);
        auto named = std::find_if(diskEvents.begin(), diskEvents.end(),
                                  [](const DiskEvent& event) { return event.call == "rename"; });
        ASSERT_NE(named, diskEvents.end());
        EXPECT_EQ(named->inode, placed.st_ino);
        bool synced = std::any_of(diskEvents.begin(), named, [&](const DiskEvent& event) {
            return event.call == "sync" && event.device == named->device &&
                   event.inode == named->inode && event.size == static_cast<off_t>(MAP.size());
        });
        EXPECT_TRUE(synced);
    }
}

// A rename would give one name the new maze and leave the others on the old one: every name of
// the file, a read-only one, gets the new maze, in the same file made writable by its owner.
TEST_F(SaveMap, EveryNameOfAFileWithHardLinksGetsTheNewMaze) {
    Write("maze.txt", "the old maze");
    fs::create_hard_link(dir / "maze.txt", dir / "other.txt");
    chmod(Path("maze.txt").c_str(), 0444);
    struct stat before {};
    ASSERT_EQ(stat(Path("maze.txt").c_str(), &before), 0);
    std::string error;
    ASSERT_TRUE(SaveMapFile(Path("maze.txt"), MAP, error)) << error;
    EXPECT_EQ(Read("maze.txt"), MAP);
    EXPECT_EQ(Read("other.txt"), MAP);
    struct stat after {};
    ASSERT_EQ(stat(Path("other.txt").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(Mode(Path("maze.txt")), 0644u);
    EXPECT_EQ(Names(), (std::set<std::string>{"maze.txt", "other.txt"}));
}

// The copy made first finds the lack of room, so the file itself is never touched.
TEST_F(SaveMap, AFileWithHardLinksStaysWholeWhenTheWriteFails) {
    Write("maze.txt", "the old maze");
    fs::create_hard_link(dir / "maze.txt", dir / "other.txt");
    std::string error;
    bool saved = UnderFileSizeLimit(100, [&] { return SaveMapFile(Path("maze.txt"), MAP, error); });
    EXPECT_FALSE(saved);
    EXPECT_EQ(error, "File too large");
    EXPECT_EQ(Read("other.txt"), "the old maze");
    EXPECT_EQ(Names(), (std::set<std::string>{"maze.txt", "other.txt"}));
}

}  // namespace
