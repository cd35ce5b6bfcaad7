// mazerun's ways to share a maze, checked with the tools people open them with: the picture
// (--svg) rendered by librsvg and read back at the middle of every cell; the route in words
// (--directions); and the recording of a run (--cast) replayed by asciinema's own client through
// the tests' terminal emulator.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "maze/map_file.h"
#include "maze/search.h"
#include "solver/solver.h"
#include "solver_run.h"

using namespace solverrun;

namespace {

struct Finished {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Runs a program in dir with standard input from /dev/null and its output into files, so that
// neither is a terminal.
Finished RunInDir(std::vector<std::string> argv, const fs::path& dir) {
    std::vector<char*> args;
    for (std::string& argument : argv) {
        args.push_back(argument.data());
    }
    args.push_back(nullptr);
    std::string out = (dir / ".out").string();
    std::string err = (dir / ".err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = -1;
    Finished finished;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    finished.out = ReadFile(out);
    finished.err = ReadFile(err);
    fs::remove(out);
    fs::remove(err);
    return finished;
}

// The maze the map gives, and the cells on the path the solver's flood finds in it.
struct SolvedMaze {
    Maze maze;
    std::vector<bool> onPath;
};

SolvedMaze Solved(const std::string& map) {
    SolvedMaze solved = {ReadPcMap(map), {}};
    solved.onPath.assign(solved.maze.cells.size(), false);
    for (Place place : RunSearch(solved.maze, Search::BFS).route) {
        solved.onPath[IndexOf(solved.maze, place)] = true;
    }
    return solved;
}

// A map from rows of text; the rows and columns it leaves out are walls.
std::string Map(std::initializer_list<const char*> rows) {
    std::string map;
    for (const char* row : rows) {
        map += std::string(row) + "\n";
    }
    return map;
}

// ---- The picture ----

// What a person sees at a point of the picture.
enum class Look { DARK, LIGHT, PATH, START, TARGET, OTHER };

const char* LookName(Look look) {
    constexpr const char* NAMES[] = {"dark", "light", "path", "start", "target", "other"};
    return NAMES[static_cast<int>(look)];
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

bool ReadPng(const fs::path& path, Picture& picture) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
}

Look LookAt(const Picture& picture, int x, int y) {
    const unsigned char* pixel = &picture.rgb[3 * (static_cast<size_t>(y) * picture.width + x)];
    int r = pixel[0], g = pixel[1], b = pixel[2];
    if (r < 80 && g < 80 && b < 80) {
        return Look::DARK;
    }
    if (r > 220 && g > 220 && b > 220) {
        return Look::LIGHT;
    }
    if (r > 150 && g < 100 && b < 100) {
        return Look::PATH;
    }
    if (g > 90 && r < 80 && b < 110) {
        return Look::START;
    }
    return b > 140 && r < 80 && g < 120 ? Look::TARGET : Look::OTHER;
}

// What the cell must show: the start where the map has one, every target, the path when it is
// drawn, and otherwise walls dark and every other cell light.
Look Expected(const SolvedMaze& solved, int column, int row, bool pathShown) {
    const Maze& maze = solved.maze;
    if (maze.starts > 0 && Place{column, row} == maze.start) {
        return Look::START;
    }
    Cell cell = At(maze, {column, row});
    bool path = pathShown && solved.onPath[IndexOf(maze, {column, row})];
    return cell == Cell::TARGET ? Look::TARGET
           : cell == Cell::WALL ? Look::DARK
           : path               ? Look::PATH
                                : Look::LIGHT;
}

struct PictureCase {
    const char* name;
    std::string map;  // empty: the shipped maze
    bool noPath;
    bool pathShown;
    const char* caption;  // the caption's end, after the map's name and ": "; "" for none
};

void PrintTo(const PictureCase& c, std::ostream* out) {
    *out << c.name;
}

class SvgPicture : public InScratchDir<testing::TestWithParam<PictureCase>> {};

// Rendered at 4 pixels a unit, 40 a cell, the middle of each cell tells what it shows.
TEST_P(SvgPicture, ShowsEveryCellAsTheSolverFoundIt) {
    const PictureCase& c = GetParam();
    std::string map = c.map.empty() ? ReadFile(fs::path(MAPS_DIR) / "stdmap.txt") : c.map;
    Write("maze.txt", map);
    std::vector<std::string> arguments = {MAZERUN_PATH, "--svg", "maze.txt"};
    if (c.noPath) {
        arguments.push_back("--no-path");
    }
    Finished run = RunInDir(arguments, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string& svg = run.out;
    EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ")) << svg;
    EXPECT_NE(svg.find("<title>maze.txt</title>"), std::string::npos);
    std::string caption = *c.caption ? "maze.txt: " + std::string(c.caption) : "maze.txt";
    EXPECT_NE(svg.find(">" + caption + "</text>"), std::string::npos) << svg;
    if (c.noPath) {
        EXPECT_EQ(svg.find("steps"), std::string::npos) << "the sheet gives the answer away";
    }

    // In millimetres within A4 less a browser's print margins, and drawn to scale.
    std::smatch size;
    ASSERT_TRUE(
        std::regex_search(svg, size,
                          std::regex(R"re(<svg [^>]*width="([\d.]+)mm" height="([\d.]+)mm" )re"
                                     R"re(viewBox="([-\d.]+) ([-\d.]+) ([\d.]+) ([\d.]+)")re")));
    double width = std::stod(size[1]);
    double height = std::stod(size[2]);
    double x0 = std::stod(size[3]);
    double y0 = std::stod(size[4]);
    double viewWidth = std::stod(size[5]);
    double viewHeight = std::stod(size[6]);
    EXPECT_GT(width, 150);
    EXPECT_LE(width, 190);
    EXPECT_LE(height, 277);
    EXPECT_NEAR(width / height, viewWidth / viewHeight, 0.01);

    Write("maze.svg", svg);
    constexpr int SCALE = 4;
    int pixels = static_cast<int>(viewWidth) * SCALE;
    Finished render = RunInDir(
        {RSVG_CONVERT_PATH, "-w", std::to_string(pixels), "-o", "maze.png", "maze.svg"}, dir);
    ASSERT_EQ(render.status, 0) << render.err;
    Picture picture;
    ASSERT_TRUE(ReadPng(dir / "maze.png", picture));
    ASSERT_EQ(picture.width, pixels);

    SolvedMaze solved = Solved(map);
    int looks[6] = {};
    for (int row = 0; row < MAP_ROWS; row++) {
        for (int column = 0; column < MAP_COLUMNS; column++) {
            int x = static_cast<int>((column * SVG_CELL + SVG_CELL / 2 - x0) * SCALE);
            int y = static_cast<int>((row * SVG_CELL + SVG_CELL / 2 - y0) * SCALE);
            Look expected = Expected(solved, column, row, c.pathShown);
            Look seen = LookAt(picture, x, y);
            looks[static_cast<int>(seen)]++;
            EXPECT_EQ(LookName(seen), std::string(LookName(expected)))
                << "cell (" << column << ", " << row << ")";
        }
    }
    EXPECT_EQ(looks[static_cast<int>(Look::PATH)] > 0, c.pathShown);
}

const std::string TWO_TARGETS = Map({
    "X     ",
    "## ###",
    "M   X ",
});
const std::string NO_START = Map({"   X"});
const std::string NO_TARGET = Map({" M  "});

INSTANTIATE_TEST_SUITE_P(
    Maps, SvgPicture,
    testing::Values(PictureCase{"ShippedMaze", "", false, true, "shortest path 82 steps"},
                    // The sheet to solve in pencil names the map alone.
                    PictureCase{"ShippedMazeForPencil", "", true, false, ""},
                    PictureCase{"NoPath", Map({"M #X"}), false, false, "no path"},
                    // The path leads to the last target read; both are marked.
                    PictureCase{"TwoTargets", TWO_TARGETS, false, true, "shortest path 4 steps"},
                    PictureCase{"NoStart", NO_START, false, false, "no start (M) in the map"},
                    PictureCase{"NoTarget", NO_TARGET, false, false, "no target (X) in the map"}),
    [](const testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

// The legend names the path as what it is: a shortest one from the flood, else the search's.
TEST_F(SolverRun, SvgLegendSaysWhichSearchFoundThePath) {
    const std::pair<const char*, const char*> CASES[] = {
        {"bfs", ">shortest path</text>"},
        {"dfs", ">path found by dfs</text>"},
        {"astar", ">path found by astar</text>"},
    };
    Write("maze.txt", CorridorMap());
    for (auto [search, legend] : CASES) {
        Finished run = RunInDir({MAZERUN_PATH, "--svg", "-a", search, "maze.txt"}, dir);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(legend), std::string::npos) << search << "\n" << run.out;
    }
}

// The map's name in the title whole, and in the caption, as XML text: markup characters
// escaped, control characters and bytes that are no UTF-8 shown as "?"; the picture still
// renders.
TEST_F(SolverRun, SvgNamesTheMapInItsTitleSafely) {
    struct NameCase {
        std::string file;
        std::string title;
    };
    const NameCase CASES[] = {
        {"a<b>&\"c'.txt", "a&lt;b&gt;&amp;&quot;c'.txt"},
        {"tab\there\x1b[31m.txt", "tab?here?[31m.txt"},
        {"caf\xc3\xa9 \xe4\xb8\xad.txt", "caf\xc3\xa9 \xe4\xb8\xad.txt"},
        {"latin\xe9\xff.txt", "latin??.txt"},
    };
    for (const NameCase& c : CASES) {
        SCOPED_TRACE(c.title);
        Write(c.file, CorridorMap());
        Finished run = RunInDir({MAZERUN_PATH, "--svg", "--", c.file}, dir);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("<title>" + c.title + "</title>"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(">" + c.title + ": shortest path 7 steps</text>"),
                  std::string::npos);
        Write("named.svg", run.out);
        Finished render =
            RunInDir({RSVG_CONVERT_PATH, "-w", "264", "-o", "named.png", "named.svg"}, dir);
        EXPECT_EQ(render.status, 0) << render.err;
    }
}

// A long map name is cut in its middle, its start and its end kept around a "…", so that the
// caption takes its 72 characters and no more; a name that just fits is shown whole.
TEST_F(SolverRun, SvgCaptionCutsALongNameToItsWidth) {
    const std::string result = ": shortest path 7 steps";
    const size_t fits = 72 - result.size();
    for (size_t length : {fits, fits + 1, size_t{120}}) {
        SCOPED_TRACE(length);
        std::string name = std::string(length / 2, 'a') + std::string(length - length / 2 - 4, 'z');
        name += ".txt";
        Write(name, CorridorMap());
        Finished run = RunInDir({MAZERUN_PATH, "--svg", name}, dir);
        ASSERT_EQ(run.status, 0) << run.err;
        size_t end = run.out.find(result + "</text>");
        ASSERT_NE(end, std::string::npos) << run.out;
        size_t start = run.out.rfind('>', end) + 1;
        std::string caption = run.out.substr(start, end + result.size() - start);
        size_t characters = std::count_if(caption.begin(), caption.end(),
                                          [](char c) { return (c & 0xC0) != 0x80; });
        EXPECT_EQ(characters, std::min<size_t>(length + result.size(), 72)) << caption;
        if (length == fits) {
            EXPECT_EQ(caption, name + result);
        } else {
            size_t kept = (fits - 1) / 2;
            EXPECT_EQ(caption, name.substr(0, fits - 1 - kept) + "\u2026" +
                                   name.substr(name.size() - kept) + result);
        }
    }
}

// Whether standard output is a terminal or not, --svg and --directions print and draw nothing:
// no escape sequence reaches the terminal, and no key is waited for.
TEST_F(SolverRun, SvgAndDirectionsOnATerminalPrintOnly) {
    for (const char* option : {"--svg", "--directions"}) {
        SCOPED_TRACE(option);
        PtyHandle run = Start({option, "maze.txt"});
        ASSERT_TRUE(run);
        EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
        const std::string& out = Output(*run);
        EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
        EXPECT_EQ(out.find("Mazeworth"), std::string::npos);
        EXPECT_TRUE(out.ends_with(std::string(option) == "--svg"
                                      ? "</svg>\r\n"
                                      : "right 7\r\nshortest path 7 steps, 7 cells reached\r\n"))
            << out;
    }
}

// ---- The route in words ----

struct DirectionsCase {
    const char* name;
    std::string map;
    std::string out;
};

void PrintTo(const DirectionsCase& c, std::ostream* out) {
    *out << c.name;
}

class Directions : public InScratchDir<testing::TestWithParam<DirectionsCase>> {};

TEST_P(Directions, TellTheRouteThenTheResult) {
    Write("maze.txt", GetParam().map);
    Finished run = RunInDir({MAZERUN_PATH, "--directions", "maze.txt"}, dir);
    EXPECT_EQ(run.out, GetParam().out);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, Directions,
    testing::Values(
        DirectionsCase{"Corridor", CorridorMap(),
                       "right 7\nshortest path 7 steps, 7 cells reached\n"},
        DirectionsCase{"NextDoor", Map({"XM"}), "left 1\nshortest path 1 step, 1 cell reached\n"},
        // Every heading, runs of one joined, and the last move ends on the target.
        DirectionsCase{"Winding",
                       Map({
                           "#####",
                           "# X #",
                           "# # #",
                           "#  M#",
                       }),
                       "up 2, left 1\nshortest path 3 steps, 7 cells reached\n"},
        DirectionsCase{"AllFour",
                       Map({
                           "    X",
                           " ####",
                           " #M  ",
                           " ### ",
                           "     ",
                       }),
                       "right 2, down 2, left 4, up 4, right 4\n"
                       "shortest path 16 steps, 16 cells reached\n"},
        DirectionsCase{"NoPath", Map({"M #X"}), "no path\nno path, 2 cells reached\n"},
        DirectionsCase{"NoStart", NO_START,
                       "no start (M) in the map\nno start (M) in the map, 3 cells reached\n"},
        DirectionsCase{"NoTarget", NO_TARGET,
                       "no target (X) in the map\nno target (X) in the map, 4 cells reached\n"},
        DirectionsCase{"SeveralStarts", Map({"M M X"}),
                       "right 2\nshortest path 2 steps, last of 2 starts, 4 cells reached\n"}),
    [](const testing::TestParamInfo<DirectionsCase>& info) { return info.param.name; });

// Two routes of 10 steps lead from M, one leaving it to the left, one down, and both reach the
// cell below M's left neighbour in 2 steps. A* takes a cell again only at a lower cost, so the
// route it marks is the one that reached that cell first: the one leaving M to the left.
TEST_F(SolverRun, AStarMarksTheRouteThatReachedACellFirst) {
    Write("maze.txt", Map({"   X", "  ##", " # M", "    "}));
    Finished run = RunInDir({MAZERUN_PATH, "--directions", "-a", "astar", "maze.txt"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with("left 1, down 1, left 2, ")) << run.out;
    EXPECT_NE(run.out.find("\nastar: path 10 steps, "), std::string::npos) << run.out;
}

// ---- The recording ----

// A screen as a person sees it: every cell's text and colours, and whether the cursor shows.
struct Screen {
    std::vector<screentest::ScreenCell> cells;
    bool cursorVisible;
};

Screen Snapshot(const PtyRun& run) {
    Screen screen = {{}, CursorVisible(run)};
    for (int row = 1; row <= 25; row++) {
        for (int column = 1; column <= 80; column++) {
            screen.cells.push_back(screentest::CellAt(run, column, row));
        }
    }
    return screen;
}

void ExpectSameScreen(const Screen& replayed, const Screen& live) {
    for (size_t i = 0; i < live.cells.size(); i++) {
        const screentest::ScreenCell& a = replayed.cells[i];
        const screentest::ScreenCell& b = live.cells[i];
        ASSERT_TRUE(a.text == b.text && a.fg == b.fg && a.bg == b.bg && a.blink == b.blink &&
                    a.reverse == b.reverse)
            << "cell (" << i % 80 + 1 << ", " << i / 80 + 1 << "): replayed \"" << a.text << "\" "
            << a.fg << "/" << a.bg << ", live \"" << b.text << "\" " << b.fg << "/" << b.bg;
    }
    EXPECT_EQ(replayed.cursorVisible, live.cursorVisible);
}

struct CastEvent {
    double seconds;
    std::string text;  // as the JSON has it, escapes and all
};

// The recording's events, each line checked for the shape players read: `[seconds, "o",
// "text"]`, the seconds with six decimals and the text a JSON string whose every backslash
// escapes something. Read by hand: a regular expression recurses once a character, too deep for
// a whole screen's event.
std::vector<CastEvent> Events(const std::string& cast) {
    std::vector<CastEvent> events;
    std::istringstream lines(cast);
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
        size_t point = line.find('.');
        size_t text = line.find(", \"o\", \"");
        bool shaped = line.starts_with("[") && point != std::string::npos && point > 1 &&
                      text == point + 7 && line.ends_with("\"]") && line.size() >= text + 10;
        for (size_t i = 1; shaped && i < text; i++) {
            shaped = i == point || isdigit(static_cast<unsigned char>(line[i]));
        }
        std::string escaped = shaped ? line.substr(text + 8, line.size() - text - 10) : "";
        for (size_t i = 0; shaped && i < escaped.size(); i++) {
            if (escaped[i] == '\\') {
                i++;
                shaped = i < escaped.size() &&
                         std::string("\"\\/bfnrtu").find(escaped[i]) != std::string::npos;
            } else {
                shaped = escaped[i] != '"' && static_cast<unsigned char>(escaped[i]) >= 0x20;
            }
        }
        EXPECT_TRUE(shaped) << line;
        if (shaped) {
            events.push_back({std::stod(line.substr(1, text - 1)), escaped});
        }
    }
    return events;
}

using CastRun = SolverRun;

// Replayed by asciinema on a terminal of its own, the recording ends on exactly the screen the run
// left for its key; the bytes it replays are those the run's terminal received, up to there.
TEST_F(CastRun, ReplaysToTheFinishedScreen) {
    PtyHandle run = Start({"-d", "5", "--cast", "run.cast", MAPS_DIR "/stdmap.txt"});
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForRowText(*run, 1, "shortest path 82 steps", TIMEOUT_MS)) << ScreenText(*run);
    WaitForQuiet(*run, 200, TIMEOUT_MS);
    std::string shown = Output(*run);
    Screen finished = Snapshot(*run);
    SendKeys(*run, "q");
    ASSERT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));

    PtyHandle replay = StartOnPty({ASCIINEMA_PATH, "cat", "run.cast"}, 80, 25, dir.string());
    ASSERT_TRUE(replay);
    ASSERT_EQ(WaitForExit(*replay, TIMEOUT_MS), (ExitStatus{0, 0})) << Output(*replay);
    ExpectSameScreen(Snapshot(*replay), finished);
    const std::string& replayed = Output(*replay);
    EXPECT_TRUE(Output(*run).starts_with(replayed));
    EXPECT_GE(replayed.size(), shown.size());
}

// The header as the format has it, and each event at the time it was sent: never earlier than
// the one before it, and the flood's pauses in the times.
TEST_F(CastRun, RecordsTheRealTimes) {
    time_t before = time(nullptr);
    PtyHandle run = Start({"-d", "100", "--cast", "run.cast", "maze.txt"});
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForRowText(*run, 1, "shortest path 7 steps", TIMEOUT_MS)) << ScreenText(*run);
    SendKeys(*run, " ");
    ASSERT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
    time_t after = time(nullptr);

