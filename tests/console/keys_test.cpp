/*
 * Tests DecodeKey, which reads the first key or mouse report from a byte view and returns a
 * DecodedKey giving its status, how many bytes it used, and either a character code and scan code
 * or a MouseReport. The second argument says whether input has gone quiet. That decides if an
 * unfinished sequence waits or is settled. Parameterized tables check that each known terminal
 * sequence decodes whole. Other tests check that proper prefixes wait, that unknown or broken
 * sequences are skipped without stray keys, and that keys and mouse reports mixed in one read come
 * out in order.
 */
#include "console/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mouse_print.h"

namespace {

// Decodes a whole burst of bytes as a reader would, settling any tail as if input went quiet:
// the keys and mouse reports, in order.
std::vector<DecodedKey> DecodeAll(std::string_view bytes) {
    // Only COMPLETE and MOUSE results are collected; SKIPPED results still use up their bytes.
    std::vector<DecodedKey> keys;
    while (!bytes.empty()) {
        // First as if more input may follow; only an INCOMPLETE result is retried with input taken
        // as quiet, the way a reader's timeout would settle it.
        DecodedKey key = DecodeKey(bytes, false);
        if (key.status == KeyStatus::INCOMPLETE) {
            key = DecodeKey(bytes, true);
        }
        // A zero length would never shrink the view, so the loop could not end; the expectation
        // reports it and the break stops the loop.
        EXPECT_GT(key.length, 0u);
        if (key.length == 0) {
            break;
        }
        if (key.status == KeyStatus::COMPLETE || key.status == KeyStatus::MOUSE) {
            keys.push_back(key);
        }
        bytes.remove_prefix(key.length);
    }
    return keys;
}

// Plain characters expect their code with scan 0, and escape sequences expect code 0 with a SCAN_
// value.
struct KeyCase {
    const char* name;
    std::string bytes;
    int code;
    int scan;
};

// Fixture with no state of its own, so each KeyCase can run as a separate named test.
class TerminalKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(TerminalKeys, DecodeToTheirPcCodes) {
    const KeyCase& c = GetParam();
    DecodedKey key = DecodeKey(c.bytes, false);
    // Input is not marked quiet, so each sequence must end on its own last byte.
    ASSERT_EQ(key.status, KeyStatus::COMPLETE);
    EXPECT_EQ(key.code, c.code);
    EXPECT_EQ(key.scan, c.scan);
    // The length must cover every byte of the case, so a partly consumed sequence fails here.
    EXPECT_EQ(key.length, c.bytes.size());
}

// The lambda makes each case's name its test name, so the names must stay unique and be letters
// and digits only. Several sequences deliberately share one scan code, such as the four Home forms
// and Alt with lower or upper Y.
INSTANTIATE_TEST_SUITE_P(
    Sequences, TerminalKeys,
    testing::Values(
        KeyCase{"Space", " ", 32, 0}, KeyCase{"FullStop", ".", 46, 0},
        KeyCase{"LetterM", "M", 77, 0}, KeyCase{"Letterx", "x", 120, 0},
        KeyCase{"CtrlN", "\x0e", 14, 0}, KeyCase{"CtrlX", "\x18", 24, 0},
        KeyCase{"CtrlY", "\x19", 25, 0}, KeyCase{"AltY", "\x1by", 0, SCAN_ALT_Y},
        KeyCase{"AltShiftY", "\x1bY", 0, SCAN_ALT_Y}, KeyCase{"AltX", "\x1bx", 0, SCAN_ALT_X},
        KeyCase{"XtermUp", "\x1b[A", 0, SCAN_UP}, KeyCase{"XtermAppUp", "\x1bOA", 0, SCAN_UP},
        KeyCase{"XtermDown", "\x1b[B", 0, SCAN_DOWN},
        KeyCase{"XtermRight", "\x1b[C", 0, SCAN_RIGHT},
        KeyCase{"XtermLeft", "\x1b[D", 0, SCAN_LEFT},
        KeyCase{"CtrlLeftModifier", "\x1b[1;5D", 0, SCAN_LEFT},
        KeyCase{"XtermHome", "\x1b[H", 0, SCAN_HOME}, KeyCase{"XtermEnd", "\x1b[F", 0, SCAN_END},
        KeyCase{"AppHome", "\x1bOH", 0, SCAN_HOME}, KeyCase{"AppEnd", "\x1bOF", 0, SCAN_END},
        KeyCase{"Vt220Home", "\x1b[1~", 0, SCAN_HOME}, KeyCase{"Vt220End", "\x1b[4~", 0, SCAN_END},
        KeyCase{"RxvtHome", "\x1b[7~", 0, SCAN_HOME}, KeyCase{"RxvtEnd", "\x1b[8~", 0, SCAN_END},
        KeyCase{"Insert", "\x1b[2~", 0, SCAN_INSERT}, KeyCase{"Delete", "\x1b[3~", 0, SCAN_DELETE},
        KeyCase{"PageUp", "\x1b[5~", 0, SCAN_PAGE_UP},
        KeyCase{"PageDown", "\x1b[6~", 0, SCAN_PAGE_DOWN},
        KeyCase{"ShiftPageDown", "\x1b[6;2~", 0, SCAN_PAGE_DOWN},
        KeyCase{"RxvtShiftInsert", "\x1b[2$", 0, SCAN_INSERT},
        KeyCase{"RxvtCtrlInsert", "\x1b[2^", 0, SCAN_INSERT},
        KeyCase{"XtermF2", "\x1bOQ", 0, SCAN_F2}, KeyCase{"XtermF3", "\x1bOR", 0, SCAN_F3},
        KeyCase{"XtermF4", "\x1bOS", 0, SCAN_F4}, KeyCase{"XtermF5", "\x1b[15~", 0, SCAN_F5},
        KeyCase{"F6", "\x1b[17~", 0, SCAN_F6}, KeyCase{"Plus", "+", 43, 0},
        KeyCase{"Minus", "-", 45, 0}, KeyCase{"Enter", "\r", 13, 0},
        KeyCase{"ShiftF2", "\x1b[1;2Q", 0, SCAN_F2}, KeyCase{"RxvtF2", "\x1b[12~", 0, SCAN_F2},
        KeyCase{"RxvtF3", "\x1b[13~", 0, SCAN_F3}, KeyCase{"RxvtF4", "\x1b[14~", 0, SCAN_F4},
        KeyCase{"LinuxF2", "\x1b[[B", 0, SCAN_F2}, KeyCase{"LinuxF3", "\x1b[[C", 0, SCAN_F3},
        KeyCase{"LinuxF4", "\x1b[[D", 0, SCAN_F4}, KeyCase{"LinuxF5", "\x1b[[E", 0, SCAN_F5}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// A lone ESC may still be the start of a sequence, so it waits until input goes quiet and is then
// key 27.
TEST(EscapeKey, IsEscOnlyOnceInputGoesQuiet) {
    EXPECT_EQ(DecodeKey("\x1b", false).status, KeyStatus::INCOMPLETE);
    DecodedKey key = DecodeKey("\x1b", true);
    EXPECT_EQ(key.status, KeyStatus::COMPLETE);
    EXPECT_EQ(key.code, 27);
}

TEST(EscapeKey, TwoEscapesAreTwoKeys) {
    // Whichever way the first ESC is settled, each of the two must come out as its own key 27.
    std::vector<DecodedKey> keys = DecodeAll("\x1b\x1b");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].code, 27);
    EXPECT_EQ(keys[1].code, 27);
}

TEST(SplitSequences, WaitForTheirRestAtEveryByte) {
    for (std::string sequence : {"\x1b[15~", "\x1b[1;5D", "\x1bOQ", "\x1b[[E"}) {
        // Cuts run from 1 to size minus 1, so every proper prefix is tried and the whole sequence
        // never is.
        for (size_t cut = 1; cut < sequence.size(); cut++) {
            // Messages print the sequence from its second byte on, leaving the raw ESC out of the
            // output.
            EXPECT_EQ(DecodeKey(sequence.substr(0, cut), false).status, KeyStatus::INCOMPLETE)
                << sequence.substr(1) << " cut at " << cut;
        }
    }
}

TEST(SeveralKeys, InOneReadAreDecodedInOrder) {
    // Plain characters, cursor, function and editing keys back to back, none separated by a pause.
    std::vector<DecodedKey> keys = DecodeAll("a\x1b[A\x1bOQ \x1b[3~x");
    std::vector<std::pair<int, int>> got;
    for (const DecodedKey& key : keys) {
        got.push_back({key.code, key.scan});
    }
    std::vector<std::pair<int, int>> want = {{'a', 0}, {0, SCAN_UP},     {0, SCAN_F2},
                                             {' ', 0}, {0, SCAN_DELETE}, {'x', 0}};
    EXPECT_EQ(got, want);
}

TEST(UnknownSequences, AreSwallowedWholeWithoutStrayKeys) {
    struct Case {
        std::string bytes;
        size_t length;
    };
    // The length given for each case counts every byte of the unknown sequence, from ESC through
    // its final byte.
    for (const Case& c : {Case{"\x1b[99~", 5}, Case{"\x1b[1;5Z", 6}, Case{"\x1b[?1;2c", 7},
                          Case{"\x1bOZ", 3}, Case{"\x1b[[Z", 4}, Case{"\x1b\x01", 2},
                          Case{"\x1b"
                               "5",
                               2}}) {
        // The appended "m" must be left unconsumed, so the skip has to stop exactly at the
        // sequence's end.
        DecodedKey key = DecodeKey(c.bytes + "m", false);
        EXPECT_EQ(key.status, KeyStatus::SKIPPED) << c.bytes.substr(1);
        EXPECT_EQ(key.length, c.length) << c.bytes.substr(1);
    }
}

TEST(UnknownSequences, ThatNeverEndAreDroppedAtTheirLimit) {
    // Sixty-four digits after the introducer and no final byte: the decoder must give up without
    // waiting for quiet input.
    std::string endless = "\x1b[" + std::string(64, '1');
    DecodedKey key = DecodeKey(endless, false);
    EXPECT_EQ(key.status, KeyStatus::SKIPPED);
    // More than the two introducer bytes are dropped, so the digits do not come back as keys.
    EXPECT_GT(key.length, 2u);
}

TEST(UnknownSequences, BrokenByAControlByteLeaveThatByteForTheNextKey) {
    // The sequence is dropped and the Ctrl+N byte, code 14, remains as the only key.
    std::vector<DecodedKey> keys = DecodeAll("\x1b[1\x0e");
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].code, 14);
}

