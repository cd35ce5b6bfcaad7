// The prompts of both real programs on an 80x25 pseudo-terminal, in a scratch directory of maps:
// mazepad's Load prompt on row 25 and mazerun's map prompt on row 2, typed as a terminal sends
// the keys, the line read back cell by cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_checks.h"
#include "solver_run.h"

using namespace solverrun;

namespace {

constexpr char F4[] = "\x1bOS";
constexpr char HOME_KEY[] = "\x1b[H";
constexpr char LEFT[] = "\x1b[D";

// Where a program asks for a map name, and how it shows the name it took.
struct Program {
    const char* name;
    bool editor;
    int row;     // the prompt's
    int column;  // where the typed line begins
};

const Program EDITOR = {"Mazepad", true, 25, 17};  // "Load File > " from column 5
// "please specify a valid mapfile > " below the row that says why nosuch.txt is no map
const Program SOLVER = {"Mazerun", false, 2, 34};

void PrintTo(const Program& program, std::ostream* out) {
    *out << program.name;
}

// The maps a name is completed from; the home directory is one of the scratch directory's own.
class PromptRun : public SolverRun {
protected:
    void SetUp() override {
        SolverRun::SetUp();
        for (const char* name : {"maze1.txt", "maze2.txt", "maps/deep.txt", "home/mine.txt"}) {
            WriteCorridor(name);
        }
    }
    std::string Home() const { return (dir / "home").string(); }

    // The program at its prompt, nothing typed yet.
    PtyHandle StartAtPrompt(const Program& program) {
        std::vector<std::string> arguments = {MAZERUN_PATH, "-m", "nosuch.txt", "-d", "0"};
        if (program.editor) {
            arguments = {MAZEPAD_PATH, "maze.txt"};
        }
        PtyHandle run = StartOnPty(arguments, 80, 25, dir.string(), {"HOME=" + Home()});
        if (!run) {
            return run;
        }
        if (program.editor) {
            EXPECT_TRUE(WaitForRowText(*run, 1, "maze.txt", TIMEOUT_MS)) << ScreenText(*run);
            SendKeys(*run, F4);
        }
        EXPECT_TRUE(
            WaitForRowText(*run, program.row, program.editor ? "Load File > " : PROMPT, TIMEOUT_MS))
            << ScreenText(*run);
        return run;
    }

    // The typed line as the prompt's row shows it, from its first column to the last but one.
    static std::string Line(const PtyRun& run, const Program& program) {
        return RowText(run, program.row).substr(program.column - 1, 80 - program.column);
    }

    // Waits until the prompt's row shows the line (padded with blanks to its end) and the program
    // has drawn all it will.
    static testing::AssertionResult ShowsLine(PtyRun& run, const Program& program,
                                              const std::string& line) {
        std::string want = line + std::string(80 - program.column - line.size(), ' ');
        WaitForRowText(run, program.row, line, TIMEOUT_MS);
        WaitForQuiet(run, 100, TIMEOUT_MS);
        if (Line(run, program) != want) {
            return testing::AssertionFailure()
                   << "line is \"" << Line(run, program) << "\"\n  want \"" << want << "\"\n"
                   << ScreenText(run);
        }
        return testing::AssertionSuccess();
    }

    // Every row but one as the snapshot has it, in its text and its colours.
    static testing::AssertionResult RowsAsBefore(const PtyRun& run,
                                                 const std::vector<std::string>& before,
                                                 int except) {
        std::vector<std::string> now = screenchecks::Snapshot(run);
        for (int row = 1; row <= 25; row++) {
            if (row != except &&
                (now[row - 1] != before[row - 1] || now[25 + row - 1] != before[25 + row - 1])) {
                return testing::AssertionFailure() << "row " << row << " is\n"
                                                   << now[row - 1] << "\n"
                                                   << now[25 + row - 1] << "\nwas\n"
                                                   << before[row - 1] << "\n"
                                                   << before[25 + row - 1];
            }
        }
        return testing::AssertionSuccess();
    }

    // Enter, and the map the program then loaded, by the name it shows for it.
    static testing::AssertionResult Takes(PtyRun& run, const Program& program,
                                          const std::string& name) {
        SendKeys(run, "\r");
        std::string shown = program.editor ? "loaded " + name : name;
        bool found =
            program.editor ? WaitForRowText(run, 25, shown, TIMEOUT_MS) : WaitForMaze(run, shown);
        if (!found) {
            return testing::AssertionFailure() << "no \"" << shown << "\":\n" << ScreenText(run);
        }
        return testing::AssertionSuccess();
    }
};

struct LineCase {
    const char* name;
    std::string keys;   // typed at the prompt
    std::string line;   // the line it then shows
    int cursor;         // the cursor's column in the line, from 0
    std::string taken;  // the map then loaded: $HOME for the home directory
};

void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.name;
}

