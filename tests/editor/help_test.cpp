// The help screen of F1 and "?": every key and the title's words on it, and the key after it
// only bringing the grid back.
#include <algorithm>
#include <cstring>

#include "console/keys.h"
#include "editor_fixture.h"

namespace {

struct HelpKey {
    const char* name;
    int code;
    int scan;
};

const HelpKey HELP_KEYS[] = {{"F1", KEY_EXTENDED, SCAN_F1}, {"QuestionMark", '?', 0}};

void PrintTo(const HelpKey& key, std::ostream* out) {
    *out << key.name;
}

class HelpTest : public EditorTest, public testing::WithParamInterface<HelpKey> {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        FillPattern(4);
        editor.cursorColumn = 6;
        editor.cursorRow = 9;
        DrawEditor(editor);
    }
    // Rows 2 to 24 as one text.
    static std::string HelpText() {
        std::string text;
        for (int row = 2; row < SCREEN_ROWS; row++) {
            text += RowText(row) + "\n";
        }
        return text;
    }
};

TEST_P(HelpTest, ShowsEveryKeyAndTheNextKeyOnlyBringsTheGridBack) {
    std::string title = RowText(1);
    ASSERT_TRUE(Press(GetParam().code, GetParam().scan));
    std::string help = HelpText();
    for (const char* shown :
         {"arrows",     "Home End",  "PgUp PgDn",  "Space",      "M m",     "X x",
          " . ",        "Insert",    "Ctrl+X",     "Alt+X",      "Ctrl+Y",  "Alt+Y",
          "Ctrl+N",     "u U",       "undo",       "Ctrl+R",     "redo",    "F1 ?",
          "F2",         "F3",        "F4",         "F5",         "F6",      "Esc",
          "Ctrl+Z",     "cancel",    "name*",      "path 82",    "no path", "no start",
          "no target",  "2 starts",  "Ctrl+G",     "Alt+G",      "F7",      "generator",
          "F8",         "search",    " i ",        "figures",    "Alt+C",   "clipboard",
          "left click", "left drag", "right drag", "Shift+drag", "Alt+S",   "3,7 of WxH"}) {
        EXPECT_NE(help.find(shown), std::string::npos) << shown << " missing from\n" << help;
    }
    // The headings stand out in white; the keys and what they do are in the usual grey.
    for (const char* heading : {"Moving the cursor", "Editing", "The mouse", "Files and the rest",
                                "Mazes, searches and figures", "The title bar"}) {
        size_t at = help.find(std::string(" ") + heading);
        ASSERT_NE(at, std::string::npos) << heading;
        int row = 2 + static_cast<int>(std::count(help.begin(), help.begin() + at, '\n'));
        int column = 2 + static_cast<int>(at - help.rfind('\n', at) - 1);
        EXPECT_EQ(CellAt(column, row).attribute, COLOUR_WHITE) << heading;
    }
    EXPECT_EQ(CellAt(2, 3).attribute, COLOUR_LIGHT_GREY);
    EXPECT_EQ(RowText(SCREEN_ROWS), "    any key returns" + std::string(61, ' '));
    EXPECT_EQ(RowText(1), title);

    // Space would toggle a wall; here it only takes the help away.
    ASSERT_TRUE(Press(' '));
    EXPECT_EQ(editor.maze.cells, before);
    EXPECT_FALSE(editor.dirty);
    EXPECT_TRUE(ShowsMaze(MazeOf(editor)));
    EXPECT_EQ(RowText(SCREEN_ROWS), std::string(SCREEN_COLUMNS, ' '));
    EXPECT_EQ(RowText(1), title);
}

// Each key stands apart from what it does: the descriptions begin in one column, two blanks or
// more after the longest key.
TEST_F(EditorTest, HelpKeysAndWhatTheyDoStandInTwoColumns) {
    ASSERT_TRUE(Press('?'));
    std::string help;
    for (int row = 2; row < SCREEN_ROWS; row++) {
        help += RowText(row) + "\n";
    }
    const std::pair<std::string, std::string> lines[] = {
        {"Esc Ctrl+C", "at a prompt: cancel it"}, {"left click", "as Space; M and X stay"},
        {"Shift+drag", "select text, as usual"},  {"F2", "save"},
        {"arrows", "one cell, wrapping round"},
    };
    for (const auto& [key, text] : lines) {
        std::string line = " " + key + std::string(12 - key.size(), ' ') + text;
        EXPECT_NE(help.find(line), std::string::npos) << line << " missing from\n" << help;
    }
}

// Esc, which would end the editor, only takes the help away too.
TEST_P(HelpTest, EscOnlyTakesTheHelpAway) {
    ASSERT_TRUE(Press(GetParam().code, GetParam().scan));
    EXPECT_TRUE(Press(KEY_ESC));
    EXPECT_TRUE(ShowsMaze(MazeOf(editor)));
}

INSTANTIATE_TEST_SUITE_P(Keys, HelpTest, testing::ValuesIn(HELP_KEYS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
