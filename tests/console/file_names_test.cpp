// The file names the prompts take: the common start of several, "~/" for the home directory, and
// a name completed from a real directory.
#include "console/file_names.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "scratch_dir.h"

namespace {

struct PrefixCase {
    const char* name;
    std::vector<std::string> names;
    std::string prefix;
};

class CommonPrefixCases : public testing::TestWithParam<PrefixCase> {};

// The prefix is shared by all the names, so the third name cuts it to "m". A prefix ending partway
// through a multibyte character is shortened to the last whole character.
TEST_P(CommonPrefixCases, EndsWhereTheNamesPartOrACharacterWould) {
    EXPECT_EQ(CommonPrefix(GetParam().names), GetParam().prefix);
}

INSTANTIATE_TEST_SUITE_P(
    Names, CommonPrefixCases,
    testing::Values(PrefixCase{"None", {}, ""}, PrefixCase{"One", {"maze.txt"}, "maze.txt"},
                    PrefixCase{"Two", {"maze1.txt", "maze2.txt"}, "maze"},
                    PrefixCase{"OneWithinAnother", {"maps", "maps.txt"}, "maps"},
                    PrefixCase{"NothingShared", {"a.txt", "b.txt"}, ""},
                    PrefixCase{"ThirdPartsEarlier", {"maze1", "maze2", "mbze"}, "m"},
                    // é and è share their first byte, as do the first two of 日 and 曜.
                    PrefixCase{"AccentsApart", {"x\xc3\xa9", "x\xc3\xa8"}, "x"},
                    PrefixCase{"WideApart",
                               {"\xe6\x97\xa5\xe6\x9c\xac", "\xe6\x97\xa5\xe6\x9b\x9c"},
                               "\xe6\x97\xa5"},
                    PrefixCase{"CharacterShared",
                               {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9s"},
                               "\xc3\xa9t\xc3\xa9"}),
    [](const auto& info) { return std::string(info.param.name); });

// Sets an environment variable, or unsets it, for one test.
class ScopedVariable {
public:
    // The old value is copied into a string of its own, since setenv and unsetenv may change what
    // getenv's pointer shows. A null value unsets the variable rather than setting it.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) {
            old_ = old;
        }
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // This restores the value seen at construction, or removes the variable if it had none.
    ~ScopedVariable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    // The name is kept only as a pointer, so the string passed in must outlive the object.
    const char* name_;
    std::optional<std::string> old_;
};

struct HomeCase {
    const char* name;
    const char* home;
    std::string typed;
    std::string used;
};

class ExpandHomeCases : public testing::TestWithParam<HomeCase> {};

// The cases show no doubled slash when HOME ends in "/", and "/" alone as home gives "/maze.txt".
// A tilde that is alone, followed by a user name, or not at the start is left as typed.
TEST_P(ExpandHomeCases, ReplacesOnlyALeadingTildeSlash) {
    ScopedVariable home("HOME", GetParam().home);
    EXPECT_EQ(ExpandHome(GetParam().typed), GetParam().used);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ExpandHomeCases,
    testing::Values(HomeCase{"InHome", "/home/ann", "~/maze.txt", "/home/ann/maze.txt"},
                    HomeCase{"HomeEndsInSlash", "/home/ann/", "~/maps/a", "/home/ann/maps/a"},
                    HomeCase{"HomeIsRoot", "/", "~/maze.txt", "/maze.txt"},
                    HomeCase{"TildeSlashAlone", "/home/ann", "~/", "/home/ann/"},
                    HomeCase{"TildeAlone", "/home/ann", "~", "~"},
                    HomeCase{"OtherUsersHome", "/home/ann", "~bob/maze.txt", "~bob/maze.txt"},
                    HomeCase{"TildeWithin", "/home/ann", "maps/~/maze.txt", "maps/~/maze.txt"},
                    HomeCase{"NoTilde", "/home/ann", "maze.txt", "maze.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without HOME, the home directory is the one the password database gives the user, as a
// shell takes it.
TEST(ExpandHome, WithoutHomeTakesThePasswordEntry) {
    // Trailing slashes are stripped from the password entry's directory, because the expansion
    // adds exactly one "/" before the rest.
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    std::string want = entry->pw_dir;
    while (!want.empty() && want.back() == '/') {
        want.pop_back();
    }
    // HOME is tried both unset and empty, and each must fall back to the password entry.
    for (const char* value : {static_cast<const char*>(nullptr), ""}) {
        ScopedVariable home("HOME", value);
        EXPECT_EQ(ExpandHome("~/maze.txt"), want + "/maze.txt");
    }
}

struct CompleteCase {
    const char* name;
    std::string typed;  // after the scratch directory's path and "/"; "~/" for the home directory
    std::string added;
    std::vector<std::string> matches;
};

// The scratch directory is combined with the parameters, so every case gets fresh files.
class CompleteNameCases : public InScratchDir<testing::TestWithParam<CompleteCase>> {};

// In a directory of maps, subdirectories, a hidden file and a link to a directory.
TEST_P(CompleteNameCases, CompletesFromTheEntriesOfTheDirectory) {
    // Parent directories are made first so the nested names can be written. The two "latin" names
    // hold bytes that are not UTF-8.
    for (const char* name : {"maze1.txt", "maze2.txt", "my maze.txt", ".hidden", "maps/deep.txt",
                             "latin/x\xa9\xa9", "latin/x\xa9\xaa"}) {
        std::filesystem::create_directories((dir / name).parent_path());
        Write(name, "map");
    }
    std::filesystem::create_directory_symlink(dir / "maps", dir / "linked");
    // HOME is pointed at the scratch directory so "~/" cases complete inside it.
    ScopedVariable home("HOME", dir.c_str());
    std::string typed = GetParam().typed;
    if (!typed.starts_with("~/")) {
        typed = dir.string() + "/" + typed;
    }
    Completion completion = CompleteName(typed);
    EXPECT_EQ(completion.added, GetParam().added);
    EXPECT_EQ(completion.matches, GetParam().matches);
}

// Matches hold only the part after the last "/" and end in "/" for directories, including the
// link. Hidden names appear only when the typed part begins with "."; with "m" the matches share
// nothing beyond it, so nothing is added. A path through a file or a missing directory yields no
// matches.
INSTANTIATE_TEST_SUITE_P(
    Names, CompleteNameCases,
    testing::Values(
        CompleteCase{"AllButHidden",
                     "",
                     "",
                     {"latin/", "linked/", "maps/", "maze1.txt", "maze2.txt", "my maze.txt"}},
        CompleteCase{"ToWhereTheyPart", "maz", "e", {"maze1.txt", "maze2.txt"}},
        CompleteCase{"NothingToAdd", "m", "", {"maps/", "maze1.txt", "maze2.txt", "my maze.txt"}},
        CompleteCase{"OnlyMatch", "maze1", ".txt", {"maze1.txt"}},
        CompleteCase{"SpaceWithin", "my", " maze.txt", {"my maze.txt"}},
        CompleteCase{"DirectoryGetsItsSlash", "map", "s/", {"maps/"}},
        CompleteCase{"LinkToADirectoryToo", "li", "nked/", {"linked/"}},
        CompleteCase{"WholeNameOfADirectory", "maps", "/", {"maps/"}},
        CompleteCase{"WithinADirectory", "maps/d", "eep.txt", {"deep.txt"}},
        CompleteCase{"HiddenWhenAsked", ".h", "idden", {".hidden"}},
        CompleteCase{"NoMatch", "q", "", {}}, CompleteCase{"NoSuchDirectory", "nosuch/m", "", {}},
        CompleteCase{"FileAsADirectory", "maze1.txt/m", "", {}},
        CompleteCase{"HomeDirectory", "~/maps/d", "eep.txt", {"deep.txt"}},
        // Latin-1 names, whose byte after "x" UTF-8 would take for the middle of a character.
        CompleteCase{"OtherEncoding", "latin/x\xa9", "", {"x\xa9\xa9", "x\xa9\xaa"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
