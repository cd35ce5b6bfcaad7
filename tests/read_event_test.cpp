// Keys read from standard input as one event each, and the two-call ReadKey over them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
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

// The flood's waits: a key ends a wait early, nothing typed lets it run to its deadline.
struct UntilCase {
    const char* name;
    const char* typed;  // null: nothing typed, and input stays open
    int deadlineMs;     // from the call; below 0 a deadline already passed
    InputEvent expected;
};

void PrintTo(const UntilCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadEventUntilCase : public TypedInput, public testing::WithParamInterface<UntilCase> {};

TEST_P(ReadEventUntilCase, GivesTheKeyTheEndOrTheDeadline) {
    const UntilCase& c = GetParam();
    if (c.typed) {
        Type(c.typed);
    }
    auto deadline = ConsoleClock::now() + std::chrono::milliseconds(c.deadlineMs);
    InputEvent event = ReadEventUntil(deadline);
    EXPECT_EQ(event.kind, c.expected.kind);
    EXPECT_EQ(event.code, c.expected.code);
    EXPECT_EQ(event.scan, c.expected.scan);
    if (c.expected.kind == InputKind::TIMEOUT) {
        EXPECT_GE(ConsoleClock::now(), deadline);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadEventUntilCase,
    testing::Values(
        UntilCase{"KeyBeforeTheDeadline", "\x1b[C", 60000, {KEY, KEY_EXTENDED, SCAN_RIGHT}},
        UntilCase{"KeyTypedWhenTheDeadlineHasPassed", "+", -5, {KEY, '+', 0}},
        UntilCase{"NothingTyped", nullptr, 30, {InputKind::TIMEOUT, 0, 0}},
        UntilCase{"EndOfInput", "", 60000, {InputKind::END, 0, 0}}),
    [](const testing::TestParamInfo<UntilCase>& info) { return info.param.name; });

TEST_F(TypedInput, WaitUntilLeavesWhatIsTypedForTheNextRead) {
    Type("x");
    auto deadline = ConsoleClock::now() + std::chrono::milliseconds(30);
    WaitUntil(deadline);
    EXPECT_GE(ConsoleClock::now(), deadline);
    EXPECT_EQ(ReadKey(), 'x');
    EXPECT_EQ(ReadKey(), KEY_FAILED);
}

// The solver gives back a key that is not its own to act on during the flood: its key wait
// then takes it first, and the keys typed after it in order.
TEST_F(TypedInput, AnEventGivenBackComesBeforeWhatWasTypedAfterIt) {
    Type("ab\x1b[D");
    InputEvent first = ReadEventUntil(NO_DEADLINE);
    ASSERT_EQ(first.code, 'a');
    UnreadEvent(first);
    EXPECT_EQ(ReadKey(), 'a');
    EXPECT_EQ(ReadKey(), 'b');
    EXPECT_EQ(ReadKey(), KEY_EXTENDED);
    EXPECT_EQ(ReadKey(), SCAN_LEFT);
    EXPECT_EQ(ReadKey(), KEY_FAILED);
}

}  // namespace
