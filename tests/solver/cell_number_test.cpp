// How a number fits a cell's three columns in the view of a maze larger than the window.
#include <gtest/gtest.h>

#include "solver/solver.h"

namespace {

// One expected rendering: a number and the exact three columns CellNumber must return for it.
struct NumberCase {
    int64_t number;
    // Always three characters, with spaces kept, as " 1 " and "99 " show.
    const char* shown;
};

class CellNumbers : public testing::TestWithParam<NumberCase> {};

TEST_P(CellNumbers, FitThreeColumnsCutNeverRoundedUp) {
    // The number is streamed on failure so the failing case can be told apart.
    EXPECT_EQ(CellNumber(GetParam().number), GetParam().shown) << GetParam().number;
}

// Each case marks a step of the scale. 1299 shows "1k2" and 999999 shows ".9M": the dropped digits
// are cut, not rounded. 2147483647, the largest 32-bit int, still fits as "2G1".
INSTANTIATE_TEST_SUITE_P(Numbers, CellNumbers,
                         testing::Values(NumberCase{1, " 1 "}, NumberCase{99, "99 "},
                                         NumberCase{100, "100"}, NumberCase{999, "999"},
                                         NumberCase{1000, "1k0"}, NumberCase{1299, "1k2"},
                                         NumberCase{9999, "9k9"}, NumberCase{10000, "10k"},
                                         NumberCase{99999, "99k"}, NumberCase{100000, ".1M"},
                                         NumberCase{999999, ".9M"}, NumberCase{1000000, "1M0"},
                                         NumberCase{1250000, "1M2"}, NumberCase{12345678, "12M"},
                                         NumberCase{123456789, ".1G"},
                                         NumberCase{2147483647, "2G1"}));

}  // namespace