// Mouse reports as a terminal sends them, in the SGR encoding the console asks for and in the
// older one of terminals that know no other.
struct MouseCase {
    // Test name, the raw bytes of one report, and the MouseReport they must decode to.
    const char* name;
    std::string bytes;
    MouseReport report;
};

// gtest calls this to print a case's parameter, so failures show only the case's name.
void PrintTo(const MouseCase& c, std::ostream* out) {
    *out << c.name;
}

class MouseReports : public testing::TestWithParam<MouseCase> {};

TEST_P(MouseReports, DecodeToOneReport) {
    const MouseCase& c = GetParam();
    // A trailing "x" makes sure the report ends on its own bytes; the length check below excludes
    // it.
    DecodedKey key = DecodeKey(c.bytes + "x", false);
    ASSERT_EQ(key.status, KeyStatus::MOUSE);
    EXPECT_EQ(key.mouse, c.report);
    EXPECT_EQ(key.length, c.bytes.size());
}

TEST_P(MouseReports, WaitForTheirRestAtEveryByte) {
    const std::string& bytes = GetParam().bytes;
    // As with keys, each proper prefix of a report must wait for the rest.
    for (size_t cut = 1; cut < bytes.size(); cut++) {
        EXPECT_EQ(DecodeKey(bytes.substr(0, cut), false).status, KeyStatus::INCOMPLETE)
            << "cut at " << cut;
    }
}