    std::string cast = Read("run.cast");
    std::smatch header;
    ASSERT_TRUE(std::regex_search(
        cast, header,
        std::regex(R"(^\{"version": 2, "width": 80, "height": 25, "timestamp": (\d+), )"
                   R"("env": \{"TERM": "xterm-256color"\}\}\n)")))
        << cast.substr(0, 200);
    EXPECT_GE(std::stoll(header[1]), before);
    EXPECT_LE(std::stoll(header[1]), after);
    std::vector<CastEvent> events = Events(cast);
    // The screen, then each of the 7 cells as it came, and the finished screen.
    ASSERT_GE(events.size(), 8u);
    for (size_t i = 1; i < events.size(); i++) {
        EXPECT_GE(events[i].seconds, events[i - 1].seconds) << "event " << i;
    }
    // A pause after each of the 7 cells, the last before the finished screen.
    EXPECT_GE(events.back().seconds, 0.7);
    EXPECT_NE(events.back().text.find("shortest path 7 steps"), std::string::npos);
}

// What cannot be recorded is said before anything is drawn, and no file of the user's is
// written over; a recording cut short by a failed write is said at the end, after a run that
// showed as always.
struct CastFaultCase {
    const char* name;
    std::string prefix;  // shell commands before mazerun
    std::vector<std::string> arguments;
    std::string existing;  // run.cast's bytes before the run; empty: none
    int columns;
    bool drawn;        // the run shows the solved maze, and waits for a key
    std::string said;  // on the terminal, after the run
    bool castLeft;     // run.cast is there afterwards
};

void PrintTo(const CastFaultCase& c, std::ostream* out) {
    *out << c.name;
}

class CastFault : public InScratchDir<testing::TestWithParam<CastFaultCase>> {};

TEST_P(CastFault, IsSaidAndLeavesNoFileOfTheUsersChanged) {
    const CastFaultCase& c = GetParam();
    Write("maze.txt", CorridorMap());
    if (!c.existing.empty()) {
        Write("run.cast", c.existing);
    }
    std::string command = c.prefix + "exec \"$0\" \"$@\"";
    std::vector<std::string> argv = {"/bin/sh", "-c", command, MAZERUN_PATH};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    PtyHandle run = StartOnPty(argv, c.columns, 25, dir.string());
    ASSERT_TRUE(run);
    if (c.drawn) {
        ASSERT_TRUE(WaitForRowText(*run, 1, "shortest path 7 steps", TIMEOUT_MS))
            << ScreenText(*run);
        SendKeys(*run, "q");
    }
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{1, 0}));
    const std::string& out = Output(*run);
    EXPECT_NE(out.find(c.said), std::string::npos) << out;
    EXPECT_EQ(out.find("Mazeworth") != std::string::npos, c.drawn);
    EXPECT_EQ(fs::exists(dir / "run.cast"), c.castLeft);
    if (!c.existing.empty()) {
        EXPECT_EQ(Read("run.cast"), c.existing);
    }
}

