// A megabyte of random bytes typed into the real mazepad (a quarter of one under the sanitizers).
// It must not crash, must end cleanly when the input ends, and must have changed the grid only as
// the keys of its table and the mouse reports among the bytes do: the recovery file it writes at
// the end of input is compared with a reference model that is given the same bytes through the
// console's own key decoder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <random>
#include <string>
#include <vector>

#include "mazepad_run.h"

using namespace mazepadrun;

namespace {

constexpr size_t MEGABYTE = 1 << 20;
// A whole run draws the editor's window for each of about a million keys: tens of seconds of CPU
// time in the normal build, several times that under the sanitizers, which type a quarter of it
// for the same work. A run is waited for as long as the editor works, however slowly a loaded
// machine lets it; it fails only when the editor has spent far more CPU time than that, or sits
// idle with keys still to read.
#ifdef MAZE_SANITIZE
constexpr size_t TYPED = MEGABYTE / 4;
#else
constexpr size_t TYPED = MEGABYTE;
#endif
constexpr double RUN_CPU_SECONDS = 1200;
constexpr int IDLE_MS = 60000;

// Keys that end the editor (Esc) or leave the grid for a file, a prompt or the solver (F2 to F6,
// and Alt+S for a size) would stop the typing long before the megabyte is used up, or wait for a
// file name, and the mazes of Ctrl+G and Alt+G are random, so these keys are taken out of the
// input. Taking a key's bytes out can make a neighbouring sequence into such a key, so this
// repeats until the decoder finds none.
std::string WithoutKeysThatLeave(std::string input) {
    auto leaves = [](const TypedKey& key) {
        if (key.isMouse) {
            return false;
        }
        return key.code == KEY_ESC || key.code == KEY_CTRL_G ||
               (key.code == KEY_EXTENDED && key.scan >= SCAN_F2 && key.scan <= SCAN_F6) ||
               (key.code == KEY_EXTENDED && (key.scan == SCAN_ALT_G || key.scan == SCAN_ALT_S));
    };
    for (;;) {
        std::string kept;
        size_t from = 0;
        for (const TypedKey& key : KeysOf(input)) {
            if (leaves(key)) {
                kept.append(input, from, key.start - from);
                from = key.start + key.length;
            }
        }
        if (from == 0) {
            return input;
        }
        kept.append(input, from);
        input = std::move(kept);
    }
}

// On a terminal Ctrl+C, Ctrl+\\ and Ctrl+Z signal the editor when they come while it is busy
// (and Ctrl+Z always), wherever they are in a sequence, so these bytes are taken out first.
std::string WithoutSignalBytes(std::string input) {
    std::erase_if(input, [](char c) { return c == '\x03' || c == '\x1c' || c == '\x1a'; });
    return input;
}

std::string UniformBytes(std::mt19937& random) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes;
    while (bytes.size() < TYPED) {
        bytes += static_cast<char>(byte(random));
    }
    return bytes;
}

// Uniform bytes seldom make an escape sequence, so the second kind is drawn from pieces of
// sequences and the keys of the table as well, which moves the marker about a great deal. The
// keys that clear the grid or shift whole rows and columns of it come only from the random bytes
// among the pieces, so that the grid stays varied and every edit shows.
std::string SequencePieces(std::mt19937& random) {
    static const std::vector<std::string> PIECES = {
        "\x1b[", "\x1bO", "\x1b[[", "\x1b", "A", "B", "C",    "D",
        "H",     "F",     "~",      "$",    "^", "@", ";",    "1",
        "2",     "3",     "4",      "5",    "6", "7", "8",    "y",
        "x",     "X",     "m",      "M",    " ", ".", "\x7f", std::string(1, '\0'),
        "\x80"};
    std::uniform_int_distribution<size_t> piece(0, PIECES.size());
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes;
    while (bytes.size() < TYPED) {
        size_t i = piece(random);
        bytes += i < PIECES.size() ? PIECES[i] : std::string(1, static_cast<char>(byte(random)));
    }
    bytes.resize(TYPED);
    return bytes;
}