using B = MouseButton;
using A = MouseAction;

// In SGR reports, adding 32 to the first number marks a drag: 0 against 32 for left, 2 against 34
// for right. In the older encoding each byte is 32 more than its value: in "@*%", "*" is 42 and
// gives column 10 and "%" is 37 and gives row 5. A byte below 32, such as ESC (27), gives 0, and
// 127 gives 95.
INSTANTIATE_TEST_SUITE_P(
    Encodings, MouseReports,
    testing::Values(
        MouseCase{"SgrLeftPress", "\x1b[<0;10;5M", {B::LEFT, A::PRESS, 10, 5, 0}},
        MouseCase{"SgrLeftDrag", "\x1b[<32;11;5M", {B::LEFT, A::DRAG, 11, 5, 0}},
        MouseCase{"SgrLeftRelease", "\x1b[<0;11;6m", {B::LEFT, A::RELEASE, 11, 6, 0}},
        MouseCase{"SgrMiddlePress", "\x1b[<1;2;3M", {B::MIDDLE, A::PRESS, 2, 3, 0}},
        MouseCase{"SgrRightPress", "\x1b[<2;80;25M", {B::RIGHT, A::PRESS, 80, 25, 0}},
        MouseCase{"SgrRightDrag", "\x1b[<34;1;2M", {B::RIGHT, A::DRAG, 1, 2, 0}},
        MouseCase{"SgrRightRelease", "\x1b[<2;1;2m", {B::RIGHT, A::RELEASE, 1, 2, 0}},
        MouseCase{"SgrMoveWithoutButton", "\x1b[<35;4;4M", {B::NONE, A::DRAG, 4, 4, 0}},
        MouseCase{"SgrShiftPress", "\x1b[<4;7;8M", {B::LEFT, A::PRESS, 7, 8, MOUSE_SHIFT}},
        MouseCase{
            "SgrAltCtrlDrag", "\x1b[<56;7;8M", {B::LEFT, A::DRAG, 7, 8, MOUSE_ALT | MOUSE_CTRL}},
        MouseCase{"SgrWheelUp", "\x1b[<64;9;9M", {B::WHEEL_UP, A::PRESS, 9, 9, 0}},
        MouseCase{"SgrWheelDown", "\x1b[<65;9;9M", {B::WHEEL_DOWN, A::PRESS, 9, 9, 0}},
        MouseCase{"SgrWheelSideways", "\x1b[<66;9;9M", {B::OTHER, A::PRESS, 9, 9, 0}},
        MouseCase{"SgrEighthButton", "\x1b[<128;9;9M", {B::OTHER, A::PRESS, 9, 9, 0}},
        MouseCase{"SgrFarOnAWideWindow", "\x1b[<0;300;120M", {B::LEFT, A::PRESS, 300, 120, 0}},
        MouseCase{"SgrHugeNumbersStop",
                  "\x1b[<0;123456789;9999999999M",
                  {B::LEFT, A::PRESS, 9999, 9999, 0}},
        MouseCase{"LegacyLeftPress", "\x1b[M !!", {B::LEFT, A::PRESS, 1, 1, 0}},
        MouseCase{"LegacyLeftDrag", "\x1b[M@*%", {B::LEFT, A::DRAG, 10, 5, 0}},
        MouseCase{"LegacyRelease", "\x1b[M#*%", {B::NONE, A::RELEASE, 10, 5, 0}},
        MouseCase{"LegacyRightPress", "\x1b[M\"p9", {B::RIGHT, A::PRESS, 80, 25, 0}},
        MouseCase{"LegacyCtrlPress", "\x1b[M0#$", {B::LEFT, A::PRESS, 3, 4, MOUSE_CTRL}},
        MouseCase{"LegacyWheelDown", "\x1b[Ma##", {B::WHEEL_DOWN, A::PRESS, 3, 3, 0}},
        MouseCase{"LegacyFarColumn", "\x1b[M \xff!", {B::LEFT, A::PRESS, 223, 1, 0}},
        // Bytes below the offset cannot be a position: 0, as for a place the encoding cannot hold.
        MouseCase{"LegacyControlBytes", "\x1b[M \x1b\x7f", {B::LEFT, A::PRESS, 0, 95, 0}}),
    [](const testing::TestParamInfo<MouseCase>& info) { return info.param.name; });

