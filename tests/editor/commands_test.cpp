// F2, F3 and F4 as the key loop hands them over, with the typed names coming from a pipe in
// place of standard input, and row 25 read back from the console's own copy of the screen.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "as_nobody.h"
#include "console/keys.h"
#include "editor_fixture.h"
#include "editor_model.h"
#include "scratch_dir.h"

namespace fs = std::filesystem;
using editormodel::KeyCodes;

namespace {

class CommandTest : public InScratchDir<EditorTest> {
protected:
    // In a directory of its own, so that names on row 25 are short and fit.
    void SetUp() override {
        InScratchDir::SetUp();
        home = fs::current_path();
        fs::current_path(dir);
        keptInput = dup(STDIN_FILENO);
        ASSERT_GE(keptInput, 0);
    }
    void TearDown() override {
        dup2(keptInput, STDIN_FILENO);
        close(keptInput);
        fs::current_path(home);
        InScratchDir::TearDown();
    }

    // maze.mzw read and edited once, it and other.mzw read-only.
    void EditReadOnlyMaze() {
        std::ofstream("maze.mzw") << "M X\n";
        std::ofstream("other.mzw") << "other";
        ASSERT_EQ(chmod("maze.mzw", 0444), 0);
        ASSERT_EQ(chmod("other.mzw", 0444), 0);
        ASSERT_TRUE(SetFileName(editor, "maze.mzw"));
        std::string message;
        ASSERT_EQ(LoadMaze(editor, message), LoadOutcome::READ);
        Press('.');
    }

    // Standard input from now on: these bytes, then its end.
    void Typed(const std::string& text) {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        ASSERT_EQ(write(ends[1], text.data(), text.size()), ssize_t(text.size()));
        close(ends[1]);
        dup2(ends[0], STDIN_FILENO);
        close(ends[0]);
    }

    void PressKey(int scan) { Press(KEY_EXTENDED, scan); }
    // F4 with edits unsaved asks first, and F4 again loads.
    void LoadAnyway() {
        PressKey(SCAN_F4);
        ASSERT_EQ(RowText(25).find("unsaved edits: F4 again to load"), 4u) << RowText(25);
        PressKey(SCAN_F4);
    }

    // The message as row 25 shows it: from column 5, the rest blank.
    static std::string Saying(const std::string& message) {
        return "    " + message + std::string(76 - message.size(), ' ');
    }

    static std::string Read(const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            names.insert(fs::relative(entry.path(), dir).string());
        }
        return names;
    }
    void StartOn(const std::string& name) {
        ASSERT_TRUE(SetFileName(editor, name));
        FillPattern(11);
        editor.dirty = 1;
    }

    fs::path home;
    int keptInput = -1;
};

struct FailingSave {
    const char* name;
    const char* message;
};

class FailingSaveTest : public CommandTest, public testing::WithParamInterface<FailingSave> {};

// A save that fails keeps the old file and the grid, says why until the next key, and the edits
// still count as unsaved.
TEST_P(FailingSaveTest, SaysWhyUntilTheNextKey) {
    std::ofstream("old.mzw") << "old";
    fs::create_directory("dir");
    std::set<std::string> names = Names();
    StartOn(GetParam().name);

    PressKey(SCAN_F2);
    EXPECT_EQ(RowText(25), Saying(GetParam().message));
    EXPECT_TRUE(GridUnchanged());
    EXPECT_EQ(Read("old.mzw"), "old");
    EXPECT_EQ(Names(), names);
    EXPECT_TRUE(editor.dirty);

    Press(KEY_EXTENDED, SCAN_RIGHT);
    EXPECT_EQ(RowText(25), std::string(80, ' '));
}

const FailingSave FAILING_SAVES[] = {
    {"no/such/maze.mzw", "cannot save no/such/maze.mzw: No such file or directory"},
    {"dir", "cannot save dir: Is a directory"},
    {"old.mzw/maze.mzw", "cannot save old.mzw/maze.mzw: Not a directory"},
    // A name's control characters show as "?" instead of moving the cursor.
    {"no\x1b[2J\ndir/m", "cannot save no?[2J?dir/m: No such file or directory"},
};

INSTANTIATE_TEST_SUITE_P(Names, FailingSaveTest, testing::ValuesIn(FAILING_SAVES));

