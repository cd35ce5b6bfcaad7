// Where the recovery file goes when the editor ends with edits unsaved, what it refuses to write
// through, and what row 25 says at start-up about one left behind.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "editor_fixture.h"
#include "file_size_limit.h"
#include "scratch_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* PLACE_VARIABLES[] = {"HOME", "XDG_STATE_HOME", "TMPDIR"};

// In the scratch directory, with the variables that choose the places saved and given back.
class RecoveryTest : public InScratchDir<EditorTest> {
protected:
    void SetUp() override {
        InScratchDir::SetUp();
        home = fs::current_path();
        fs::current_path(dir);
        for (const char* name : PLACE_VARIABLES) {
            const char* value = getenv(name);
            if (value) {
                saved[name] = value;
            }
        }
    }
    void TearDown() override {
        for (const char* name : PLACE_VARIABLES) {
            if (saved.count(name)) {
                setenv(name, saved[name].c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
        fs::current_path(home);
        InScratchDir::TearDown();
    }
    // Each variable set to the path below the scratch directory, or unset for nullptr.
    void Places(const char* homeDir, const char* stateDir, const char* temporaryDir) {
        const char* values[] = {homeDir, stateDir, temporaryDir};
        for (int i = 0; i < 3; i++) {
            if (!values[i]) {
                unsetenv(PLACE_VARIABLES[i]);
            } else {
                std::string value = values[i][0] == '/' || values[i][0] == '\0'
                                        ? values[i]
                                        : (dir / values[i]).string();
                setenv(PLACE_VARIABLES[i], value.c_str(), 1);
            }
        }
    }
    // Regular files below the scratch directory, by their paths relative to it.
    std::set<std::string> Files() const {
        std::set<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (entry.is_regular_file(ignored)) {
                files.insert(fs::relative(entry.path(), dir).string());
            }
        }
        return files;
    }
    std::string MapOfBefore() const { return MapTextOf(before); }
    static std::string Uid() { return std::to_string(geteuid()); }

    fs::path home;
    std::map<std::string, std::string> saved;
    mutable std::error_code ignored;
};

struct PlaceCase {
    const char* name;
    const char* map;
    void (*prepare)(const fs::path& dir);
    const char* home;  // the variables, below the scratch directory; nullptr for unset
    const char* state;
    const char* temporary;
    // The file written, below the scratch directory, "*" standing for the map's hash; and "{uid}"
    // for the user id. Empty when nowhere takes it.
    const char* written;
};

void PrintTo(const PlaceCase& c, std::ostream* out) {
    *out << c.name;
}

void Nothing(const fs::path&) {}
void StateIsAFile(const fs::path& dir) {
    std::ofstream(dir / "file") << "not a directory";
}
void SharedFolderOpenToOthers(const fs::path& dir) {
    fs::create_directories(dir / "tmp" / ("mazeworth-" + std::to_string(geteuid())));
    chmod((dir / "tmp" / ("mazeworth-" + std::to_string(geteuid()))).c_str(), 0777);
}
void SharedFolderALink(const fs::path& dir) {
    fs::create_directories(dir / "tmp");
    fs::create_directories(dir / "elsewhere");
    fs::create_directory_symlink(dir / "elsewhere",
                                 dir / "tmp" / ("mazeworth-" + std::to_string(geteuid())));
}

class RecoveryPlaces : public RecoveryTest, public testing::WithParamInterface<PlaceCase> {};

TEST_P(RecoveryPlaces, WriteTheGridToTheFirstPlaceThatTakesIt) {
    const PlaceCase& c = GetParam();
    c.prepare(dir);
    Places(c.home, c.state, c.temporary);
    ASSERT_TRUE(SetFileName(editor, c.map));
    FillPattern(3);
    std::set<std::string> files = Files();

    bool written = WriteRecovery(editor);
    std::set<std::string> added;
    for (const std::string& file : Files()) {
        if (!files.count(file)) {
            added.insert(file);
        }
    }
    std::string want = c.written;
    if (want.empty()) {
        EXPECT_FALSE(written);
        EXPECT_EQ(added, std::set<std::string>{});
        return;
    }
    EXPECT_TRUE(written);
    ASSERT_EQ(added.size(), 1u) << "files written: " << testing::PrintToString(added);
    std::string file = *added.begin();
    size_t uid = want.find("{uid}");
    if (uid != std::string::npos) {
        want.replace(uid, 5, Uid());
    }
    size_t star = want.find('*');
    if (star == std::string::npos) {
        EXPECT_EQ(file, want);
    } else {
        std::string suffix = want.substr(star + 1);
        ASSERT_EQ(file.size(), want.size() - 1 + 8) << file;
        EXPECT_EQ(file.substr(0, star), want.substr(0, star)) << file;
        EXPECT_EQ(file.substr(star + 8), suffix) << file;
        EXPECT_EQ(file.substr(star, 8).find_first_not_of("0123456789abcdef"), std::string::npos)
            << file;
        // A folder of the program's own, made for the user alone.
        struct stat folder {};
        ASSERT_EQ(stat((dir / file).parent_path().c_str(), &folder), 0);
        EXPECT_EQ(folder.st_mode & 0777, 0700u);
    }
    EXPECT_EQ(Read(file), MapOfBefore());
}

const PlaceCase PLACE_CASES[] = {
    {"BesideTheMap", "maze.mzw", Nothing, "home", "state", "tmp", "maze.mzw.save"},
    {"StateDirectoryWhenBesideFails", "gone/maze.mzw", Nothing, "home", "state", "tmp",
     "state/mazeworth/maze.mzw-*.save"},
    {"LocalStateUnderHome", "gone/maze.mzw", Nothing, "home", nullptr, "tmp",
     "home/.local/state/mazeworth/maze.mzw-*.save"},
    {"RelativeStateDirectoryIgnored", "gone/maze.mzw", Nothing, "home", "", "tmp",
     "home/.local/state/mazeworth/maze.mzw-*.save"},
    {"TemporaryWhenNoStateDirectory", "gone/maze.mzw", Nothing, nullptr, nullptr, "tmp",
     "tmp/mazeworth-{uid}/maze.mzw-*.save"},
    {"TemporaryWhenTheStateDirectoryIsAFile", "gone/maze.mzw", StateIsAFile, nullptr, "file", "tmp",
     "tmp/mazeworth-{uid}/maze.mzw-*.save"},
    {"NotInAFolderOthersCanWrite", "gone/maze.mzw", SharedFolderOpenToOthers, nullptr, nullptr,
     "tmp", ""},
    {"NotThroughAFolderThatIsALink", "gone/maze.mzw", SharedFolderALink, nullptr, nullptr, "tmp",
     ""},
    {"Nowhere", "gone/maze.mzw", StateIsAFile, nullptr, "file", "file", ""},
};

INSTANTIATE_TEST_SUITE_P(Places, RecoveryPlaces, testing::ValuesIn(PLACE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Links planted where the file and its half-written copy go are replaced, never written through.
TEST_F(RecoveryTest, PlantedLinksAreNotFollowed) {
    Places("home", "state", "tmp");
    Write("victim", "precious");
    fs::create_symlink("victim", dir / "maze.mzw.save");
    fs::create_symlink("victim", dir / "maze.mzw.save.new");
    ASSERT_TRUE(SetFileName(editor, "maze.mzw"));
    FillPattern(4);
    EXPECT_TRUE(WriteRecovery(editor));
    EXPECT_EQ(Read("victim"), "precious");
    EXPECT_FALSE(fs::is_symlink(dir / "maze.mzw.save"));
    EXPECT_EQ(Read("maze.mzw.save"), MapOfBefore());
    EXPECT_EQ(Files(), (std::set<std::string>{"maze.mzw.save", "victim"}));
}

// A write cut short, here by the file-size limit, leaves no part-written file anywhere, and an
// older recovery file as it was.
TEST_F(RecoveryTest, AWriteCutShortLeavesTheOlderFileWhole) {
    Places("home", "state", "tmp");
    Write("maze.mzw.save", "older edits");
    ASSERT_TRUE(SetFileName(editor, "maze.mzw"));
    FillPattern(5);
    EXPECT_FALSE(UnderFileSizeLimit(100, [this] { return WriteRecovery(editor); }));
    EXPECT_EQ(Read("maze.mzw.save"), "older edits");
    EXPECT_EQ(Files(), std::set<std::string>{"maze.mzw.save"});
}

// A hang-up that comes while the recovery file is written, as one does right after the end of
// input that had it written, once the editor's handlers are gone: it must wait until the file is
// whole, not end the editor with the edits in a half-written file nothing looks for. Here the
// file-size limit cuts the write short and its signal brings the hang-up at that very moment.
volatile std::sig_atomic_t hangUpsSeen = 0;
volatile std::sig_atomic_t hangUpMidWrite = 0;

TEST_F(RecoveryTest, AHangUpWhileItIsWrittenWaitsUntilItIsDone) {
    Places("home", "state", "tmp");
    ASSERT_TRUE(SetFileName(editor, "maze.mzw"));
    FillPattern(6);
    hangUpsSeen = 0;
    hangUpMidWrite = 0;
    struct sigaction hangUp = {};
    hangUp.sa_handler = [](int) {
        hangUpsSeen = hangUpsSeen + 1;
        // The first place's half-written file, before the others are tried.
        if (access("maze.mzw.save.new", F_OK) == 0) {
            hangUpMidWrite = 1;
        }
    };
    struct sigaction oldHangUp;
    sigaction(SIGHUP, &hangUp, &oldHangUp);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    signal(SIGXFSZ, [](int) { raise(SIGHUP); });
    WriteRecovery(editor);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, SIG_DFL);
    sigaction(SIGHUP, &oldHangUp, nullptr);
    EXPECT_GE(hangUpsSeen, 1);
    EXPECT_FALSE(hangUpMidWrite);
}

// The name in a shared place is the same for every name of one map, and differs between maps of
// the same name in different directories.
TEST_F(RecoveryTest, SharedPlaceNamesAreUniquePerMap) {
    Places("home", "state", "tmp");
    fs::create_directories(dir / "a");
    fs::create_directories(dir / "b");
    fs::create_directory_symlink(dir / "a", dir / "link");
    auto stateName = [](const std::string& map) {
        RecoveryPlace places[RECOVERY_PLACES];
        FindRecoveryPlaces(map, places);
        return std::string(places[1].path);
    };
    std::string a = stateName("a/maze.mzw");
    EXPECT_EQ(stateName((dir / "a" / "maze.mzw").string()), a);
    EXPECT_EQ(stateName("link/maze.mzw"), a);
    EXPECT_EQ(stateName("b/../a/maze.mzw"), a);
    EXPECT_NE(stateName("b/maze.mzw"), a);
    EXPECT_EQ(stateName("gone/maze.mzw"), stateName("gone/./maze.mzw"));
}

struct NoticeCase {
    const char* name;
    const char* map;
    // The age of the map and of the files in the recovery places, in seconds before now;
    // nullopt for none there.
    std::optional<int> mapAge;
    std::optional<int> besideAge;
    std::optional<int> stateAge;
    // What row 25 says, "{state}" standing for the path in the state directory.
    const char* notice;
    // The recovery file F4 then offers: the state directory's or the one beside the map.
    bool offersState = false;
};

void PrintTo(const NoticeCase& c, std::ostream* out) {
    *out << c.name;
}

class StartUpNotice : public RecoveryTest, public testing::WithParamInterface<NoticeCase> {};

TEST_P(StartUpNotice, NamesANewerRecoveryFileAndHowToTakeItBack) {
    const NoticeCase& c = GetParam();
    Places("home", "state", "tmp");
    ASSERT_TRUE(SetFileName(editor, c.map));
    std::string state = editor.recoveryPlaces[1].path;
    auto age = [](const fs::path& path, std::optional<int> seconds) {
        if (!seconds) {
            return;
        }
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "M X";
        fs::last_write_time(path,
                            fs::file_time_type::clock::now() - std::chrono::seconds(*seconds));
    };
    age(dir / c.map, c.mapAge);
    age(dir / editor.recoveryPlaces[0].path, c.besideAge);
    age(state, c.stateAge);
    std::string want = c.notice;
    size_t at = want.find("{state}");
    if (at != std::string::npos) {
        want.replace(at, 7, state);
    }
    std::string path;
    EXPECT_EQ(RecoveryNotice(editor, path), want);
    if (!want.empty()) {
        EXPECT_EQ(path, c.offersState ? state : editor.recoveryPlaces[0].path);
    }
}

// The longest telling that fits in the 75 columns from column 5; F4's prompt holds the path, so
// a path too long to show is left out.
const NoticeCase NOTICE_CASES[] = {
    {"NewerBeside", "m.mzw", 60, 10, std::nullopt,
     "unsaved edits of m.mzw kept in m.mzw.save: F4 then Enter takes them back"},
    {"OlderBeside", "m.mzw", 10, 60, std::nullopt, ""},
    {"NoMapYet", "m.mzw", std::nullopt, 60, std::nullopt,
     "unsaved edits of m.mzw kept in m.mzw.save: F4 then Enter takes them back"},
    {"NoneAtAll", "m.mzw", 60, std::nullopt, std::nullopt, ""},
    {"LongerName", "maze.mzw", 60, 10, std::nullopt,
     "unsaved edits kept in maze.mzw.save: F4 then Enter takes them back"},
    {"LongName", "a-long-map-name.mzw", 60, 10, std::nullopt,
     "unsaved edits of a-long-map-name.mzw kept: F4 then Enter takes them back"},
    {"TheNewestOfTwo", "m.mzw", 60, 30, 20,
     "unsaved edits of m.mzw kept: F4 then Enter takes them back", true},
    {"TheNewerOfTwo", "m.mzw", 60, 20, 30,
     "unsaved edits of m.mzw kept in m.mzw.save: F4 then Enter takes them back"},
};

INSTANTIATE_TEST_SUITE_P(Recovery, StartUpNotice, testing::ValuesIn(NOTICE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