TEST(MouseReports, AmongKeysAreDecodedInOrderWithNoStrayKeys) {
    // Two SGR reports, one older-style report, a cursor key and two plain characters, which must
    // yield exactly six events in this order.
    std::vector<DecodedKey> events = DecodeAll("a\x1b[<0;3;4M\x1b[A\x1b[M !!\x1b[<0;3;4m ");
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].code, 'a');
    EXPECT_EQ(events[1].status, KeyStatus::MOUSE);
    EXPECT_EQ(events[1].mouse, (MouseReport{B::LEFT, A::PRESS, 3, 4, 0}));
    EXPECT_EQ(events[2].scan, SCAN_UP);
    EXPECT_EQ(events[3].mouse, (MouseReport{B::LEFT, A::PRESS, 1, 1, 0}));
    EXPECT_EQ(events[4].mouse, (MouseReport{B::LEFT, A::RELEASE, 3, 4, 0}));
    EXPECT_EQ(events[5].code, ' ');
}

// Reports that are cut short or malformed are dropped whole: none of their bytes becomes a key.
TEST(MouseReports, BrokenOnesAreSwallowedWithoutStrayKeys) {
    // Each case with the length its skip must cover, excluding the appended space.
    struct Case {
        std::string bytes;
        size_t length;
    };
    for (const Case& c : {Case{"\x1b[<0;10M", 8}, Case{"\x1b[<0;1;2;3M", 11},
                          Case{"\x1b[<0;1;2X", 9}, Case{"\x1b[<0;1?;2M", 10}}) {
        DecodedKey key = DecodeKey(c.bytes + " ", false);
        EXPECT_EQ(key.status, KeyStatus::SKIPPED) << c.bytes.substr(1);
        EXPECT_EQ(key.length, c.length) << c.bytes.substr(1);
    }
    // Input that goes quiet in the middle of a report ends it: what came is dropped.
    for (std::string cut : {"\x1b[M !", "\x1b[<0;10;5"}) {
        // With input quiet, an unfinished report is skipped whole, not left waiting.
        DecodedKey key = DecodeKey(cut, true);
        EXPECT_EQ(key.status, KeyStatus::SKIPPED) << cut.substr(1);
        EXPECT_EQ(key.length, cut.size()) << cut.substr(1);
    }
    // A control byte breaks a report as it breaks any sequence, and is a key of its own.
    std::vector<DecodedKey> keys = DecodeAll("\x1b[<0;1\x0e");
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].code, 14);
}

TEST(PlainBytes, NulIsNoKey) {
    // A single zero byte is consumed as one byte and produces no key.
    DecodedKey key = DecodeKey(std::string(1, '\0'), false);
    EXPECT_EQ(key.status, KeyStatus::SKIPPED);
    EXPECT_EQ(key.length, 1u);
}

}  // namespace