TEST_F(CommandTest, SaveSaysSavedAndTheName) {
    StartOn("maze.mzw");
    PressKey(SCAN_F2);
    EXPECT_EQ(RowText(25), Saying("saved maze.mzw"));
    EXPECT_EQ(Read("maze.mzw").size(), 23u * 27u);
    EXPECT_FALSE(editor.dirty);
}

// Empty lines wait on; the whole line is the name, the blanks around it trimmed and those
// within kept, and nothing of it is left for the next prompt.
TEST_F(CommandTest, SaveAsTakesTheWholeLineAndLeavesNothingForTheNextPrompt) {
    StartOn("maze.mzw");
    Typed("\n  \n  my maze.mzw \t\n");
    PressKey(SCAN_F3);
    EXPECT_EQ(editor.fileName, "my maze.mzw");
    EXPECT_STREQ(editor.recoveryPlaces[0].path, "my maze.mzw.save");
    EXPECT_EQ(Names(), std::set<std::string>{"my maze.mzw"});
    EXPECT_EQ(Read("my maze.mzw").size(), 23u * 27u);
    EXPECT_EQ(RowText(25), Saying("saved my maze.mzw"));
    EXPECT_FALSE(editor.dirty);

    // The next prompt reads its own answer: at the end of input it takes none.
    Typed("");
    PressKey(SCAN_F4);
    EXPECT_EQ(editor.fileName, "my maze.mzw");
    EXPECT_TRUE(GridUnchanged());
    EXPECT_EQ(Names(), std::set<std::string>{"my maze.mzw"});
}

// Read as the solver reads it: the cells the file does not reach are walls, and the grid is the
// file's, unmodified.
TEST_F(CommandTest, LoadMakesTheCellsTheFileDoesNotReachWalls) {
    std::ofstream("short.mzw") << "M\n\n X\n";
    StartOn("maze.mzw");
    Typed("short.mzw\n");
    LoadAnyway();
    EXPECT_EQ(RowText(25), Saying("loaded short.mzw"));
    for (int y = 0; y < MAP_ROWS; y++) {
        for (int x = 0; x < MAP_COLUMNS; x++) {
            Cell expected = x == 0 && y == 0   ? Cell::START
                            : x == 0 && y == 2 ? Cell::FREE
                            : x == 1 && y == 2 ? Cell::TARGET
                                               : Cell::WALL;
            ASSERT_EQ(GridCell(editor, x, y), expected) << "cell (" << x << ", " << y << ")";
        }
    }
    EXPECT_FALSE(editor.dirty);
    EXPECT_EQ(TitleText(editor).find("short.mzw  no path"), 23u) << TitleText(editor);
}

// The name stays the old file's, so the next save cannot replace what was never read.
TEST_F(CommandTest, LoadOfADirectorySaysSoAndKeepsTheName) {
    fs::create_directory("maps");
    StartOn("maze.mzw");
    Typed("maps\n");
    LoadAnyway();
    EXPECT_EQ(RowText(25), Saying("cannot read maps: Is a directory"));
    EXPECT_EQ(editor.fileName, "maze.mzw");
    EXPECT_STREQ(editor.recoveryPlaces[0].path, "maze.mzw.save");
    EXPECT_TRUE(GridUnchanged());
}

struct Overwrite {
    const char* name;
    const char* typed;  // at the Save As prompt, then the answer to the question, if any
    bool asks;
    bool replaced;  // other.mzw written with the grid
    const char* fileName;
};

class OverwriteTest : public CommandTest, public testing::WithParamInterface<Overwrite> {};

// Save As onto a file the editor did not last read or write, or one changed on disk since, asks
// first; only y replaces it, any other key leaves it and the name as they were.
TEST_P(OverwriteTest, SaveAsAsksBeforeReplacingAFile) {
    const Overwrite& c = GetParam();
    std::ofstream("other.mzw") << "other";
    std::ofstream("maze.mzw") << "M X\n";
    ASSERT_TRUE(SetFileName(editor, "maze.mzw"));
    std::string message;
    ASSERT_EQ(LoadMaze(editor, message), LoadOutcome::READ);
    if (std::string(c.name).starts_with("OwnChanged")) {
        std::ofstream("maze.mzw") << "X M\n";
    }
    Press('.');
    Typed(c.typed);
    PressKey(SCAN_F3);
    std::string typed = c.typed;
    std::string asked =
        typed.substr(0, typed.find('\n')) + " exists: y to overwrite, any other key to cancel";
    if (c.asks) {
        EXPECT_EQ(RowText(25), Saying(asked));
        EXPECT_EQ(editor.fileName, "maze.mzw");
        ASSERT_EQ(editor.asking, Question::OVERWRITE);
        std::string answer = c.typed;
        Press(answer.back());
    }
    EXPECT_EQ(editor.fileName, c.fileName);
    EXPECT_EQ(Read("other.mzw").size(), c.replaced ? 23u * 27u : 5u);
    EXPECT_EQ(bool(editor.dirty), !c.replaced && std::string(c.name) != "OwnUnchanged");
    EXPECT_EQ(RowText(25), c.replaced ? Saying("saved other.mzw")
                           : c.asks   ? std::string(80, ' ')
                                      : Saying("saved maze.mzw"));
}

