#include "maze/map_file.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The cells a file sets, as the text a reader would see: '.' where the file never reached.
std::vector<std::string> CellsSetBy(std::string_view text) {
    std::vector<std::string> rows(ROWS, std::string(COLUMNS, '.'));
    ReadMapText(text, [&rows](int column, int row, unsigned char byte) {
        ASSERT_GE(column, 0);
        ASSERT_LE(column, LAST_COLUMN);
        ASSERT_GE(row, 0);
        ASSERT_LE(row, LAST_ROW);
        rows[row][column] = static_cast<char>(byte);
    });
    return rows;
}

std::string Repeat(std::string_view line, int times) {
    std::string text;
    for (int i = 0; i < times; i++) {
        text += line;
    }
    return text;
}

const std::string FULL_LINE = "abcdefghijklmnopqrstuvwxyz";  // 26 bytes

struct ReadCase {
    const char* name;
    std::string text;
    int row;               // a row to look at
    std::string expected;  // that row afterwards
    int untouchedRow;      // a row that must stay untouched, or -1
};

class ReadingRule : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadingRule, SetsExactlyTheCellsTheFileReaches) {
    const ReadCase& c = GetParam();
    std::vector<std::string> rows = CellsSetBy(c.text);
    EXPECT_EQ(rows[c.row], c.expected);
    if (c.untouchedRow >= 0) {
        EXPECT_EQ(rows[c.untouchedRow], std::string(COLUMNS, '.'));
    }
}

const std::string UNTOUCHED(COLUMNS, '.');

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingRule,
    testing::Values(
        ReadCase{"EmptyFile", "", 0, UNTOUCHED, 22},
        ReadCase{"FullLineThenNextLine", FULL_LINE + "\n" + FULL_LINE + "\n", 1, FULL_LINE, 2},
        ReadCase{"ShortLineLeavesTheRest", "MX\n", 0, "MX" + std::string(24, '.'), 1},
        ReadCase{"EmptyLineLeavesItsRow", "\nab\n", 1, "ab" + std::string(24, '.'), 0},
        ReadCase{"OverLongLineIsCut", std::string(40, 'w') + "\nnext\n", 1,
                 "next" + std::string(22, '.'), -1},
        ReadCase{"OverLongLineKeepsRow", std::string(40, 'w') + "\nnext\n", 0, std::string(26, 'w'),
                 -1},
        ReadCase{"FinalLineWithoutLineEnd", "a\nlast", 1, "last" + std::string(22, '.'), 2},
        ReadCase{"CarriageReturnLineEnds", FULL_LINE + "\r\n" + "ab\r\n", 1,
                 "ab" + std::string(24, '.'), 2},
        ReadCase{"CarriageReturnInsideALineIsDropped", "a\rbc\n", 0, "abc" + std::string(23, '.'),
                 1},
        ReadCase{"EndOfTextByteEndsTheData",
                 Repeat("x\n", 5) + "ab\x1A"
                                    "cd\nlater\n",
                 5, "ab" + std::string(24, '.'), 6},
        ReadCase{"LinesPastTheLastRowAreIgnored",
                 Repeat(FULL_LINE + "\n", 22) + "row22\n" + Repeat("extra\n", 7), 22,
                 "row22" + std::string(21, '.'), -1}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST(ReadingRule, ThirtyLineFileStopsAfterRow22) {
    int calls = 0;
    ReadMapText(Repeat(FULL_LINE + "\n", 30), [&calls](int, int, unsigned char) { calls++; });
    EXPECT_EQ(calls, COLUMNS * ROWS);
}

TEST(CellKinds, OnlyUpperCaseMarkersAndSpaceArePassable) {
    EXPECT_EQ(KindOfByte(' '), CellKind::FREE);
    EXPECT_EQ(KindOfByte('M'), CellKind::START);
    EXPECT_EQ(KindOfByte('X'), CellKind::TARGET);
    for (int byte : {int{'m'}, int{'x'}, int{'\t'}, int{'#'}, 0xB0, 0}) {
        EXPECT_EQ(KindOfByte(byte), CellKind::WALL) << static_cast<int>(byte);
    }
}

// The bytes the editor writes: a space, M, X, and the shade byte for a wall.
TEST(CellKinds, EachIsWrittenAsAByteThatReadsBackAsIt) {
    const std::pair<CellKind, unsigned char> written[] = {{CellKind::FREE, ' '},
                                                          {CellKind::START, 'M'},
                                                          {CellKind::TARGET, 'X'},
                                                          {CellKind::WALL, 0xB0}};
    for (auto [kind, byte] : written) {
        EXPECT_EQ(ByteOfKind(kind), byte);
        EXPECT_EQ(KindOfByte(ByteOfKind(kind)), kind);
    }
}

TEST(FormatMap, WritesTwentyThreeLinesOfTwentySixBytesThatReadBackTheSame) {
    auto byteAt = [](int column, int row) {
        return (column + row) % 3 == 0 ? 0xB0 : (column == row ? 'M' : ' ');
    };
    std::string text = FormatMap(byteAt);
    ASSERT_EQ(text.size(), static_cast<size_t>(ROWS * (COLUMNS + 1)));
    for (int row = 0; row < ROWS; row++) {
        EXPECT_EQ(text[row * (COLUMNS + 1) + COLUMNS], '\n');
    }
    int mismatches = 0;
    ReadMapText(text, [&](int column, int row, unsigned char byte) {
        mismatches += byte != byteAt(column, row);
    });
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
