// The recording's lines as a player reads them: the header, then each write to the terminal as
// one event whose text is a JSON string of whole UTF-8 characters.
#include "console/cast.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "scratch_dir.h"

namespace {

struct JsonCase {
    const char* name;
    std::string bytes;
    std::string json;
};

void PrintTo(const JsonCase& c, std::ostream* out) {
    *out << c.name;
}

class Json : public testing::TestWithParam<JsonCase> {};

TEST_P(Json, IsAStringEveryPlayerReads) {
    EXPECT_EQ(JsonString(GetParam().bytes), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Json,
    testing::Values(
        JsonCase{"Plain", "abc", "\"abc\""},
        JsonCase{"QuoteAndBackslash", "say \"a\\b\"", "\"say \\\"a\\\\b\\\"\""},
        JsonCase{"EscapeSequence", "\x1b[2J\x1b[1;1H", "\"\\u001b[2J\\u001b[1;1H\""},
        JsonCase{"LineEnds", "\r\n", "\"\\r\\n\""},
        JsonCase{"OtherControls", std::string("\a\b\t\x7f\0", 5),
                 "\"\\u0007\\u0008\\u0009\\u007f\\u0000\""},
        JsonCase{"Utf8AsItIs", "\u2591 \u00e9 \u4e2d \U0001f600",
                 "\"\u2591 \u00e9 \u4e2d \U0001f600\""},
        // Without UTF-8 the console sends Latin-1: each such byte is the character of its number.
        JsonCase{"Latin1Bytes", "caf\xe9 \xb0", "\"caf\u00e9 \u00b0\""},
        JsonCase{"CutCharacter", "\xe2\x96", "\"\u00e2\u0096\""}),
    [](const testing::TestParamInfo<JsonCase>& info) { return info.param.name; });

class Recording : public InScratchDir<> {
protected:
    void SetUp() override {
        InScratchDir::SetUp();
        fd = open((dir / "run.cast").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
    }
    void TearDown() override {
        close(fd);
        InScratchDir::TearDown();
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::string text = Read("run.cast");
        for (size_t from = 0, end; (end = text.find('\n', from)) != std::string::npos;
             from = end + 1) {
            lines.push_back(text.substr(from, end - from));
        }
        return lines;
    }

    int fd = -1;
};

TEST_F(Recording, HeaderThenEachWriteAtItsTime) {
    Cast cast;
    ASSERT_TRUE(StartCast(cast, fd, "xterm-256color"));
    time_t now = time(nullptr);
    RecordCast(cast, "\x1b[H", cast.start + std::chrono::microseconds(1234567));
    RecordCast(cast, "", cast.start + std::chrono::seconds(2));  // nothing sent: no event
    RecordCast(cast, "\"X\"\r\n", cast.start + std::chrono::seconds(61));
    EXPECT_TRUE(EndCast(cast));
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 3u) << Read("run.cast");
    std::string stamp = std::to_string(now);
    // The stamp may have been taken a second before the test's.
    if (lines[0].find(stamp) == std::string::npos) {
        stamp = std::to_string(now - 1);
    }
    EXPECT_EQ(lines[0], "{\"version\": 2, \"width\": 80, \"height\": 25, \"timestamp\": " + stamp +
                            ", \"env\": {\"TERM\": \"xterm-256color\"}}");
    EXPECT_EQ(lines[1], "[1.234567, \"o\", \"\\u001b[H\"]");
    EXPECT_EQ(lines[2], "[61.000000, \"o\", \"\\\"X\\\"\\r\\n\"]");
}

// A character cut between two writes goes whole into the event of the write that completes it;
// one never completed goes out at the end.
TEST_F(Recording, KeepsACharacterCutBetweenWritesWhole) {
    Cast cast;
    ASSERT_TRUE(StartCast(cast, fd, ""));
    RecordCast(cast, "ab\xe2\x96", cast.start);
    RecordCast(cast, "\x91", cast.start + std::chrono::milliseconds(5));
    RecordCast(cast, "\xe2", cast.start + std::chrono::milliseconds(6));
    RecordCast(cast, "\xe2\x96", cast.start + std::chrono::milliseconds(7));
    EXPECT_TRUE(EndCast(cast));
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 5u) << Read("run.cast");
    EXPECT_EQ(lines[0].find("\"env\""), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "[0.000000, \"o\", \"ab\"]");
    EXPECT_EQ(lines[2], "[0.005000, \"o\", \"\u2591\"]");
    // A lead byte that another lead follows begins no character.
    EXPECT_EQ(lines[3], "[0.007000, \"o\", \"\u00e2\"]");
    EXPECT_EQ(lines[4].substr(lines[4].find(',')), ", \"o\", \"\u00e2\u0096\"]");
}

TEST_F(Recording, AWriteThatFailsIsToldAtTheEnd) {
    Cast cast;
    int readOnly = open((dir / "run.cast").c_str(), O_RDONLY);
    ASSERT_GE(readOnly, 0);
    EXPECT_FALSE(StartCast(cast, readOnly, ""));
    EXPECT_EQ(cast.error, EBADF);
    RecordCast(cast, "more", cast.start);
    EXPECT_FALSE(EndCast(cast));
    close(readOnly);
}

}  // namespace