const Overwrite OVERWRITES[] = {
    {"AnotherFileThenY", "other.mzw\ny", true, true, "other.mzw"},
    {"AnotherFileThenN", "other.mzw\nn", true, false, "maze.mzw"},
    {"AnotherFileThenCapitalY", "other.mzw\nY", true, false, "maze.mzw"},
    {"AnotherFileThenEnter", "other.mzw\n\r", true, false, "maze.mzw"},
    {"OwnUnchanged", "maze.mzw\n", false, false, "maze.mzw"},
    {"OwnChangedOnDiskThenN", "maze.mzw\nn", true, false, "maze.mzw"},
};

INSTANTIATE_TEST_SUITE_P(Answers, OverwriteTest, testing::ValuesIn(OVERWRITES),
                         [](const auto& info) { return std::string(info.param.name); });

// The editor's file as it was started on cannot be read: the first F2 asks before replacing it,
// and any key but y leaves it. Root reads a file of mode 000 all the same, so a user does this.
TEST_F(CommandTest, SaveOverAFileThatCouldNotBeReadAsksFirst) {
    auto checks = [this] {
        std::ofstream("locked.mzw") << "M X";
        ASSERT_EQ(chmod("locked.mzw", 0), 0);
        ASSERT_TRUE(SetFileName(editor, "locked.mzw"));
        std::string message;
        ASSERT_EQ(LoadMaze(editor, message), LoadOutcome::FAILED);
        EXPECT_EQ(message, "cannot read locked.mzw: Permission denied");
        PressKey(SCAN_F2);
        EXPECT_EQ(RowText(25),
                  Saying("locked.mzw is read-only: y to overwrite, any other key to cancel"));
        EXPECT_EQ(editor.asking, Question::OVERWRITE);
        Press('n');
        EXPECT_EQ(RowText(25), std::string(80, ' '));
        EXPECT_EQ(editor.asking, Question::NONE);
        chmod("locked.mzw", 0600);
        EXPECT_EQ(Read("locked.mzw"), "M X");
    };
    if (geteuid() != 0) {
        checks();
        return;
    }
    asnobody::User nobody;
    SKIP_UNLESS_NOBODY(nobody);
    asnobody::GiveToNobody(dir, nobody);
    asnobody::AsNobody(nobody, checks);
}

class FailingSaveAsTest : public CommandTest, public testing::WithParamInterface<FailingSave> {};

// A Save As that fails changes nothing: the name, the modified mark and the history's saved point
// stay as they were.
TEST_P(FailingSaveAsTest, ChangesNothing) {
    std::ofstream("old.mzw") << "old";
    fs::create_directory("dir");
    std::ofstream("maze.mzw") << "M X\n";
    ASSERT_TRUE(SetFileName(editor, "maze.mzw"));
    std::string message;
    ASSERT_EQ(LoadMaze(editor, message), LoadOutcome::READ);
    Press('.');
    std::set<std::string> names = Names();
    Typed(std::string(GetParam().name) + "\n");
    PressKey(SCAN_F3);
    EXPECT_EQ(RowText(25), Saying(GetParam().message));
    EXPECT_EQ(editor.fileName, "maze.mzw");
    EXPECT_STREQ(editor.recoveryPlaces[0].path, "maze.mzw.save");
    EXPECT_TRUE(editor.dirty);
    EXPECT_EQ(TitleText(editor).find("maze.mzw*"), 23u) << TitleText(editor);
    EXPECT_EQ(Names(), names);
    // Undone, the grid is its file's again.
    Press('u');
    EXPECT_FALSE(editor.dirty);
    // Esc asks, as with any unsaved edit.
    Press('.');
    EXPECT_TRUE(Press(KEY_ESC));
    EXPECT_EQ(editor.asking, Question::QUIT);
}