const LineCase LINE_CASES[] = {
    {"CtrlAToTheStart", "maze1.txt\x01", "maze1.txt", 0, "maze1.txt"},
    {"CtrlEToTheEnd", "aze1\x01m\x05.txt", "maze1.txt", 9, "maze1.txt"},
    // maze1.txt and maze2.txt agree as far as "maze"; maps/ does not begin "maz".
    {"TabToWhereTheMatchesAgree", "maz\t", "maze", 4, ""},
    {"TabCompletesTheOnlyMatch", "maz\t1\t", "maze1.txt", 9, "maze1.txt"},
    {"TabAddsASlashToADirectory", "map\t", "maps/", 5, ""},
    {"TabWithinADirectory", "map\td\t", "maps/deep.txt", 13, "maps/deep.txt"},
    {"TabCompletesBeforeTheCursor", "mapsxyz\x1b[D\x1b[D\x1b[D/d\t", "maps/deep.txtxyz", 13, ""},
    {"TabWithoutAMatchChangesNothing", "maze9\t\t", "maze9", 5, ""},
    {"TildeIsTheHomeDirectory", "~/mi\t", "~/mine.txt", 10, "$HOME/mine.txt"},
    {"TildeSlashAlone", "~/\t", "~/mine.txt", 10, "$HOME/mine.txt"},
};

class PromptLine : public PromptRun,
                   public testing::WithParamInterface<std::tuple<Program, LineCase>> {};