struct RandomInput {
    const char* name;
    std::string (*make)(std::mt19937&);
    unsigned seed;
};

class RandomKeys : public MazepadRun, public testing::WithParamInterface<RandomInput> {};

TEST_P(RandomKeys, ChangeTheGridOnlyAsTheKeyTableSays) {
    const RandomInput& input = GetParam();
    std::mt19937 random(input.seed);
    std::string typed = WithoutKeysThatLeave(input.make(random));
    // Only a little is taken out: nearly the whole megabyte is typed.
    ASSERT_GT(typed.size(), TYPED * 9 / 10);
    Write("keys", typed);

    SeenMaze maze = VariedMaze();
    std::vector<TypedKey> keys = KeysOf(typed);
    for (const TypedKey& key : keys) {
        ApplyTyped(maze, key);
    }
    RecordProperty("keys", static_cast<int>(keys.size()));

    // From a file the bytes come as fast as they are read, with no pause between them, which is
    // what the model assumes. What the editor says at the end is on the terminal.
    PtyHandle run = StartOnKeysFile();
    ASSERT_TRUE(run);
    EXPECT_EQ(WaitForExitWhileWorking(*run, RUN_CPU_SECONDS, IDLE_MS), (ExitStatus{0, 0}))
        << ScreenText(*run);
    RecordProperty("cpu_ms", static_cast<int>(1000 * ChildCpuSeconds(*run)));
    EXPECT_EQ(RowText(*run, 1).find("mazepad: unsaved maze written to maze.mzw.save"), 0u)
        << ScreenText(*run);
    EXPECT_EQ(Read("maze.mzw"), MapText(VariedMaze()));
    EXPECT_EQ(Read("maze.mzw.save"), MapText(maze));
}

INSTANTIATE_TEST_SUITE_P(Megabyte, RandomKeys,
                         testing::Values(RandomInput{"UniformBytes", UniformBytes, 20261213},
                                         RandomInput{"SequencePieces", SequencePieces, 6}),
                         [](const testing::TestParamInfo<RandomInput>& info) {
                             return info.param.name;
                         });

// The grid at the end shows only the last few hundred edits, since deletions and insertions of
// rows and columns soon push everything else out. So the megabyte is also typed on the terminal
// in pieces, and after each the screen must show the model's grid and marker. Each piece ends
// where the decoder has settled a key without looking further, so that the editor then waits
// for a key as the model does, and not on the help screen; it is short enough for the
// terminal's input buffer.
TEST_F(RandomKeys, TypedOnTheTerminalShowTheGridOfTheKeyTableAfterEveryPiece) {
    constexpr size_t PIECE = 1024;
    std::mt19937 random(7);
    std::string typed = WithoutKeysThatLeave(WithoutSignalBytes(SequencePieces(random)));
    PtyHandle run = StartOnMap();
    ASSERT_TRUE(run);

    SeenMaze maze = VariedMaze();
    std::vector<TypedKey> keys = KeysOf(typed);
    size_t sent = 0;
    int pieces = 0;
    for (size_t k = 0; k < keys.size(); k++) {
        const TypedKey& key = keys[k];
        ApplyTyped(maze, key);
        size_t end = key.start + key.length;
        bool last = k + 1 == keys.size();
        if (!last && (end - sent < PIECE * 3 / 4 || key.looked != key.length || maze.help)) {
            continue;
        }
        ASSERT_LE(end - sent, PIECE * 2) << "no place to end a piece near byte " << sent;
        SendKeys(*run, std::string_view(typed).substr(sent, end - sent));
        sent = end;
        pieces++;
        ASSERT_TRUE(ShowsMaze(*run, maze)) << "after byte " << sent;
    }
    RecordProperty("pieces", pieces);
    EXPECT_GT(sent, TYPED * 9 / 10);
    EndWithEsc(*run, maze.done > 0);
    EXPECT_EQ(WaitForExitWhileWorking(*run, RUN_CPU_SECONDS, IDLE_MS), (ExitStatus{0, 0}));
    EXPECT_TRUE(screenchecks::TerminalRestored(*run));
}

}  // namespace