const FailingSave FAILING_SAVES_AS[] = {
    {"no/such/maze.mzw", "cannot save no/such/maze.mzw: No such file or directory"},
    {"dir", "cannot save dir: Is a directory"},
    {"old.mzw/maze.mzw", "cannot save old.mzw/maze.mzw: Not a directory"},
};

INSTANTIATE_TEST_SUITE_P(Names, FailingSaveAsTest, testing::ValuesIn(FAILING_SAVES_AS));

struct LoadHistory {
    const char* name;
    const char* typed;
    bool historyKept;  // undo still takes back the edit made before the load
    bool modified;     // after the load
    bool modifiedAfterUndo;
};

class LoadHistoryTest : public CommandTest, public testing::WithParamInterface<LoadHistory> {};

// A load that reads a file starts a new history and a clean grid; a name with no file keeps the
// grid and its history, modified since no file holds it; a load that fails changes nothing.
TEST_P(LoadHistoryTest, KeepsOrStartsTheHistory) {
    const LoadHistory& load = GetParam();
    std::ofstream("other.mzw") << "M\n";
    fs::create_directory("dir");
    ASSERT_TRUE(SetFileName(editor, "maze.mzw"));
    FillPattern(3);
    Press('.');
    std::vector<Cell> edited = editor.maze.cells;
    Typed(load.typed);
    LoadAnyway();
    EXPECT_EQ(bool(editor.dirty), load.modified);
    std::vector<Cell> loaded = editor.maze.cells;
    if (!load.historyKept) {
        EXPECT_EQ(GridCell(editor, 0, 0), Cell::START);
    } else {
        EXPECT_EQ(loaded, edited);
    }

    Press('u');
    if (load.historyKept) {
        EXPECT_TRUE(GridUnchanged());
    } else {
        EXPECT_EQ(editor.maze.cells, loaded);
        EXPECT_EQ(RowText(25), Saying("nothing to undo"));
    }
    EXPECT_EQ(bool(editor.dirty), load.modifiedAfterUndo);
}

// Undone back to before the edit, the grid is the file's again unless the name has no file yet.
const LoadHistory LOAD_HISTORIES[] = {
    {"Read", "other.mzw\n", false, false, false},
    {"NoFile", "fresh.mzw\n", true, true, true},
    {"Failed", "dir\n", true, true, false},
};

INSTANTIATE_TEST_SUITE_P(Loads, LoadHistoryTest, testing::ValuesIn(LOAD_HISTORIES),
                         [](const auto& info) { return std::string(info.param.name); });

struct QuestionCase {
    const char* name;
    int scan;         // of the asking key: 0 for Esc, else F4's
    bool unsaved;     // edits made before the key
    KeyCodes answer;  // the key after the question
    bool ends;
    bool saved;   // the grid in maze.mzw
    bool loaded;  // other.mzw loaded
};

class QuestionTest : public CommandTest, public testing::WithParamInterface<QuestionCase> {};

// Esc and F4 ask first with unsaved edits only; the answer is used up: its own key again goes
// ahead, F2 saves first, any other key only goes back to editing.
TEST_P(QuestionTest, AsksOnlyWithUnsavedEditsAndTakesTheAnswer) {
    const QuestionCase& c = GetParam();
    std::ofstream("other.mzw") << "MX\n";
    ASSERT_TRUE(SetFileName(editor, "maze.mzw"));
    FillPattern(8);
    if (c.unsaved) {
        Press('.');
    }
    std::vector<Cell> edited = editor.maze.cells;
    Typed("other.mzw\n");
    bool goesOn = c.scan ? Press(KEY_EXTENDED, c.scan) : Press(KEY_ESC);
    if (c.unsaved) {
        EXPECT_TRUE(goesOn);
        // The longer question starts left of the prompts' column, to fit.
        const std::string question =
            c.scan
                ? Saying(
                      "unsaved edits: F4 again to load, F2 to save first, any other key to go on")
                : "  unsaved edits: Esc again to quit, F2 to save and quit, any other key to go "
                  "on ";
        EXPECT_EQ(RowText(25), question);
        EXPECT_EQ(editor.maze.cells, edited);
        goesOn = Press(c.answer);
    }
    EXPECT_EQ(goesOn, !c.ends);
    EXPECT_EQ(Read("maze.mzw").size(), c.saved ? 23u * 27u : 0u);
    EXPECT_EQ(GridCell(editor, 0, 0) == Cell::START && GridCell(editor, 1, 0) == Cell::TARGET,
              c.loaded);
    if (!c.loaded && !c.ends) {
        // The answer did nothing else: the grid, the cursor and the edits as they were.
        EXPECT_EQ(editor.maze.cells, edited);
        EXPECT_EQ(editor.cursorColumn, 0);
        EXPECT_TRUE(editor.dirty);
        EXPECT_EQ(RowText(25), std::string(80, ' '));
    }
}

