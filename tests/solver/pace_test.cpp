// The flood's pace against a clock the test moves, as the animation waits on it: wake-ups that
// come late, as on a busy machine, and a stop of the program in the middle of a wait.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "solver/solver.h"

namespace {

using std::chrono::milliseconds;
using namespace std::chrono_literals;

constexpr std::chrono::milliseconds DELAY{50};
constexpr int CELLS = 40;

struct PaceCase {
    const char* name;
    milliseconds late;  // each sleep ends this much after its deadline
    int stoppedAfter;   // the program is stopped in the wait after this cell; 0: never
    milliseconds stop;  // for this long
};

void PrintTo(const PaceCase& c, std::ostream* out) {
    *out << c.name;
}

class PaceRuns : public testing::TestWithParam<PaceCase> {};

// A run of n cells lasts n delays, however late its sleeps end: a late one is made up by the
// waits after it, and only the last one's lateness remains. A stop is not made up: the flood
// goes on at its pace from the return.
TEST_P(PaceRuns, LastTheCellsDelaysPlusTheStopButNeverTheLatenessOfEachWait) {
    const PaceCase& c = GetParam();
    const ConsoleClock::time_point start = ConsoleClock::time_point{} + 1h;
    ConsoleClock::time_point now = start;
    int continues = 3;
    Pace pace = {start, 0, continues};
    for (int cell = 1; cell <= CELLS; cell++) {
        pace.paced++;  // drawn, in no time
        do {
            if (cell == c.stoppedAfter && continues == 3) {
                now += c.stop;
                continues++;
            }
            ConsoleClock::time_point deadline = PaceDeadline(pace, DELAY);
            // A deadline that has passed is no sleep, so it cannot end late.
            now = deadline > now ? deadline + c.late : now;
        } while (!NextCellDue(pace, now, continues));
    }
    milliseconds lasted = std::chrono::duration_cast<milliseconds>(now - start);
    milliseconds least = CELLS * DELAY + c.stop;
    EXPECT_GE(lasted, least);
    EXPECT_LE(lasted, least + c.late);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PaceRuns,
    testing::Values(PaceCase{"OnTime", 0ms, 0, 0ms}, PaceCase{"LateLessThanADelay", 30ms, 0, 0ms},
                    PaceCase{"LateMoreThanADelay", 120ms, 0, 0ms},
                    PaceCase{"LateByManyDelays", 1s, 0, 0ms}, PaceCase{"Stopped", 0ms, 5, 10s}),
    [](const testing::TestParamInfo<PaceCase>& info) { return info.param.name; });

// After a stop the cell under way comes one delay after the return; then on at the pace.
TEST(Pace, StartsAfreshFromTheReturnAfterAStop) {
    const ConsoleClock::time_point start = ConsoleClock::time_point{} + 1h;
    Pace pace = {start, 1, 0};
    EXPECT_EQ(PaceDeadline(pace, DELAY), start + 50ms);
    EXPECT_TRUE(NextCellDue(pace, start + 400ms, 0));
    pace.paced++;
    EXPECT_EQ(PaceDeadline(pace, DELAY), start + 100ms);

    EXPECT_FALSE(NextCellDue(pace, start + 5s, 1));
    EXPECT_EQ(PaceDeadline(pace, DELAY), start + 5s + 50ms);
    EXPECT_TRUE(NextCellDue(pace, start + 5s + 50ms, 1));
}

}  // namespace
