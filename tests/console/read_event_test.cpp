// Keys read from standard input as one event each.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "console_to_null.h"
#include "mouse_print.h"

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
        if (late.joinable()) {
            late.join();
        }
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
    // The first bytes now and the rest a little later, as a slow link delivers them in two
    // reads, then the end of input; the rest comes while the reader waits.
    void TypeInTwo(std::string_view first, std::string rest) {
        ASSERT_EQ(write(typing, first.data(), first.size()), static_cast<ssize_t>(first.size()));
        late = std::thread([this, rest] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            Type(rest);
        });
    }

    int typing = -1;
    int savedInput = -1;
    std::thread late;
};

// Each event read is the one expected: its kind, a key's codes, a mouse report's fields.
void ExpectEvents(const std::vector<InputEvent>& expected) {
    for (const InputEvent& want : expected) {
        InputEvent event = ReadEvent();
        EXPECT_EQ(event.kind, want.kind);
        EXPECT_EQ(event.code, want.code);
        EXPECT_EQ(event.scan, want.scan);
        EXPECT_EQ(event.mouse, want.mouse);
    }
    EXPECT_EQ(ReadEvent().kind, InputKind::END);
}

struct EventsCase {
    const char* name;
    bool mouseReports;  // the console's option
    std::string bytes;
    std::vector<InputEvent> events;  // before the end of input
};

void PrintTo(const EventsCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadEventCase : public TypedInput, public testing::WithParamInterface<EventsCase> {
protected:
    void SetUp() override {
        mouseReports = GetParam().mouseReports;
        TypedInput::SetUp();
    }
};

TEST_P(ReadEventCase, GivesEachEventWholeThenTheEnd) {
    Type(GetParam().bytes);
    ExpectEvents(GetParam().events);
}

constexpr InputKind KEY = InputKind::KEY;
constexpr InputKind MOUSE = InputKind::MOUSE;
constexpr char PRESS_DRAG_RELEASE[] = "x\x1b[<0;10;5M\x1b[<32;13;5M\x1b[<0;13;5m\x1b[A";

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadEventCase,
    testing::Values(
        EventsCase{"PlainKeys", false, "m X", {{KEY, 'm', 0}, {KEY, ' ', 0}, {KEY, 'X', 0}}},
        EventsCase{"ExtendedKeysInOneBurst",
                   false,
                   "\x1b[15~\x1b[A.",
                   {{KEY, KEY_EXTENDED, SCAN_F5}, {KEY, KEY_EXTENDED, SCAN_UP}, {KEY, '.', 0}}},
        EventsCase{
            "AltLetterAndEsc", false, "\x1by\x1b", {{KEY, KEY_EXTENDED, SCAN_ALT_Y}, {KEY, 27, 0}}},
        EventsCase{"NothingTyped", false, "", {}},
        EventsCase{"MouseReportsAmongKeys",
                   true,
                   PRESS_DRAG_RELEASE,
                   {{KEY, 'x', 0},
                    {MOUSE, 0, 0, {MouseButton::LEFT, MouseAction::PRESS, 10, 5, 0}},
                    {MOUSE, 0, 0, {MouseButton::LEFT, MouseAction::DRAG, 13, 5, 0}},
                    {MOUSE, 0, 0, {MouseButton::LEFT, MouseAction::RELEASE, 13, 5, 0}},
                    {KEY, KEY_EXTENDED, SCAN_UP}}},
        EventsCase{
            "LegacyMouseReport",
            true,
            "\x1b[M\"p9m",
            {{MOUSE, 0, 0, {MouseButton::RIGHT, MouseAction::PRESS, 80, 25, 0}}, {KEY, 'm', 0}}},
        // A program that did not ask for reports gets none, and no stray keys of them either.
        EventsCase{"MouseReportsUnasked",
                   false,
                   PRESS_DRAG_RELEASE,
                   {{KEY, 'x', 0}, {KEY, KEY_EXTENDED, SCAN_UP}}},
        EventsCase{"LegacyMouseReportUnasked", false, "\x1b[M !!m", {{KEY, 'm', 0}}}),
    [](const testing::TestParamInfo<EventsCase>& info) { return info.param.name; });