constexpr KeyCodes ESC_KEY = {KEY_ESC, 0};
constexpr KeyCodes F2_KEY = {KEY_EXTENDED, SCAN_F2};
constexpr KeyCodes F4_KEY = {KEY_EXTENDED, SCAN_F4};

const QuestionCase QUESTIONS[] = {
    {"EscWithoutEdits", 0, false, {}, true, false, false},
    {"EscThenEsc", 0, true, ESC_KEY, true, false, false},
    {"EscThenF2", 0, true, F2_KEY, true, true, false},
    {"EscThenSpace", 0, true, {' ', 0}, false, false, false},
    {"EscThenRight", 0, true, {KEY_EXTENDED, SCAN_RIGHT}, false, false, false},
    {"EscThenF4", 0, true, F4_KEY, false, false, false},
    {"F4WithoutEdits", SCAN_F4, false, {}, false, false, true},
    {"F4ThenF4", SCAN_F4, true, F4_KEY, false, false, true},
    {"F4ThenF2", SCAN_F4, true, F2_KEY, false, true, true},
    {"F4ThenEsc", SCAN_F4, true, ESC_KEY, false, false, false},
    {"F4ThenFullStop", SCAN_F4, true, {'.', 0}, false, false, false},
};

INSTANTIATE_TEST_SUITE_P(Keys, QuestionTest, testing::ValuesIn(QUESTIONS),
                         [](const auto& info) { return std::string(info.param.name); });

// A save that fails at the question says why and ends nothing; the edits stay unsaved.
TEST_F(CommandTest, EscThenF2WhoseSaveFailsSaysWhyAndGoesOn) {
    StartOn("no/such/maze.mzw");
    Press(' ');
    ASSERT_TRUE(Press(KEY_ESC));
    EXPECT_TRUE(Press(KEY_EXTENDED, SCAN_F2));
    EXPECT_EQ(RowText(25), Saying("cannot save no/such/maze.mzw: No such file or directory"));
    EXPECT_TRUE(editor.dirty);
    // The question is over: Esc asks again.
    EXPECT_TRUE(Press(KEY_ESC));
    EXPECT_FALSE(Press(KEY_ESC));
}

// A message too long for row 25 keeps its start and its end, where the reason stands.
TEST_F(CommandTest, SaveAsTakesTheLongestName) {
    const std::string longest(255, 'n');
    StartOn("maze.mzw");
    Typed(longest + "\n");
    PressKey(SCAN_F3);
    EXPECT_EQ(editor.fileName, longest);
    EXPECT_EQ(Names(), std::set<std::string>{longest});
    EXPECT_EQ(RowText(25), "saved " + std::string(14, 'n') + "\u2026" + std::string(58, 'n') + " ");
    EXPECT_TRUE(GridUnchanged());
}

// 255 bytes are the most of one name in a path, not of the path: a longer path saves and loads.
TEST_F(CommandTest, APathLongerThan255Works) {
    const std::string folder(200, 'd');
    const std::string path = folder + "/" + std::string(200, 'n');
    fs::create_directory(folder);
    StartOn("maze.mzw");
    Typed(path + "\n");
    PressKey(SCAN_F3);
    EXPECT_EQ(editor.fileName, path);
    EXPECT_EQ(Read(path), MapTextOf(before));
    EXPECT_FALSE(editor.dirty);
    Typed(path + "\n");
    PressKey(SCAN_F4);
    EXPECT_EQ(RowText(25).find("loaded dddd"), 0u) << RowText(25);
    EXPECT_TRUE(GridUnchanged());
}

