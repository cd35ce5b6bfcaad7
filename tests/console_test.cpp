// The console's own copy of the window, driven with output going nowhere.
#include "console/console.h"

#include <gtest/gtest.h>

#include <string>

#include "console_to_null.h"
#include "glyphs.h"

namespace {

using ConsoleModel = ConsoleToNull;

// Eighty coloured cells fill row 1 exactly, and the cursor moves to column 1 of row 2 at once
// rather than waiting in column 80; the last cell's attribute 0x70 puts the background (light
// grey, 7) in the high nibble and the foreground (black, 0) in the low one.
TEST_F(ConsoleModel, ColouredWriteWrapsAtOnceAfterColumn80) {
    SetForeground(COLOUR_BLACK);
    SetBackground(COLOUR_LIGHT_GREY);
    MoveCursor(1, 1);
    WriteColoured(std::string(80, 't'));
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_EQ(CursorRow(), 2);
    EXPECT_EQ(CellAt(80, 1).attribute, 0x70);
}

TEST_F(ConsoleModel, PlainWriteIsAlwaysInTheDefaultColours) {
    SetForeground(COLOUR_WHITE);
    SetBackground(COLOUR_BLACK);
    MoveCursor(5, 3);
    WritePlain("ab");
    WriteColoured("c");
    EXPECT_EQ(CellAt(5, 3).attribute, DEFAULT_ATTRIBUTE);
    // The coloured "c" at column 7 carries 0x0F, white (15) on black (0), while the plain cells
    // before it keep the default.
    EXPECT_EQ(CellAt(7, 3).attribute, 0x0F);
}

TEST_F(ConsoleModel, LineFeedDiffersBetweenPlainAndColouredWrites) {
    MoveCursor(10, 4);
    WritePlain("\n");
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_EQ(CursorRow(), 5);
    MoveCursor(10, 4);
    WriteColoured("\n");
    // A coloured line feed only steps down a row and keeps column 10; a plain one also returns to
    // column 1.
    EXPECT_EQ(CursorColumn(), 10);
    EXPECT_EQ(CursorRow(), 5);
}

TEST_F(ConsoleModel, StepBelowTheBottomRowScrollsTheWindowUp) {
    MoveCursor(1, 2);
    WritePlain("second");
    MoveCursor(1, SCREEN_ROWS);
    WritePlain("last\n");
    EXPECT_EQ(RowText(1).substr(0, 6), "second");
    EXPECT_EQ(RowText(SCREEN_ROWS - 1).substr(0, 4), "last");
    EXPECT_EQ(RowText(SCREEN_ROWS), std::string(SCREEN_COLUMNS, ' '));
}

TEST_F(ConsoleModel, MoveOutsideTheWindowIsIgnored) {
    MoveCursor(7, 8);
    // Column 0 or 81 and row 0 or 26 each lie outside the 80-column window, and every such move
    // leaves the cursor at (7, 8).
    for (auto [column, row] : {std::pair{0, 5}, {81, 5}, {5, 0}, {5, 26}, {-3, -3}}) {
        MoveCursor(column, row);
        EXPECT_EQ(CursorColumn(), 7);
        EXPECT_EQ(CursorRow(), 8);
    }
}

TEST_F(ConsoleModel, AttributeFollowsThePcBitRules) {
    SetForeground(COLOUR_BLACK);
    SetBackground(COLOUR_LIGHT_GREY);
    SetForeground(0x8C);  // bright red, blinking
    MoveCursor(1, 1);
    WriteColoured("x");
    // 0x8C gives blink 0x80 plus foreground 0x0C, and the light grey background gives 0x70: 0x80 |
    // 0x70 | 0x0C = 0xFC.
    EXPECT_EQ(CellAt(1, 1).attribute, 0xFC);
    SetBackground(9);  // only three bits of background
    WriteColoured("y");
    // Nine masked to three bits is 1, so the background becomes 0x10 and 0x80 | 0x10 | 0x0C =
    // 0x9C.
    EXPECT_EQ(CellAt(2, 1).attribute, 0x9C);
}

TEST_F(ConsoleModel, ClearToLineEndUsesTheCurrentColoursAndKeepsTheCursor) {
    MoveCursor(1, 24);
    WritePlain(std::string(80, 'z'));
    SetForeground(COLOUR_LIGHT_GREY);
    SetBackground(COLOUR_BLACK);
    MoveCursor(3, 24);
    ClearToLineEnd();
    EXPECT_EQ(RowText(24), "zz" + std::string(78, ' '));
    EXPECT_EQ(CellAt(80, 24).attribute, 0x07);
    EXPECT_EQ(CursorColumn(), 3);
}

TEST_F(ConsoleModel, WallBytesBecomeShadesAndControlBytesBecomeQuestionMarks) {
    MoveCursor(1, 1);
    // ESC and DEL each take one "?" cell, the "[2J" after ESC is printed as three ordinary cells
    // in columns 3 to 5, and the two-byte UTF-8 letter takes the single cell in column 7.
    WritePlain("\xB0\x1b[2J\x7f\xC3\xA9");
    EXPECT_STREQ(CellAt(1, 1).glyph, SHADE);
    EXPECT_STREQ(CellAt(2, 1).glyph, "?");
    EXPECT_STREQ(CellAt(3, 1).glyph, "[");
    EXPECT_STREQ(CellAt(6, 1).glyph, "?");
    EXPECT_STREQ(CellAt(7, 1).glyph, "\xC3\xA9");
    EXPECT_EQ(CursorColumn(), 8);
}

// A name holding a line feed once scrolled the whole solver screen up from its bottom row.
TEST_F(ConsoleModel, FittedTextWithControlBytesTakesExactlyItsWidth) {
    struct Case {
        std::string_view text;
        std::string shown;
    };
    // Each control byte is shown as one "?" and padding fills ten columns, so the cursor ends at
    // column 11 of row 25 without scrolling.
    for (const Case& c : {Case{"a\nb", "a?b"}, Case{"a\rb", "a?b"}, Case{"a\bb", "a?b"},
                          Case{"\ab", "?b"}, Case{"a\tb\x1b", "a?b?"}}) {
        MoveCursor(1, 25);
        WritePlain(FitToWidth(c.text, 10));
        EXPECT_EQ(CursorRow(), 25) << c.shown;
        EXPECT_EQ(CursorColumn(), 11) << c.shown;
        EXPECT_EQ(RowText(25).substr(0, 10), c.shown + std::string(10 - c.shown.size(), ' '));
    }
}

TEST(FitToWidth, CountsScreenColumnsNotBytes) {
    EXPECT_EQ(FitToWidth("abc", 5), "abc  ");
    EXPECT_EQ(FitToWidth("abcdef", 4), "abcd");
    // Each two-byte letter counts as one column, so three columns of text fit exactly and nothing
    // is cut.
    EXPECT_EQ(FitToWidth("\xC3\xA9t\xC3\xA9", 3), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(FitToWidth("abc", 5, false), "abc");
}

}  // namespace
