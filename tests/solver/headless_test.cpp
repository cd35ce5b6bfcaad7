// mazerun with its output going to a pipe, as in `mazerun -m maze.txt > solved.txt`; and the
// --help and --version answers of both programs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "as_nobody.h"
#include "pty_screen.h"
#include "scratch_dir.h"
#include "solver_run.h"

namespace {

struct SolverRun {
    std::string out;
    std::string err;
    int status = -1;
};

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t count; (count = read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(count));
    }
    return text;
}

// Runs mazerun (or another program) with standard output and standard error each into a pipe
// and standard input from /dev/null, so a prompt would find nothing to read; in the directory
// given, or in the tests' own.
SolverRun RunSolver(std::vector<std::string> arguments, const char* program = MAZERUN_PATH,
                    const std::string& dir = "") {
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    int out[2];
    int err[2];
    EXPECT_EQ(pipe(out), 0);
    EXPECT_EQ(pipe(err), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    if (!dir.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    }
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    SolverRun run;
    run.out = ReadAll(out[0]);  // small enough for the pipe, so stderr cannot block the child
    run.err = ReadAll(err[0]);
    close(out[0]);
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Fixture(const std::string& name) {
    std::ifstream file(std::string(FIXTURE_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(Headless, PrintsTheSolvedGridRowsAndTheResult) {
    SolverRun run = RunSolver({"-m", std::string(FIXTURE_DIR) + "/headless.map"});
    EXPECT_EQ(run.out, Fixture("headless.out"));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

TEST(Headless, NoPathIsAResultToo) {
    SolverRun run =
        RunSolver({"-d", "50", "-m", std::string(FIXTURE_DIR) + "/headless_nopath.map"});
    EXPECT_TRUE(run.out.ends_with("\nno path, 1 cell reached\n")) << run.out;
    EXPECT_EQ(run.status, 0);
}

// No prompt, since nobody may be there to answer it: one line that says why, and status 1.
TEST(Headless, AnInvalidMapNameIsAnErrorThatSaysWhy) {
    struct Case {
        std::string name;
        const char* why;
    };
    for (const Case& c :
         {Case{"no-such-map.txt", "No such file or directory"}, Case{FIXTURE_DIR, "Is a directory"},
          Case{"/dev/null", "a device, not a plain file"},
          Case{std::string(FIXTURE_DIR) + "/headless_nopath.map/x", "Not a directory"},
          Case{std::string(256, 'n'), "File name too long"}}) {
        SolverRun run = RunSolver({"-m", c.name});
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "mazerun: cannot read " + c.name + ": " + c.why + "\n");
        EXPECT_EQ(run.status, 1);
    }
}

class Unreadable : public InScratchDir<> {};

// A map the user may not read (root reads any), run as nobody.
TEST_F(Unreadable, MapSaysPermissionDenied) {
    asnobody::User nobody;
    SKIP_UNLESS_NOBODY(nobody);
    std::vector<std::string> command = asnobody::AsNobodyCommand(nobody, {MAZERUN_PATH, "-m"});
    if (command.empty()) {
        GTEST_SKIP() << "no " << asnobody::SETPRIV << " to run mazerun as nobody";
    }
    chmod(dir.c_str(), 0755);
    Write("locked.txt", solverrun::CorridorMap());
    chmod((dir / "locked.txt").c_str(), 0600);
    command.push_back((dir / "locked.txt").string());
    const std::string program = command.front();
    command.erase(command.begin());
    SolverRun run = RunSolver(command, program.c_str());
    EXPECT_EQ(run.err,
              "mazerun: cannot read " + (dir / "locked.txt").string() + ": Permission denied\n");
    EXPECT_EQ(run.status, 1);
}

// Options and the map name in any order, one map name; anything else is a mistake, told in one
// line and the usage line, with nothing solved.
struct CommandLineCase {
    const char* name;
    const char* program;
    std::vector<std::string> arguments;
    bool solved;  // standard output is the solved headless.map
    std::string err;
    int status;
};

void PrintTo(const CommandLineCase& c, std::ostream* out) {
    *out << c.name;
}

class CommandLine : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, SolvesTheNamedMapOrTellsTheMistake) {
    const CommandLineCase& c = GetParam();
    SolverRun run = RunSolver(c.arguments, c.program);
    EXPECT_EQ(run.out, c.solved ? Fixture("headless.out") : "");
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, c.status);
}

const std::string HEADLESS_MAP = std::string(FIXTURE_DIR) + "/headless.map";
const std::string SOLVER_USAGE =
    "usage: mazerun [-a NAME] [-d MILLISECONDS] [--cast FILE] [[-m] MAPFILE]\n";
const std::string EDITOR_USAGE = "usage: mazepad [-W COLUMNS] [-H ROWS] [--] [FILE]\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    testing::Values(
        CommandLineCase{"LoneName", MAZERUN_PATH, {HEADLESS_MAP}, true, "", 0},
        CommandLineCase{"NameThenDelay", MAZERUN_PATH, {HEADLESS_MAP, "-d", "0"}, true, "", 0},
        CommandLineCase{"DelayThenName", MAZERUN_PATH, {"-d", "300", HEADLESS_MAP}, true, "", 0},
        CommandLineCase{
            "NameAfterDoubleDash", MAZERUN_PATH, {"-d", "5", "--", HEADLESS_MAP}, true, "", 0},
        CommandLineCase{"SecondMapNameToCompare",
                        MAZERUN_PATH,
                        {"-d", "5", HEADLESS_MAP, "--compare", "-m", "open.txt"},
                        false,
                        "mazerun: more than one map file: open.txt\n" + SOLVER_USAGE,
                        2},
        CommandLineCase{"UnknownSearch",
                        MAZERUN_PATH,
                        {HEADLESS_MAP, "--algorithm", "a*"},
                        false,
                        "mazerun: unknown search a*; the searches are bfs, dfs, astar, greedy, "
                        "bidir, wall\n" +
                            SOLVER_USAGE,
                        2},
        CommandLineCase{"TypoOfAnOption",
                        MAZERUN_PATH,
                        {"-M", "x", "-m", HEADLESS_MAP},
                        false,
                        "mazerun: unknown option -M\n" + SOLVER_USAGE,
                        2},
        CommandLineCase{"OptionCutShort",
                        MAZERUN_PATH,
                        {"-m", HEADLESS_MAP, "-d"},
                        false,
                        "mazerun: option -d needs a value (MILLISECONDS)\n" + SOLVER_USAGE,
                        2},
        CommandLineCase{"LoneMissingName",
                        MAZERUN_PATH,
                        {"no-such-map.txt"},
                        false,
                        "mazerun: cannot read no-such-map.txt: No such file or directory\n",
                        1},
        CommandLineCase{"EscapeSequenceInAnOption",
                        MAZERUN_PATH,
                        {"-\x1b[2J", "-m", HEADLESS_MAP},
                        false,
                        "mazerun: unknown option -?[2J\n" + SOLVER_USAGE,
                        2},
        CommandLineCase{"EscapeSequenceInAName",
                        MAZERUN_PATH,
                        {"--compare", "-m", HEADLESS_MAP, "\x1b]0;title\x07"},
                        false,
                        "mazerun: more than one map file: ?]0;title?\n" + SOLVER_USAGE,
                        2},
        CommandLineCase{"EditorUnknownOption",
                        MAZEPAD_PATH,
                        {"-x"},
                        false,
                        "mazepad: unknown option -x\n" + EDITOR_USAGE,
                        2},
        CommandLineCase{"EditorSecondFile",
                        MAZEPAD_PATH,
                        {"a.txt", "b.txt"},
                        false,
                        "mazepad: more than one file: b.txt\n" + EDITOR_USAGE,
                        2},
        // Longer than any path the system takes.
        CommandLineCase{
            "EditorPathTooLong",
            MAZEPAD_PATH,
            {std::string(4096, 'a')},
            false,
            "mazepad: " + std::string(4096, 'a') + ": File name too long\n" + EDITOR_USAGE,
            2}),
    [](const testing::TestParamInfo<CommandLineCase>& info) { return info.param.name; });

// Without -m, a mazerun run where the working directory has no maps/ reads the shipped maze
// from where the install put it; the relative default still comes first, and a named map is
// never swapped for the installed one.
struct InstalledMapCase {
    const char* name;
    const char* program;
    bool mapsHere;  // the working directory has maps/stdmap.txt, the corridor
    std::vector<std::string> arguments;
    std::string lastLine;  // of standard output, or else the whole of standard error
    int status;
};

class InstalledMap : public InScratchDir<testing::TestWithParam<InstalledMapCase>> {};

TEST_P(InstalledMap, IsTheDefaultAfterTheRelativeOne) {
    const InstalledMapCase& c = GetParam();
    if (c.mapsHere) {
        std::filesystem::create_directory(dir / "maps");
        Write("maps/stdmap.txt", solverrun::CorridorMap());
    }
    SolverRun run = RunSolver(c.arguments, c.program, dir);
    if (c.status == 0) {
        EXPECT_TRUE(run.out.ends_with("\n" + c.lastLine + "\n")) << run.out;
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.lastLine);
    }
    EXPECT_EQ(run.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InstalledMap,
    testing::Values(InstalledMapCase{"InstalledWhenNoneHere",
                                     MAZERUN_SOURCE_MAPS_PATH,
                                     false,
                                     {},
                                     "shortest path 82 steps, 316 cells reached",
                                     0},
                    InstalledMapCase{"InstalledWithADelay",
                                     MAZERUN_SOURCE_MAPS_PATH,
                                     false,
                                     {"-d", "0"},
                                     "shortest path 82 steps, 316 cells reached",
                                     0},
                    InstalledMapCase{"RelativeFirst",
                                     MAZERUN_SOURCE_MAPS_PATH,
                                     true,
                                     {},
                                     "shortest path 7 steps, 7 cells reached",
                                     0},
                    InstalledMapCase{"NamedMapIsNeverReplaced",
                                     MAZERUN_SOURCE_MAPS_PATH,
                                     false,
                                     {"-m", "maps/stdmap.txt"},
                                     "mazerun: cannot read maps/stdmap.txt: No such file or "
                                     "directory\n",
                                     1},
                    InstalledMapCase{"NeitherThere",
                                     MAZERUN_NO_MAPS_PATH,
                                     false,
                                     {},
                                     "mazerun: neither maps/stdmap.txt (No such file or "
                                     "directory) nor " NO_MAPS_DIR
                                     "/stdmap.txt (No such file or directory) is a readable "
                                     "map file\n",
                                     1}),
    [](const testing::TestParamInfo<InstalledMapCase>& info) { return info.param.name; });

// -h, --help and --version are answered on standard output before anything else happens,
// wherever they stand among the arguments.
struct InfoCase {
    const char* program;
    std::vector<std::string> arguments;
    const char* answer;  // the whole of a version line, the first line of a usage
};

void PrintTo(const InfoCase& c, std::ostream* out) {
    *out << c.program;
    for (const std::string& argument : c.arguments) {
        *out << " " << argument;
    }
}

class VersionOption : public testing::TestWithParam<InfoCase> {};

TEST_P(VersionOption, AnswersAndExitsZero) {
    SolverRun run = RunSolver(GetParam().arguments, GetParam().program);
    EXPECT_EQ(run.out, GetParam().answer);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    BothPrograms, VersionOption,
    testing::Values(InfoCase{MAZERUN_PATH, {"--version"}, "mazerun 1.0\n"},
                    InfoCase{MAZERUN_PATH, {"-d", "0", "--version", "-m", "x"}, "mazerun 1.0\n"},
                    InfoCase{MAZEPAD_PATH, {"--version"}, "mazepad 1.0\n"},
                    InfoCase{MAZEPAD_PATH, {"--version", "x"}, "mazepad 1.0\n"}));

class HelpOption : public testing::TestWithParam<InfoCase> {};

TEST_P(HelpOption, AnswersAndExitsZero) {
    SolverRun run = RunSolver(GetParam().arguments, GetParam().program);
    EXPECT_TRUE(run.out.starts_with(GetParam().answer)) << run.out;
    EXPECT_GT(run.out.size(), std::string(GetParam().answer).size());
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    BothPrograms, HelpOption,
    testing::Values(InfoCase{MAZERUN_PATH, {"--help"}, SOLVER_USAGE.c_str()},
                    InfoCase{MAZERUN_PATH, {"-h"}, SOLVER_USAGE.c_str()},
                    InfoCase{
                        MAZERUN_PATH, {"--help", "x", "-m", HEADLESS_MAP}, SOLVER_USAGE.c_str()},
                    InfoCase{MAZERUN_PATH, {"-x", "-h"}, SOLVER_USAGE.c_str()},
                    InfoCase{MAZEPAD_PATH, {"--help"}, EDITOR_USAGE.c_str()},
                    InfoCase{MAZEPAD_PATH, {"-h"}, EDITOR_USAGE.c_str()},
                    InfoCase{MAZEPAD_PATH, {"a.txt", "-h"}, EDITOR_USAGE.c_str()}));

// The usage lines say which runs take several maps: text output, --directions and --stats; on
// a terminal, with --cast, --svg and --compare, one.
TEST(HelpOption, ShowsWhichRunsTakeSeveralMaps) {
    SolverRun run = RunSolver({"--help"});
    EXPECT_TRUE(run.out.starts_with(
        "usage: mazerun [-a NAME] [-d MILLISECONDS] [--cast FILE] [[-m] MAPFILE]\n"
        "       mazerun [-a NAME] [[-m] MAPFILE]... > FILE\n"
        "       mazerun [-a NAME] --svg [--no-path] [[-m] MAPFILE]\n"
        "       mazerun [-a NAME] --directions [[-m] MAPFILE]...\n"
        "       mazerun --compare [[-m] MAPFILE]\n"
        "       mazerun --stats [[-m] MAPFILE]...\n"
        "Floods"))
        << run.out;
}

// An answer that cannot be written is a failure, not a success with nothing said.
TEST(HelpOption, ToAFullDiskIsAnError) {
    screentest::PtyHandle run =
        screentest::StartOnPty({"/bin/sh", "-c", "exec \"$0\" --help >/dev/full", MAZERUN_PATH});
    ASSERT_TRUE(run);
    EXPECT_EQ(screentest::WaitForExit(*run, screentest::TIMEOUT_MS),
              (screentest::ExitStatus{1, 0}));
    EXPECT_NE(screentest::Output(*run).find("mazerun: cannot write the answer: No space left"),
              std::string::npos)
        << screentest::Output(*run);
}

// After --, a name that looks like an option is the editor's file, shown in its title; the editor
// then ends at once, as its input is empty.
TEST(EditorCommandLine, TakesANameLikeAnOptionAfterDoubleDash) {
    screentest::PtyHandle run =
        screentest::StartOnPty({"/bin/sh", "-c", "exec \"$0\" -- -h </dev/null", MAZEPAD_PATH});
    ASSERT_TRUE(run);
    EXPECT_EQ(screentest::WaitForExit(*run, screentest::TIMEOUT_MS),
              (screentest::ExitStatus{0, 0}));
    const std::string& out = screentest::Output(*run);
    EXPECT_NE(out.find(" Mazeworth Editor 1.0  -h"), std::string::npos) << out;
    EXPECT_EQ(out.find("usage:"), std::string::npos);
}

// Each search in text mode: the solved rows with its route marked, one " o " a step, then its
// result line. The figures are counted by hand on headless.map (see searches_test.cpp for how
// each search goes).
struct SearchTextCase {
    const char* search;
    const char* map;
    const char* result;
    int marked;  // cells shown " o "
};

class SearchText : public testing::TestWithParam<SearchTextCase> {};

TEST_P(SearchText, MarksTheRouteAndSaysWhatTheSearchFound) {
    const SearchTextCase& c = GetParam();
    SolverRun run = RunSolver({"-a", c.search, std::string(FIXTURE_DIR) + "/" + c.map});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(run.out.ends_with(std::string("\n") + c.result + "\n")) << run.out;
    int marked = 0;
    for (size_t at = 0; (at = run.out.find(" o ", at)) != std::string::npos; at += 3) {
        marked++;
    }
    EXPECT_EQ(marked, c.marked);
}

INSTANTIATE_TEST_SUITE_P(
    Searches, SearchText,
    testing::Values(
        SearchTextCase{"bfs", "headless.map", "shortest path 11 steps, 24 cells reached", 11},
        SearchTextCase{"dfs", "headless.map", "dfs: path 13 steps, 17 cells reached", 13},
        SearchTextCase{"astar", "headless.map", "astar: path 11 steps, 15 cells reached", 11},
        SearchTextCase{"greedy", "headless.map", "greedy: path 11 steps, 12 cells reached", 11},
        SearchTextCase{"bidir", "headless.map", "bidir: path 11 steps, 23 cells reached", 11},
        SearchTextCase{"wall", "headless.map", "wall: path 15 steps, 15 cells reached", 15},
        // Round the pillar and back where it began: no path, though there is one.
        SearchTextCase{"wall", "island.map", "wall: no path, 8 cells reached", 0},
        SearchTextCase{"dfs", "headless_nopath.map", "dfs: no path, 1 cell reached", 0},
        // The marker clauses keep their meaning: nothing to look for, and so nothing reached.
        SearchTextCase{"astar", "nostart.map", "astar: no start (M) in the map, 0 cells reached",
                       0},
        SearchTextCase{"bidir", "twotargets.map",
                       "bidir: path 2 steps, last of 2 targets, 2 cells reached", 2}),
    [](const testing::TestParamInfo<SearchTextCase>& info) {
        std::string map = info.param.map;
        return info.param.search + ("_" + map.substr(0, map.find('.')));
    });

// The default search prints, byte for byte, what it printed before there were others to choose.
TEST(SearchText, BfsPrintsEachShippedMapAsBefore) {
    for (const char* map : {"stdmap", "open", "spiral", "nopath"}) {
        SCOPED_TRACE(map);
        SolverRun run = RunSolver({std::string(MAPS_DIR) + "/" + map + ".txt"});
        EXPECT_EQ(run.out, Fixture(std::string("shipped/") + map + ".out"));
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
    }
}

// Several maps in one run: each one's text after its name, exactly as it prints alone; one that
// cannot be read is told on standard error, the others still solved, and the exit status says so.
TEST(SeveralMaps, EachSolvedAfterItsName) {
    std::string first = std::string(FIXTURE_DIR) + "/headless.map";
    std::string second = std::string(FIXTURE_DIR) + "/island.map";
    for (const char* search : {"bfs", "wall"}) {
        SCOPED_TRACE(search);
        std::string alone = RunSolver({"-a", search, first}).out;
        std::string other = RunSolver({"-a", search, second}).out;
        SolverRun run = RunSolver({"-a", search, first, "-m", second});
        EXPECT_EQ(run.out, "==> " + first + " <==\n" + alone + "==> " + second + " <==\n" + other);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
    }
}

TEST(SeveralMaps, OneUnreadableIsToldAndTheOthersStillSolved) {
    std::string map = std::string(FIXTURE_DIR) + "/headless.map";
    SolverRun run = RunSolver({"no-such-map.txt", map});
    EXPECT_EQ(run.out, "==> " + map + " <==\n" + Fixture("headless.out"));
    EXPECT_EQ(run.err, "mazerun: cannot read no-such-map.txt: No such file or directory\n");
    EXPECT_EQ(run.status, 1);
}

// Every search side by side, in the order of the searches; "-" where one found no path.
TEST(Compare, RowsForEverySearchCountedByHand) {
    struct {
        const char* map;
        const char* table;
    } cases[] = {
        {"headless.map",
         "search  steps  reached  shortest\n"
         "bfs        11       24  yes\n"
         "dfs        13       17  no\n"
         "astar      11       15  yes\n"
         "greedy     11       12  yes\n"
         "bidir      11       23  yes\n"
         "wall       15       15  no\n"},
        {"island.map",
         "search  steps  reached  shortest\n"
         "bfs         4       11  yes\n"
         "dfs         4        4  yes\n"
         "astar       4        4  yes\n"
         "greedy      4        4  yes\n"
         "bidir       4        6  yes\n"
         "wall        -        8  -\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        SolverRun run =
            RunSolver({"--compare", "-d", "2000", std::string(FIXTURE_DIR) + "/" + c.map});
        EXPECT_EQ(run.out, c.table);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
    }
}

// Without a start no search has anything to look for: one line says why, and every row has "-".
// Without a start no search looks for a path, the flood included: every row says so alike.
TEST(Compare, AMapWithoutAStartSaysSo) {
    std::string map = std::string(FIXTURE_DIR) + "/nostart.map";
    SolverRun run = RunSolver({"--compare", map});
    EXPECT_EQ(run.err, "mazerun: " + map + ": no start (M) in the map\n");
    EXPECT_EQ(run.out,
              "search  steps  reached  shortest\n"
              "bfs         -        0  -\n"
              "dfs         -        0  -\n"
              "astar       -        0  -\n"
              "greedy      -        0  -\n"
              "bidir       -        0  -\n"
              "wall        -        0  -\n");
    EXPECT_EQ(run.status, 0);
}

// The figures of headless.map, island.map and headless_nopath.map, counted by hand: the first
// has one dead end (0,3) and nine junctions, 29 edges among 25 free cells; the path's 12 cells of
// 25 are 48%, and island's 5 of 12 are 41.7%, shown 42%.
TEST(Stats, FiguresOfEachMapAfterItsName) {
    std::string dir = std::string(FIXTURE_DIR) + "/";
    SolverRun run = RunSolver(
        {"--stats", dir + "headless.map", dir + "island.map", "-m", dir + "headless_nopath.map"});
    EXPECT_EQ(run.out, "==> " + dir + "headless.map <==\n" +
                           "free cells 25\n"
                           "dead ends 1 (4%)\n"
                           "junctions 9\n"
                           "loops 5\n"
                           "components 1\n"
                           "shortest path 11 steps\n"
                           "path share 48%\n"
                           "==> " +
                           dir + "island.map <==\n" +
                           "free cells 12\n"
                           "dead ends 1 (8%)\n"
                           "junctions 1\n"
                           "loops 1\n"
                           "components 1\n"
                           "shortest path 4 steps\n"
                           "path share 42%\n"
                           "==> " +
                           dir + "headless_nopath.map <==\n" +
                           "free cells 2\n"
                           "dead ends 0 (0%)\n"
                           "junctions 0\n"
                           "loops 0\n"
                           "components 2\n"
                           "no path\n"
                           "path share 0%\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// --from and --to place the start and target on a map that holds none (the path-finding
// benchmark's format) or over those it holds; a place off the maze or on a wall is a mistake of
// the command line, and the map's own markers then never run.
struct ChosenMarkersCase {
    const char* name;
    const char* map;
    std::vector<std::string> options;
    std::string out;
    std::string err;
    int status;
};

void PrintTo(const ChosenMarkersCase& c, std::ostream* out) {
    *out << c.name;
}

class ChosenMarkers : public InScratchDir<testing::TestWithParam<ChosenMarkersCase>> {};

TEST_P(ChosenMarkers, PlaceTheStartAndTargetOrTellTheMistake) {
    const ChosenMarkersCase& c = GetParam();
    Write("corridor.map", c.map);
    std::vector<std::string> arguments = c.options;
    arguments.push_back((dir / "corridor.map").string());
    SolverRun run = RunSolver(arguments);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, c.status);
}

// A corridor of three free cells between walls, five columns by three rows.
constexpr char BENCHMARK_CORRIDOR[] = "type octile\nheight 3\nwidth 5\nmap\n@@@@@\n@...@\n@@@@@\n";
constexpr char MARKED_CORRIDOR[] = "maze 2 5 3\n#####\n#M.X#\n#####\n";
const std::string WALLS = "\u2591\u2591\u2591";
const std::string WALL_ROW = " " + WALLS + WALLS + WALLS + WALLS + WALLS + "\n";

INSTANTIATE_TEST_SUITE_P(
    Places, ChosenMarkers,
    testing::Values(
        // As in any map without a target, the walk back starts from the top left cell.
        ChosenMarkersCase{"NoneOnABenchmarkMap",
                          BENCHMARK_CORRIDOR,
                          {},
                          "  X " + WALLS + WALLS + WALLS + WALLS + "\n" + " " + WALLS +
                              "         " + WALLS + "\n" + WALL_ROW +
                              "no start (M) and no target (X) in the map, 0 cells reached\n",
                          "",
                          0},
        ChosenMarkersCase{"BothOnABenchmarkMap",
                          BENCHMARK_CORRIDOR,
                          {"--from", "1,1", "--to", "3,1"},
                          WALL_ROW + " " + WALLS + " o  o  X " + WALLS + "\n" + WALL_ROW +
                              "shortest path 2 steps, 2 cells reached\n",
                          "",
                          0},
        ChosenMarkersCase{"TheOtherWayRound",
                          BENCHMARK_CORRIDOR,
                          {"--to", "1,1", "--from", "3,1"},
                          WALL_ROW + " " + WALLS + " X  o  o " + WALLS + "\n" + WALL_ROW +
                              "shortest path 2 steps, 2 cells reached\n",
                          "",
                          0},
        ChosenMarkersCase{"TargetOverTheMapsOwn",
                          MARKED_CORRIDOR,
                          {"--to", "2,1"},
                          WALL_ROW + " " + WALLS + " o  X    " + WALLS + "\n" + WALL_ROW +
                              "shortest path 1 step, 1 cell reached\n",
                          "",
                          0},
        ChosenMarkersCase{"OnAWall",
                          BENCHMARK_CORRIDOR,
                          {"--from", "0,0", "--to", "3,1"},
                          "",
                          "mazerun: --from 0,0 is a wall\n" + SOLVER_USAGE,
                          2},
        ChosenMarkersCase{"OutsideTheMaze",
                          MARKED_CORRIDOR,
                          {"--to", "5,1"},
                          "",
                          "mazerun: --to 5,1 is outside the maze of 5 by 3 cells\n" + SOLVER_USAGE,
                          2},
        ChosenMarkersCase{"NotAPlace",
                          MARKED_CORRIDOR,
                          {"--from", "1;1"},
                          "",
                          "mazerun: --from takes COLUMN,ROW, counted from 0: 1;1\n" + SOLVER_USAGE,
                          2},
        ChosenMarkersCase{"Negative",
                          MARKED_CORRIDOR,
                          {"--to", "-1,1"},
                          "",
                          "mazerun: --to takes COLUMN,ROW, counted from 0: -1,1\n" + SOLVER_USAGE,
                          2}),
    [](const testing::TestParamInfo<ChosenMarkersCase>& info) { return info.param.name; });

}  // namespace
