// Keys read from standard input as one event each, and the two-call ReadKey over them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "console_to_null.h"

namespace {

// The console opened with standard input a pipe that the test types into.
class TypedInput : public ConsoleToNull {
protected:
    void SetUp() override {
        int ends[2];
        ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
        typing = ends[1];
        savedInput = dup(STDIN_FILENO);
        dup2(ends[0], STDIN_FILENO);
        close(ends[0]);
        ConsoleToNull::SetUp();
    }
    void TearDown() override {
        ConsoleToNull::TearDown();
        if (typing >= 0) {
            close(typing);
        }
        dup2(savedInput, STDIN_FILENO);
        close(savedInput);
    }
    // The bytes a terminal would send, all at once, and then the end of input.
    void Type(std::string_view bytes) {
        ASSERT_EQ(write(typing, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(typing);
        typing = -1;
    }

    int typing = -1;
    int savedInput = -1;
};

struct EventsCase {
    const char* name;
    std::string bytes;
    std::vector<InputEvent> events;  // before the end of input
};

void PrintTo(const EventsCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadEventCase : public TypedInput, public testing::WithParamInterface<EventsCase> {};

TEST_P(ReadEventCase, GivesEachKeyWholeThenTheEnd) {
    const EventsCase& c = GetParam();
    Type(c.bytes);
    for (const InputEvent& expected : c.events) {
        InputEvent event = ReadEvent();
        EXPECT_EQ(event.kind, InputKind::KEY);
        EXPECT_EQ(event.code, expected.code);
        EXPECT_EQ(event.scan, expected.scan);
    }
    EXPECT_EQ(ReadEvent().kind, InputKind::END);
}

constexpr InputKind KEY = InputKind::KEY;

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadEventCase,
    testing::Values(
        EventsCase{"PlainKeys", "m X", {{KEY, 'm', 0}, {KEY, ' ', 0}, {KEY, 'X', 0}}},
        EventsCase{"ExtendedKeysInOneBurst",
                   "\x1b[15~\x1b[A.",
                   {{KEY, KEY_EXTENDED, SCAN_F5}, {KEY, KEY_EXTENDED, SCAN_UP}, {KEY, '.', 0}}},
        EventsCase{"AltLetterAndEsc", "\x1by\x1b", {{KEY, KEY_EXTENDED, SCAN_ALT_Y}, {KEY, 27, 0}}},
        EventsCase{"NothingTyped", "", {}}),
    [](const testing::TestParamInfo<EventsCase>& info) { return info.param.name; });

// The solver's last key and any caller that counts in codes: a two-code key's second code comes
// at the next call without reading, so the key after it is not taken early.
TEST_F(TypedInput, ReadKeyGivesATwoCodeKeyInTwoCalls) {
    Type("\x1b[2~x");
    EXPECT_EQ(ReadKey(), KEY_EXTENDED);
    EXPECT_EQ(ReadKey(), SCAN_INSERT);
    EXPECT_EQ(ReadKey(), 'x');
    EXPECT_EQ(ReadKey(), KEY_FAILED);
}

}  // namespace