struct SplitCase {
    const char* name;
    std::string first;
    std::string rest;
    MouseReport report;
};

void PrintTo(const SplitCase& c, std::ostream* out) {
    *out << c.name;
}

class MouseInput : public TypedInput {
protected:
    void SetUp() override {
        mouseReports = true;
        TypedInput::SetUp();
    }
};

class SplitMouseReport : public MouseInput, public testing::WithParamInterface<SplitCase> {};

// A report that a slow link cuts in two is still one event, and the key after it is a key.
TEST_P(SplitMouseReport, IsOneEvent) {
    TypeInTwo(GetParam().first, GetParam().rest + "x");
    ExpectEvents({{MOUSE, 0, 0, GetParam().report}, {KEY, 'x', 0}});
}

INSTANTIATE_TEST_SUITE_P(
    Reads, SplitMouseReport,
    testing::Values(SplitCase{"SgrInItsNumbers",
                              "\x1b[<32;1",
                              "2;7M",
                              {MouseButton::LEFT, MouseAction::DRAG, 12, 7, 0}},
                    SplitCase{"SgrAfterItsIntroducer",
                              "\x1b[",
                              "<2;3;4m",
                              {MouseButton::RIGHT, MouseAction::RELEASE, 3, 4, 0}},
                    SplitCase{"LegacyInItsBytes",
                              "\x1b[M ",
                              "!!",
                              {MouseButton::LEFT, MouseAction::PRESS, 1, 1, 0}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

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
    ExpectEvents({{KEY, 'x', 0}});
}

// The solver gives back a key that is not its own to act on during the flood: its key wait
// then takes it first, and the keys typed after it in order.
TEST_F(TypedInput, AnEventGivenBackComesBeforeWhatWasTypedAfterIt) {
    Type("ab\x1b[D");
    InputEvent first = ReadEventUntil(NO_DEADLINE);
    ASSERT_EQ(first.code, 'a');
    UnreadEvent(first);
    ExpectEvents({{KEY, 'a', 0}, {KEY, 'b', 0}, {KEY, KEY_EXTENDED, SCAN_LEFT}});
}

// A key that had come, read or waiting, when the screen last changed was typed ahead of that
// screen; one typed after it had stood for the reading time, or before a flush that changed
// nothing, was not.
TEST_F(TypedInput, TellsTheKeysTypedAheadOfTheScreen) {
    auto type = [this](const char* bytes) {
        ASSERT_EQ(write(typing, bytes, strlen(bytes)), static_cast<ssize_t>(strlen(bytes)));
    };
    auto next = [](int code) {
        InputEvent event = ReadEvent();
        EXPECT_EQ(event.code, code);
        return event;
    };
    type("ab");
    WritePlain("the question");
    EXPECT_TRUE(next('a').typedAhead);
    std::this_thread::sleep_for(READING_TIME);
    type("c");
    EXPECT_TRUE(next('b').typedAhead);
    InputEvent c = next('c');
    EXPECT_FALSE(c.typedAhead);
    // Given back, it is as it was until the screen changes; after that it was read before.
    UnreadEvent(c);
    EXPECT_FALSE(next('c').typedAhead);
    UnreadEvent(c);
    WritePlain("another");
    EXPECT_TRUE(next('c').typedAhead);
    // A key that came with the one before it was waiting as well.
    std::this_thread::sleep_for(READING_TIME);
    type("\x1b\x1b");
    EXPECT_FALSE(next(KEY_ESC).typedAhead);
    WritePlain("asked");
    EXPECT_TRUE(next(KEY_ESC).typedAhead);
}

}  // namespace
