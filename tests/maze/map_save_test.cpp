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

#include "as_nobody.h"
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

// A file whose mode lets nobody write it is read-only even to root: replaced only when the user
// has said so, and then it stays read-only.
TEST_F(SaveMap, ReplacesAReadOnlyFileOnlyWhenAskedAndKeepsItReadOnly) {
    Write("ro.txt", "old");
    chmod(Path("ro.txt").c_str(), 0444);
    EXPECT_TRUE(IsReadOnlyFile(Path("ro.txt")));
    std::string error;
    EXPECT_FALSE(SaveMapFile(Path("ro.txt"), MAP, error));
    EXPECT_EQ(error, "the file is read-only");
    EXPECT_EQ(Read("ro.txt"), "old");
    ASSERT_TRUE(SaveMapFile(Path("ro.txt"), MAP, error, true)) << error;
    EXPECT_EQ(Read("ro.txt"), MAP);
    EXPECT_EQ(Mode(Path("ro.txt")), 0444u);
    EXPECT_TRUE(IsReadOnlyFile(Path("ro.txt")));
    EXPECT_EQ(Names(), std::set<std::string>{"ro.txt"});
}

// A file anyone may write is no read-only file, to root or its owner.
TEST_F(SaveMap, AFileSomeoneMayWriteIsNotReadOnly) {
    for (mode_t mode : {0644, 0600, 0464}) {
        Write("maze.txt", "old");
        chmod(Path("maze.txt").c_str(), mode);
        EXPECT_EQ(IsReadOnlyFile(Path("maze.txt")), geteuid() != 0 && !(mode & S_IWUSR)) << mode;
    }
    EXPECT_FALSE(IsReadOnlyFile(Path("missing.txt")));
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
// the file, a read-only one the user said to replace, gets the new maze, in the same file, still
// read-only.
TEST_F(SaveMap, EveryNameOfAFileWithHardLinksGetsTheNewMaze) {
    Write("maze.txt", "the old maze");
    fs::create_hard_link(dir / "maze.txt", dir / "other.txt");
    chmod(Path("maze.txt").c_str(), 0444);
    struct stat before {};
    ASSERT_EQ(stat(Path("maze.txt").c_str(), &before), 0);
    std::string error;
    ASSERT_TRUE(SaveMapFile(Path("maze.txt"), MAP, error, true)) << error;
    EXPECT_EQ(Read("maze.txt"), MAP);
    EXPECT_EQ(Read("other.txt"), MAP);
    struct stat after {};
    ASSERT_EQ(stat(Path("other.txt").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(Mode(Path("maze.txt")), 0444u);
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

// Root keeps the owner and the group of a file it saves, whoever they are.
TEST_F(SaveMap, RootKeepsTheOwnerAndTheGroup) {
    asnobody::User nobody;
    SKIP_UNLESS_NOBODY(nobody);
    Write("maze.txt", "old");
    ASSERT_EQ(chown(Path("maze.txt").c_str(), nobody.uid, nobody.gid), 0);
    chmod(Path("maze.txt").c_str(), 0640);
    std::string error;
    ASSERT_TRUE(SaveMapFile(Path("maze.txt"), MAP, error)) << error;
    struct stat after {};
    ASSERT_EQ(stat(Path("maze.txt").c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, nobody.uid);
    EXPECT_EQ(after.st_gid, nobody.gid);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(Read("maze.txt"), MAP);
}

// What a user (nobody) finds when saving over a file: the folder, the file and its mode, owner
// and group as they were made, as root or as the user.
struct UserSave {
    const char* name;
    bool othersFile;      // root's file, of nobody's group, rather than nobody's own
    mode_t mode;          // the file's
    bool folderWritable;  // the user may make new files beside it
    bool asked;           // the user said to replace a read-only file
    rlim_t sizeLimit;     // RLIM_INFINITY, or the file-size limit the save meets
    const char* error;    // empty when the save works
    bool sameFile;        // the same inode holds the new maze: written in place
};

void PrintTo(const UserSave& c, std::ostream* out) {
    *out << c.name;
}

class SaveAsAUser : public SaveMap, public testing::WithParamInterface<UserSave> {};

// The file keeps its mode, owner and group whichever way it is written; a save that fails leaves
// the old maze whole, and no save leaves anything else in the folder.
TEST_P(SaveAsAUser, KeepsTheFileAsItWas) {
    const UserSave& c = GetParam();
    asnobody::User nobody;
    SKIP_UNLESS_NOBODY(nobody);
    asnobody::GiveToNobody(dir, nobody);
    const std::string path = Path("maze.txt");
    Write("maze.txt", "the old maze");
    uid_t owner = c.othersFile ? 0 : nobody.uid;
    ASSERT_EQ(chown(path.c_str(), owner, nobody.gid), 0);
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    if (!c.folderWritable) {
        ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    }
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    asnobody::AsNobody(nobody, [&] {
        std::string error;
        auto save = [&] { return SaveMapFile(path, MAP, error, c.asked); };
        bool saved = c.sizeLimit == RLIM_INFINITY ? save() : UnderFileSizeLimit(c.sizeLimit, save);
        EXPECT_EQ(saved, std::string(c.error).empty());
        EXPECT_EQ(error, c.error);
    });
    chmod(dir.c_str(), 0755);
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(Read("maze.txt"), std::string(c.error).empty() ? MAP : "the old maze");
    EXPECT_EQ(after.st_mode & 07777, c.mode);
    EXPECT_EQ(after.st_uid, owner);
    EXPECT_EQ(after.st_gid, nobody.gid);
    if (c.sameFile) {
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
    EXPECT_EQ(Names(), std::set<std::string>{"maze.txt"});
}

const UserSave USER_SAVES[] = {
    {"OwnFile", false, 0644, true, false, RLIM_INFINITY, "", false},
    {"OwnReadOnlyUnasked", false, 0444, true, false, RLIM_INFINITY, "the file is read-only", true},
    {"OwnReadOnlyAsked", false, 0444, true, true, RLIM_INFINITY, "", false},
    {"OwnWritableByGroupOnly", false, 0464, true, false, RLIM_INFINITY, "the file is read-only",
     true},
    {"OthersReadOnly", true, 0444, true, true, RLIM_INFINITY, "Permission denied", true},
    {"OthersNotWritableToTheUser", true, 0644, true, true, RLIM_INFINITY, "Permission denied",
     true},
    {"OthersWritableByTheGroup", true, 0664, true, false, RLIM_INFINITY, "", true},
    {"InAFolderThatTakesNoNewFile", false, 0644, false, false, RLIM_INFINITY, "", true},
    {"ReadOnlyAskedInAFolderThatTakesNoNewFile", false, 0444, false, true, RLIM_INFINITY, "", true},
    {"InAFolderThatTakesNoNewFileOverTheSizeLimit", false, 0644, false, false, 100,
     "File too large", true},
};

INSTANTIATE_TEST_SUITE_P(Files, SaveAsAUser, testing::ValuesIn(USER_SAVES),
                         [](const auto& info) { return std::string(info.param.name); });

// A group the user is not in: a new file would be of the user's group, so the file is written in
// place and keeps its own.
TEST_F(SaveMap, AUserKeepsAGroupTheyAreNotIn) {
    asnobody::User nobody;
    SKIP_UNLESS_NOBODY(nobody);
    asnobody::GiveToNobody(dir, nobody);
    const std::string path = Path("maze.txt");
    Write("maze.txt", "the old maze");
    ASSERT_EQ(chown(path.c_str(), nobody.uid, 0), 0);
    chmod(path.c_str(), 0644);
    asnobody::AsNobody(nobody, [&] {
        std::string error;
        EXPECT_TRUE(SaveMapFile(path, MAP, error)) << error;
    });
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_gid, 0u);
    EXPECT_EQ(Read("maze.txt"), MAP);
}

// In a folder that takes no new file there is nowhere to make one: the reason is the system's.
TEST_F(SaveMap, ANewFileInAFolderThatTakesNoneSaysWhy) {
    asnobody::User nobody;
    SKIP_UNLESS_NOBODY(nobody);
    asnobody::GiveToNobody(dir, nobody);
    ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    asnobody::AsNobody(nobody, [&] {
        std::string error;
        EXPECT_FALSE(SaveMapFile(Path("new.txt"), MAP, error));
        EXPECT_EQ(error, "Permission denied");
    });
    chmod(dir.c_str(), 0755);
    EXPECT_EQ(Names(), std::set<std::string>{});
}

}  // namespace