// The line as typed and edited, the cursor where the keys left it; then what Enter takes.
TEST_P(PromptLine, ShowsTheEditedLineAndTakesIt) {
    const auto& [program, c] = GetParam();
    PtyHandle run = StartAtPrompt(program);
    ASSERT_TRUE(run);
    SendKeys(*run, c.keys);
    EXPECT_TRUE(ShowsLine(*run, program, c.line));
    EXPECT_EQ(CursorPos(*run), (CursorPlace{program.column + c.cursor, program.row}));
    EXPECT_TRUE(CursorVisible(*run));
    if (!c.taken.empty()) {
        std::string taken = c.taken;
        if (taken.starts_with("$HOME")) {
            taken.replace(0, 5, Home());
        }
        EXPECT_TRUE(Takes(*run, program, taken));
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, PromptLine,
                         testing::Combine(testing::Values(EDITOR, SOLVER),
                                          testing::ValuesIn(LINE_CASES)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    std::get<1>(info.param).name;
                         });

class PromptList : public PromptRun, public testing::WithParamInterface<Program> {
protected:
    // The row a list shows on: below the prompt, or above it on the bottom row.
    int ListRow() const { return GetParam().row < 25 ? GetParam().row + 1 : GetParam().row - 1; }
};

// A Tab that adds nothing lists nothing; the second in a row lists the matches, directories with
// their "/", in the prompt's colours; the next key gives the row back as it was.
TEST_P(PromptList, SecondTabListsTheMatchesUntilTheNextKey) {
    const Program& program = GetParam();
    fs::create_directory(dir / "mazes");
    PtyHandle run = StartAtPrompt(program);
    ASSERT_TRUE(run);
    SendKeys(*run, "maze");
    ASSERT_TRUE(ShowsLine(*run, program, "maze"));
    std::vector<std::string> before = screenchecks::Snapshot(*run);
    SendKeys(*run, "\t");
    ASSERT_TRUE(ShowsLine(*run, program, "maze"));
    EXPECT_EQ(screenchecks::Snapshot(*run), before);

    SendKeys(*run, "\t");
    const std::string list = "maze.txt  maze1.txt  maze2.txt  mazes/";
    ASSERT_TRUE(WaitForRowText(*run, ListRow(), list, TIMEOUT_MS)) << ScreenText(*run);
    ASSERT_TRUE(WaitForQuiet(*run, 100, TIMEOUT_MS));
    EXPECT_EQ(RowText(*run, ListRow()), list + std::string(80 - list.size(), ' '));
    for (int column = 1; column <= 80; column++) {
        ScreenCell cell = CellAt(*run, column, ListRow());
        if (cell.text != " ") {
            EXPECT_EQ(cell.fg, LIGHT_GREY) << "column " << column;
        }
        EXPECT_EQ(cell.bg, BLACK) << "column " << column;
    }
    EXPECT_EQ(CursorPos(*run), (CursorPlace{program.column + 4, program.row}));

    SendKeys(*run, "1");
    ASSERT_TRUE(ShowsLine(*run, program, "maze1"));
    EXPECT_TRUE(RowsAsBefore(*run, before, program.row));
    SendKeys(*run, "\t");
    ASSERT_TRUE(ShowsLine(*run, program, "maze1.txt"));
    EXPECT_TRUE(Takes(*run, program, "maze1.txt"));
}

// More matches than one row holds: as many as fit in 79 columns, the last cut, and "…" for the
// rest.
TEST_P(PromptList, ARowOfMatchesEndsInAnEllipsisWhenMoreAreLeftOut) {
    const Program& program = GetParam();
    std::string all;
    for (int i = 10; i < 30; i++) {
        std::string name = "many-" + std::to_string(i) + ".txt";
        Write(name, CorridorMap());
        all += (all.empty() ? "" : "  ") + name;
    }
    PtyHandle run = StartAtPrompt(program);
    ASSERT_TRUE(run);
    SendKeys(*run, "man\t\t");
    ASSERT_TRUE(ShowsLine(*run, program, "many-"));
    ASSERT_TRUE(WaitForRowText(*run, ListRow(), "many-10.txt  many-11.txt", TIMEOUT_MS))
        << ScreenText(*run);
    ASSERT_TRUE(WaitForQuiet(*run, 100, TIMEOUT_MS));
    EXPECT_EQ(RowText(*run, ListRow()), all.substr(0, 78) + "\u2026 ");
}

// The prompt ends with the list shown: the row is given back. The editor's Esc leaves the grid
// as it was; the solver says why on the next row, the list's, and asks again below it.
TEST_P(PromptList, TheListGoesWhenThePromptEnds) {
    const Program& program = GetParam();
    PtyHandle run = StartAtPrompt(program);
    ASSERT_TRUE(run);
    std::vector<std::string> before = screenchecks::Snapshot(*run);
    SendKeys(*run, "maze\t\t");
    ASSERT_TRUE(WaitForRowText(*run, ListRow(), "maze.txt  maze1.txt  maze2.txt", TIMEOUT_MS))
        << ScreenText(*run);
    if (program.editor) {
        SendKeys(*run, "\x1b");
        ASSERT_TRUE(WaitForRowText(*run, 25, "cancelled", TIMEOUT_MS)) << ScreenText(*run);
        ASSERT_TRUE(WaitForQuiet(*run, 100, TIMEOUT_MS));
        EXPECT_TRUE(RowsAsBefore(*run, before, 25));
    } else {
        SendKeys(*run, "\r");
        ASSERT_TRUE(WaitForRowText(*run, 4, PROMPT, TIMEOUT_MS)) << ScreenText(*run);
        ASSERT_TRUE(WaitForQuiet(*run, 100, TIMEOUT_MS));
        EXPECT_EQ(RowText(*run, 4), PROMPT + std::string(80 - sizeof PROMPT + 1, ' '));
        EXPECT_TRUE(RowText(*run, 3).starts_with("cannot read maze: No such file or directory "))
            << RowText(*run, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, PromptList, testing::Values(EDITOR, SOLVER),
                         [](const auto& info) { return std::string(info.param.name); });

class PromptScroll : public PromptRun, public testing::WithParamInterface<Program> {};

// A line wider than its room: "<" at its first column while text is hidden before, ">" at its
// last while text is hidden after, both in the prompt's colours, and the cursor never on a mark.
TEST_P(PromptScroll, MarksShowWhereTextIsHidden) {
    const Program& program = GetParam();
    const int width = 80 - program.column;  // the line's columns
    std::string name;
    for (int i = 0; i < 120; i++) {
        name += static_cast<char>('a' + i % 26);
    }
    PtyHandle run = StartAtPrompt(program);
    ASSERT_TRUE(run);
    SendKeys(*run, name);
    // The end shows after "<", the cursor in the last column after it.
    EXPECT_TRUE(ShowsLine(*run, program, "<" + name.substr(name.size() - (width - 2))));
    EXPECT_EQ(CursorPos(*run), (CursorPlace{79, program.row}));
    ScreenCell before = CellAt(*run, program.column, program.row);
    EXPECT_EQ(before.fg, LIGHT_GREY);
    EXPECT_EQ(before.bg, BLACK);

    // Home and Ctrl+A: the start shows, then ">" where the line goes on.
    for (const char* key : {HOME_KEY, "\x01"}) {
        SendKeys(*run, std::string(key) + "\x05");
        ASSERT_TRUE(ShowsLine(*run, program, "<" + name.substr(name.size() - (width - 2))));
        SendKeys(*run, key);
        EXPECT_TRUE(ShowsLine(*run, program, name.substr(0, width - 1) + ">"));
        EXPECT_EQ(CursorPos(*run), (CursorPlace{program.column, program.row}));
        ScreenCell after = CellAt(*run, 79, program.row);
        EXPECT_EQ(after.text, ">");
        EXPECT_EQ(after.fg, LIGHT_GREY);
        EXPECT_EQ(after.bg, BLACK);
    }

    // Hidden on both sides: the cursor moved back from the end past the room's width.
    SendKeys(*run, "\x05");
    for (int i = 0; i < width; i++) {
        SendKeys(*run, LEFT);
    }
    // The cursor before the first character that showed: it shows in the column after "<".
    const size_t cursorAt = name.size() - width;
    EXPECT_TRUE(ShowsLine(*run, program, "<" + name.substr(cursorAt, width - 2) + ">"));
    EXPECT_EQ(CursorPos(*run), (CursorPlace{program.column + 1, program.row}));

    // Erased back from the end until it fits: the line shows whole again, without marks.
    SendKeys(*run, "\x05" + std::string(name.size() - (width - 2), '\x7f'));
    EXPECT_TRUE(ShowsLine(*run, program, name.substr(0, width - 2)));
    EXPECT_EQ(CursorPos(*run), (CursorPlace{program.column + width - 2, program.row}));
}

INSTANTIATE_TEST_SUITE_P(Programs, PromptScroll, testing::Values(EDITOR, SOLVER),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