struct Answer {
    const char* name;
    std::string typed;
    std::string row25;
};

class AnswerTest : public CommandTest, public testing::WithParamInterface<Answer> {};

// An answer that gives no usable name leaves the name, the grid and the files as they were.
TEST_P(AnswerTest, SaveAs) {
    const Answer& answer = GetParam();
    StartOn("maze.mzw");
    Typed(answer.typed);
    PressKey(SCAN_F3);
    EXPECT_EQ(editor.fileName, "maze.mzw");
    EXPECT_EQ(Names(), std::set<std::string>{});
    EXPECT_EQ(RowText(25), answer.row25);
    EXPECT_TRUE(GridUnchanged());
}

void PrintTo(const Answer& answer, std::ostream* out) {
    *out << answer.name;
}

// Refused with the system's reason, the name cut in its middle so that the reason shows.
const std::string TOO_LONG =
    "cannot save nnnnnnnn\u2026" + std::string(38, 'n') + ": File name too long ";

const Answer ANSWERS[] = {
    {"ANameOfMoreThan255", std::string(256, 'n') + "\n", TOO_LONG},
    {"APathOfMoreThan4095", std::string(4096, 'n') + "\n", TOO_LONG},
    {"EndOfInput", "", std::string(80, ' ')},
    {"EndOfInputAfterBlanks", " \n\n\t", std::string(80, ' ')},
    // Esc, Ctrl+C, and Ctrl+D on an empty line cancel: nothing saved, the name kept.
    {"Esc", "name\x1b", "    cancelled" + std::string(67, ' ')},
    {"CtrlC", "name\x03more\n", "    cancelled" + std::string(67, ' ')},
    {"CtrlDOnAnEmptyLine", "\x04", "    cancelled" + std::string(67, ' ')},
};

INSTANTIATE_TEST_SUITE_P(Answers, AnswerTest, testing::ValuesIn(ANSWERS),
                         [](const auto& info) { return std::string(info.param.name); });

struct PromptEdit {
    const char* name;
    const char* typed;
    const char* taken;  // the file name the prompt takes
};

class PromptEditTest : public CommandTest, public testing::WithParamInterface<PromptEdit> {};

// The keys that edit the line at a prompt, as a terminal sends them; Enter takes the line.
TEST_P(PromptEditTest, TakesTheEditedName) {
    StartOn("maze.mzw");
    Typed(GetParam().typed);
    PressKey(SCAN_F3);
    EXPECT_EQ(editor.fileName, GetParam().taken);
    EXPECT_EQ(Names(), std::set<std::string>{GetParam().taken});
}

const PromptEdit PROMPT_EDITS[] = {
    {"Backspace",
     "abx\x7f\x7f"
     "bx\x08"
     "c\n",
     "abc"},
    {"BackspaceInsideTheLine",
     "abxd\x1b[D\x7f"
     "c\n",
     "abcd"},
    {"CtrlUErasesTheLine", "junk here\x15name\n", "name"},
    {"CtrlWErasesAWord", "ab cd \x17\x17name\n", "name"},
    {"CtrlWKeepsTheWordsBefore", "keep cd\x17more\n", "keep more"},
    {"LeftAndRight", "ac\x1b[Db\x1b[D\x1b[D\x1b[C\x1b[C\x1b[Cd\n", "abcd"},
    {"HomeAndEnd", "bc\x1b[Ha\x1bOFd\x1b[1~\x1b[4~e\n", "abcde"},
    {"Delete", "abxc\x1b[D\x1b[D\x1b[3~\n", "abc"},
    {"LeftOverAWholeCharacter", "\xc3\xa9\x1b[Da\n", "a\xc3\xa9"},
    {"BackspaceOverAWholeCharacter", "x\xc3\xa9\x7fy\n", "xy"},
    {"EnterOnABlankLineWaits", "\n  \n\t\nname\n", "name"},
    {"ControlCharactersAreNotTyped", "na\x02\x06me\n", "name"},
};

INSTANTIATE_TEST_SUITE_P(Keys, PromptEditTest, testing::ValuesIn(PROMPT_EDITS),
                         [](const auto& info) { return std::string(info.param.name); });

struct ReadOnlySave {
    const char* name;
    const char* typed;           // at the prompts
    std::vector<KeyCodes> keys;  // up to the question
    const char* file;            // the read-only file the question names
    int answer;
    bool goesOn;        // false: the editor ends
    const char* row25;  // after the answer
};

