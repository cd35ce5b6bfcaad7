// Both programs under a locale the machine does not have, as when a terminal sends its user's
// LANG to a machine without it: the name of the locale still says whether the terminal takes
// UTF-8, and so whether walls are drawn as light shades or in the terminal's line-drawing set.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "glyphs.h"
#include "pty_screen.h"
#include "scratch_dir.h"
#include "solver_run.h"

using namespace screentest;

namespace {

// The line-drawing set's checkerboard, which stands in for the shade on other terminals.
constexpr char CHECKERBOARD[] = "\u2592";

struct Program {
    const char* name;
    std::vector<std::string> arguments;  // after the program's path
};

const Program PROGRAMS[] = {
    {"Mazerun", {MAZERUN_PATH, "-d", "0", "-m", "maze.txt"}},
    {"Mazepad", {MAZEPAD_PATH, "maze.txt"}},
};

struct LocaleCase {
    const char* name;
    std::vector<std::string> env;  // an empty value counts as not set, as for the C library
    const char* wall;              // what each column of a wall shows
};

// No machine has the zz_ZZ locales. The first of LC_ALL, LC_CTYPE and LANG that is set decides.
const LocaleCase LOCALES[] = {
    {"LangUtf8", {"LC_ALL=", "LC_CTYPE=", "LANG=zz_ZZ.UTF-8"}, SHADE},
    {"LangUtf8LowerCase", {"LC_ALL=", "LC_CTYPE=", "LANG=zz_ZZ.utf8"}, SHADE},
    {"LcAllBeforeLang", {"LC_ALL=zz_ZZ.UTF-8@euro", "LC_CTYPE=", "LANG=C"}, SHADE},
    {"LcCtypeBeforeLang", {"LC_ALL=", "LC_CTYPE=zz_ZZ.ISO-8859-1", "LANG=C.UTF-8"}, CHECKERBOARD},
};

class MissingLocale : public InScratchDir<testing::TestWithParam<std::tuple<Program, LocaleCase>>> {
};

TEST_P(MissingLocale, DrawsWallsAsTheLocaleNameSays) {
    auto [program, locale] = GetParam();
    Write("maze.txt", solverrun::CorridorMap());
    PtyHandle run = StartOnPty(program.arguments, 80, 25, dir.string(), locale.env);
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForRowText(*run, 1, "Mazeworth", TIMEOUT_MS)) << ScreenText(*run);
    WaitForQuiet(*run, 200, TIMEOUT_MS);
    // Grid cell (1, 0) is a wall in both programs' screens, and away from the editor's marker.
    for (int column = 5; column <= 7; column++) {
        EXPECT_EQ(CellAt(*run, column, 2).text, locale.wall) << ScreenText(*run);
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, MissingLocale,
                         testing::Combine(testing::ValuesIn(PROGRAMS), testing::ValuesIn(LOCALES)),
                         [](const testing::TestParamInfo<std::tuple<Program, LocaleCase>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
