// The console's own copy of the window, driven with output going nowhere.
#include "console/console.h"

#include <gtest/gtest.h>

#include <string>

#include "base/text.h"
#include "console_to_null.h"
#include "glyphs.h"

namespace {

using ConsoleModel = ConsoleToNull;

// Eighty characters from column 1 fill the row exactly, and the cursor moves to column 1 of row 2
// right after the last one is written. The expected 0x70 holds the light-grey background in the
// high nibble and black in the low nibble, as the bit-rules test below works out.
TEST_F(ConsoleModel, ColouredWriteWrapsAtOnceAfterColumn80) {
    SetForeground(COLOUR_BLACK);
    SetBackground(COLOUR_LIGHT_GREY);
    MoveCursor(1, 1);
    WriteColoured(std::string(80, 't'));
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_EQ(CursorRow(), 2);
    EXPECT_EQ(CellAt(80, 1).attribute, 0x70);
}

// "ab" fills columns 5 and 6, so the coloured "c" lands in column 7. Only that cell takes the
// white-on-black attribute 0x0F that was set beforehand.
TEST_F(ConsoleModel, PlainWriteIsAlwaysInTheDefaultColours) {
    SetForeground(COLOUR_WHITE);
    SetBackground(COLOUR_BLACK);
    MoveCursor(5, 3);
    WritePlain("ab");
    WriteColoured("c");
    EXPECT_EQ(CellAt(5, 3).attribute, DEFAULT_ATTRIBUTE);
    EXPECT_EQ(CellAt(7, 3).attribute, 0x0F);
}

// A plain line feed also returns to column 1. A coloured one only steps down a row and keeps
// column 10.
TEST_F(ConsoleModel, LineFeedDiffersBetweenPlainAndColouredWrites) {
    MoveCursor(10, 4);
    WritePlain("\n");
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_EQ(CursorRow(), 5);
    MoveCursor(10, 4);
    WriteColoured("\n");
    EXPECT_EQ(CursorColumn(), 10);
    EXPECT_EQ(CursorRow(), 5);
}

// The line feed after "last" on the bottom row scrolls the window up. Row 2's "second" rises to
// row 1, "last" rises to the row above the bottom, and the bottom row is left as blanks.
TEST_F(ConsoleModel, StepBelowTheBottomRowScrollsTheWindowUp) {
    MoveCursor(1, 2);
    WritePlain("second");
    MoveCursor(1, SCREEN_ROWS);
    WritePlain("last\n");
    EXPECT_EQ(RowText(1).substr(0, 6), "second");
    EXPECT_EQ(RowText(SCREEN_ROWS - 1).substr(0, 4), "last");
    EXPECT_EQ(RowText(SCREEN_ROWS), std::string(SCREEN_COLUMNS, ' '));
}

// Columns run from 1 to 80 and rows from 1 to 25. Each pair breaks at least one bound, so after
// every move the cursor must still be at 7,8.
TEST_F(ConsoleModel, MoveOutsideTheWindowIsIgnored) {
    MoveCursor(7, 8);
    for (auto [column, row] : {std::pair{0, 5}, {81, 5}, {5, 0}, {5, 26}, {-3, -3}}) {
        MoveCursor(column, row);
        EXPECT_EQ(CursorColumn(), 7);
        EXPECT_EQ(CursorRow(), 8);
    }
}

// The attribute keeps all eight foreground bits in the low part and the background above them:
// 0x8C | 0x70 = 0xFC. A background of 9 keeps only its low three bits, 1, giving 0x8C | 0x10 =
// 0x9C.
TEST_F(ConsoleModel, AttributeFollowsThePcBitRules) {
    SetForeground(COLOUR_BLACK);
    SetBackground(COLOUR_LIGHT_GREY);
    SetForeground(0x8C);  // bright red, blinking
    MoveCursor(1, 1);
    WriteColoured("x");
    EXPECT_EQ(CellAt(1, 1).attribute, 0xFC);
    SetBackground(9);  // only three bits of background
    WriteColoured("y");
    EXPECT_EQ(CellAt(2, 1).attribute, 0x9C);
}

// Columns 3 to 80 of row 24 become blanks in light grey on black (0x07). The two 'z's before the
// cursor stay.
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

// Byte by byte: 0xB0 gives a shade, Esc gives "?", "[2J" fills columns 3 to 5, and 0x7F gives "?"
// in column 6. The two-byte é takes the single cell in column 7, which leaves the cursor at column
// 8.
TEST_F(ConsoleModel, WallBytesBecomeShadesAndControlBytesBecomeQuestionMarks) {
    MoveCursor(1, 1);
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
    // Each text is fitted to 10 columns and written on the bottom row. Any control byte that moved
    // the cursor would leave it somewhere other than column 11 of row 25, or would scroll the
    // window.
    struct Case {
        std::string_view text;
        std::string shown;
    };
    for (const Case& c : {Case{"a\nb", "a?b"}, Case{"a\rb", "a?b"}, Case{"a\bb", "a?b"},
                          Case{"\ab", "?b"}, Case{"a\tb\x1b", "a?b?"}}) {
        MoveCursor(1, 25);
        WritePlain(FitToWidth(c.text, 10));
        EXPECT_EQ(CursorRow(), 25) << c.shown;
        EXPECT_EQ(CursorColumn(), 11) << c.shown;
        EXPECT_EQ(RowText(25).substr(0, 10), c.shown + std::string(10 - c.shown.size(), ' '));
    }
}

// A wide character fills two cells, the second its right half; the cursor goes past both.
TEST_F(ConsoleModel, WideCharacterTakesTwoCells) {
    // The cells are columns 3 and 4 for the wide character and column 5 for "a".
    MoveCursor(3, 4);
    WritePlain(std::string(WIDE) + "a");
    EXPECT_STREQ(CellAt(3, 4).glyph, WIDE);
    EXPECT_STREQ(CellAt(4, 4).glyph, "");
    EXPECT_STREQ(CellAt(5, 4).glyph, "a");
    EXPECT_EQ(CursorColumn(), 6);
    EXPECT_EQ(CursorRow(), 4);
}

// As a terminal does: a wide character that would begin in the last column begins the next row.
TEST_F(ConsoleModel, WideCharacterInTheLastColumnGoesToTheNextRow) {
    // Column 80 of row 4 stays a blank. The character fills columns 1 and 2 of row 5.
    MoveCursor(SCREEN_COLUMNS, 4);
    WritePlain(WIDE);
    EXPECT_STREQ(CellAt(SCREEN_COLUMNS, 4).glyph, " ");
    EXPECT_STREQ(CellAt(1, 5).glyph, WIDE);
    EXPECT_STREQ(CellAt(2, 5).glyph, "");
    EXPECT_EQ(CursorColumn(), 3);
    EXPECT_EQ(CursorRow(), 5);
}

// The name becomes the test's name through the instantiation's name generator.
struct SplitCase {
    const char* name;
    int column;           // where "x" is written over the wide character in columns 5 and 6
    std::string row;      // columns 4 to 7 afterwards
    bool clearToLineEnd;  // ClearToLineEnd there instead of the write
};

class WideCharacterCut : public ConsoleToNull, public testing::WithParamInterface<SplitCase> {};

// What is left of a wide character cut in half is a blank, never half a character.
TEST_P(WideCharacterCut, LeavesABlankInTheOtherHalf) {
    // "<" is in column 4, the wide character in columns 5 and 6, and ">" in column 7.
    const SplitCase& c = GetParam();
    MoveCursor(4, 2);
    WritePlain("<" + std::string(WIDE) + ">");
    MoveCursor(c.column, 2);
    if (c.clearToLineEnd) {
        ClearToLineEnd();
    } else {
        WritePlain("x");
    }
    // RowText starts at column 1, so offset 3 is column 4.
    EXPECT_EQ(RowText(2).substr(3, c.row.size()), c.row);
}

// Writing over column 5 blanks column 6, and writing over column 6 blanks column 5. Clearing from
// column 6 blanks column 5 as well as everything after it.
INSTANTIATE_TEST_SUITE_P(Cuts, WideCharacterCut,
                         testing::Values(SplitCase{"LeftHalfWritten", 5, "<x >", false},
                                         SplitCase{"RightHalfWritten", 6, "< x>", false},
                                         SplitCase{"ClearedFromTheRightHalf", 6, "<   ", true}),
                         [](const testing::TestParamInfo<SplitCase>& info) {
                             return info.param.name;
                         });

// pad asks for spaces up to width when the text is shorter.
struct FitCase {
    const char* name;
    std::string text;
    int width;
    bool pad;
    std::string fitted;
};

class FitToWidthCases : public testing::TestWithParam<FitCase> {};

// The expected results are counted in screen columns. The accented case is 5 bytes but 3 columns,
// so it fits whole. A combining accent shows as "?" in a column of its own.
TEST_P(FitToWidthCases, CountsScreenColumnsNotBytes) {
    const FitCase& c = GetParam();
    EXPECT_EQ(FitToWidth(c.text, c.width, c.pad), c.fitted);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FitToWidthCases,
    testing::Values(FitCase{"Padded", "abc", 5, true, "abc  "},
                    FitCase{"Cut", "abcdef", 4, true, "abcd"},
                    FitCase{"Unpadded", "abc", 5, false, "abc"},
                    FitCase{"Accented", "\xC3\xA9t\xC3\xA9", 3, true, "\xC3\xA9t\xC3\xA9"},
                    FitCase{"WideFits", Repeated(WIDE, 2), 4, true, Repeated(WIDE, 2)},
                    // A wide character that would cross the edge is left out, the rest padded.
                    FitCase{"WideAcrossTheEdge", Repeated(WIDE, 2), 3, true,
                            WIDE + std::string(" ")},
                    FitCase{"WideAcrossTheEdgeUnpadded", "a" + std::string(WIDE), 2, false, "a"},
                    FitCase{"Joining", "e\u0301", 3, true, "e? "}),
    [](const testing::TestParamInfo<FitCase>& info) { return info.param.name; });

struct MiddleCase {
    const char* name;
    std::string text;
    int width;
    std::string fitted;
};

class FitInMiddleCases : public testing::TestWithParam<MiddleCase> {};

// The second check holds every result to at most width columns, whatever the expected string.
TEST_P(FitInMiddleCases, KeepsBothEndsAroundAnEllipsis) {
    const MiddleCase& c = GetParam();
    EXPECT_EQ(FitInMiddle(c.text, c.width), c.fitted);
    EXPECT_LE(DisplayWidth(FitInMiddle(c.text, c.width)), c.width);
}

// One column goes to the ellipsis, and the head takes the larger half of the rest. Width 6 leaves
// 5, so 3 go to the head and 2 to the tail; width 9 leaves 8, split 4 and 4. With four wide
// characters in width 6, a second wide character would need head columns 3 and 4, so it is left
// out. The escape shows as "?", which makes "a?[" the three head columns.
INSTANTIATE_TEST_SUITE_P(
    Texts, FitInMiddleCases,
    testing::Values(MiddleCase{"FitsWhole", "abcdef", 6, "abcdef"},
                    MiddleCase{"NotPadded", "abc", 6, "abc"},
                    MiddleCase{"OneTooMany", "abcdefg", 6, "abc\u2026fg"},
                    MiddleCase{"EvenWidth", "0123456789abcdef", 9, "0123\u2026cdef"},
                    MiddleCase{"HeadTakesTheOddColumn", "0123456789", 6, "012\u202689"},
                    MiddleCase{"OnlyTheMark", "abc", 1, "\u2026"},
                    MiddleCase{"NoRoom", "abc", 0, ""},
                    MiddleCase{"AccentedNeverSplit", "\xC3\xA9\xC3\xA8\xC3\xAA\xC3\xAB", 3,
                               "\xC3\xA9\u2026\xC3\xAB"},
                    MiddleCase{"WideAtTheEdgeLeftOut", Repeated(WIDE, 4), 6,
                               WIDE + std::string("\u2026") + WIDE},
                    MiddleCase{"ControlsShown", "a\x1b[2Jbcdef", 7, "a?[\u2026def"}),
    [](const testing::TestParamInfo<MiddleCase>& info) { return info.param.name; });

// "a\x1b[0m" is counted as a, ?, [, 0, m, so 5 columns. The lone Latin-1 byte 0xE9 counts as one
// column.
TEST(DisplayWidth, CountsTheColumnsTheConsoleFills) {
    EXPECT_EQ(DisplayWidth("abc"), 3);
    EXPECT_EQ(DisplayWidth(Repeated(WIDE, 2) + "a"), 5);
    EXPECT_EQ(DisplayWidth("a\x1b[0m"), 5);  // the escape as "?"
    EXPECT_EQ(DisplayWidth("caf\xe9"), 4);
}

struct PrintableCase {
    const char* name;
    std::string text;
    std::string shown;
};

class PrintableText : public testing::TestWithParam<PrintableCase> {};

// Each stray byte becomes one "?". A well-formed two-byte C1 control also becomes a single "?".
TEST_P(PrintableText, ShowsControlCharactersAndStrayBytesAsQuestionMarks) {
    EXPECT_EQ(Printable(GetParam().text), GetParam().shown);
}

// The cut three-byte sequence gives one "?" per byte that is there: two. 0xC0 and 0xFF begin no
// character, and 0xAF continues none, so they give three.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintableText,
    testing::Values(PrintableCase{"Plain", "maps/a b.txt", "maps/a b.txt"},
                    PrintableCase{"Utf8", "\u00e9\u20ac\U0001F600", "\u00e9\u20ac\U0001F600"},
                    PrintableCase{"Wide", WIDE + std::string(".map"), WIDE + std::string(".map")},
                    PrintableCase{"C0AndDelete", std::string("a\x00\x1b\t\n\x7f", 6) + "z",
                                  "a?????z"},
                    PrintableCase{"C1InUtf8",
                                  "\xc2\x9b"
                                  "31m",
                                  "?31m"},
                    PrintableCase{"LatinOne", "\xe9t\xe9", "?t?"},
                    PrintableCase{"CutShortSequence", "\xe2\x82", "??"},
                    PrintableCase{"NoSuchLeadByte", "\xc0\xaf\xff", "???"}),
    [](const testing::TestParamInfo<PrintableCase>& info) { return info.param.name; });

}  // namespace