void PrintTo(const ReadOnlySave& c, std::ostream* out) {
    *out << c.name;
}

class ReadOnlyTest : public CommandTest, public testing::WithParamInterface<ReadOnlySave> {
protected:
    static mode_t Mode(const char* path) {
        struct stat status {};
        stat(path, &status);
        return status.st_mode & 07777;
    }
};

constexpr KeyCodes F2 = {KEY_EXTENDED, SCAN_F2};
constexpr KeyCodes F3 = {KEY_EXTENDED, SCAN_F3};
constexpr KeyCodes F4 = {KEY_EXTENDED, SCAN_F4};
constexpr KeyCodes ESC = {KEY_ESC, 0};

// Every save over a read-only file asks first, in its own words, whatever key saves; y writes it
// and it stays read-only, then what the save was for goes on: the quit of "F2 to save and quit",
// the load of "F2 to save first". Any other key writes nothing.
TEST_P(ReadOnlyTest, AsksThenYWritesAndTheFileStaysReadOnly) {
    const ReadOnlySave& c = GetParam();
    std::ofstream("short.mzw") << "X\n";
    ASSERT_NO_FATAL_FAILURE(EditReadOnlyMaze());
    std::string edited = MapText(editor.maze);
    const std::string old = Read(c.file);
    Typed(c.typed);
    for (KeyCodes key : c.keys) {
        ASSERT_TRUE(Press(key));
    }
    EXPECT_EQ(RowText(25), Saying(std::string(c.file) +
                                  " is read-only: y to overwrite, any other key to cancel"));
    ASSERT_EQ(editor.asking, Question::OVERWRITE);
    EXPECT_EQ(Press(c.answer), c.goesOn);
    EXPECT_EQ(Read(c.file), c.answer == 'y' ? edited : old);
    EXPECT_EQ(Mode(c.file), 0444u);
    EXPECT_EQ(RowText(25), c.row25[0] ? Saying(c.row25) : std::string(80, ' '));
}

const ReadOnlySave READ_ONLY_SAVES[] = {
    {"F2ThenY", "", {F2}, "maze.mzw", 'y', true, "saved maze.mzw"},
    {"F2ThenN", "", {F2}, "maze.mzw", 'n', true, ""},
    {"SaveAsTheSameNameThenY", "maze.mzw\n", {F3}, "maze.mzw", 'y', true, "saved maze.mzw"},
    {"SaveAsAnotherReadOnlyFileThenY",
     "other.mzw\n",
     {F3},
     "other.mzw",
     'y',
     true,
     "saved other.mzw"},
    {"SaveAsAnotherReadOnlyFileThenN", "other.mzw\n", {F3}, "other.mzw", 'n', true, ""},
    {"SaveAndQuitThenY", "", {ESC, F2}, "maze.mzw", 'y', false, "saved maze.mzw"},
    {"SaveAndQuitThenN", "", {ESC, F2}, "maze.mzw", 'n', true, ""},
    {"SaveFirstThenYLoads", "short.mzw\n", {F4, F2}, "maze.mzw", 'y', true, "loaded short.mzw"},
};

INSTANTIATE_TEST_SUITE_P(Keys, ReadOnlyTest, testing::ValuesIn(READ_ONLY_SAVES),
                         [](const auto& info) { return std::string(info.param.name); });

// Once y has written the read-only file, its next saves ask no more; under another name the
// question comes again.
TEST_F(CommandTest, AfterYTheReadOnlyFileIsSavedWithoutAsking) {
    ASSERT_NO_FATAL_FAILURE(EditReadOnlyMaze());
    PressKey(SCAN_F2);
    ASSERT_EQ(editor.asking, Question::OVERWRITE);
    Press('y');
    Press('.');
    PressKey(SCAN_F2);
    EXPECT_EQ(RowText(25), Saying("saved maze.mzw"));
    EXPECT_EQ(Read("maze.mzw"), MapText(editor.maze));
    Typed("other.mzw\n");
    PressKey(SCAN_F4);
    EXPECT_EQ(RowText(25), Saying("loaded other.mzw"));
    Press('.');
    PressKey(SCAN_F2);
    EXPECT_EQ(RowText(25),
              Saying("other.mzw is read-only: y to overwrite, any other key to cancel"));
}

}  // namespace