const std::vector<std::string> CAST_RUN = {"-d", "0", "--cast", "run.cast", "maze.txt"};

INSTANTIATE_TEST_SUITE_P(
    Cases, CastFault,
    testing::Values(
        CastFaultCase{"FileThere", "", CAST_RUN, "mine\n", 80, false,
                      "mazerun: run.cast exists; the recording goes to a new file\r\n", true},
        CastFaultCase{"NoSuchDirectory",
                      "",
                      {"--cast", "nowhere/run.cast", "maze.txt"},
                      "",
                      80,
                      false,
                      "mazerun: cannot create nowhere/run.cast: No such file or directory\r\n",
                      false},
        // The file made for the recording goes again when the run cannot begin.
        CastFaultCase{"TerminalTooSmall", "", CAST_RUN, "", 60, false,
                      "mazerun: the terminal is 60x25; it needs at least 80x24", false},
        CastFaultCase{"FileSizeLimit", "ulimit -f 1; ", CAST_RUN, "", 80, true,
                      "mazerun: cannot write the recording run.cast: File too large\r\n", true},
        // Every write went through, but the recording is not on the disk until it is synced,
        // and that fails: said as a write that failed. (A sanitizer's runtime lets the
        // preloaded library come before it.)
        CastFaultCase{"SyncFails",
                      "export LD_PRELOAD=" FSYNC_FAILS_PATH
                      " ASAN_OPTIONS=$ASAN_OPTIONS:verify_asan_link_order=0; ",
                      CAST_RUN, "", 80, true,
                      "mazerun: cannot write the recording run.cast: Input/output error\r\n",
                      true}),
    [](const testing::TestParamInfo<CastFaultCase>& info) { return info.param.name; });

// With standard output a file there is no screen to record: said, and no file made.
TEST_F(CastRun, NeedsATerminal) {
    Finished run = RunInDir({MAZERUN_PATH, "--cast", "run.cast", "maze.txt"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "mazerun: --cast records the screen, but standard output is not a terminal\n");
    EXPECT_FALSE(fs::exists(dir / "run.cast"));
}

}  // namespace
