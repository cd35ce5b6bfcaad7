// The command line as every program here reads it, against a table of options like the ones the
// programs have and will have: a short option with a value, a long one with a value, a flag,
// and the words that are no option.
#include "base/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Collects, in call order, what the rows' handlers were given, so a case can compare the whole
// sequence as one string.
struct Taken {
    std::string log;  // what each row took, in order
};

// Logs the row's letter and, when a value came, "=value", then a space: "-d 5" logs "d=5 " and the
// flag --stats logs "s ". The empty string it returns is what the cases expect the reader to treat
// as taken, with no mistake.
template <char WHAT>
std::string Note(Taken& taken, const char* value) {
    taken.log += std::string(1, WHAT) + (value ? std::string("=") + value : "") + " ";
    return "";
}

// Returns a non-empty text, which the TheRowsOwnMistake case expects back word for word as the
// line's mistake ("no this").
std::string Refuse(Taken&, const char* value) {
    return "no " + std::string(value);
}

// Each row is a short letter or 0, a long name or null, the value's name or null for a flag, and
// the handler. The last row has neither name and so takes the plain words. The value's name shows
// up in messages such as "needs a value (MILLISECONDS)".
constexpr Option<Taken> OPTIONS[] = {
    {'m', nullptr, "MAPFILE", Note<'m'>},    {'d', nullptr, "MILLISECONDS", Note<'d'>},
    {'a', "--algorithm", "NAME", Note<'a'>}, {0, "--stats", nullptr, Note<'s'>},
    {0, "--refuse", "WORD", Refuse},         {0, nullptr, "MAPFILE", Note<'w'>},
};

// Printed names are marked, so the cases show that every name given back went through it.
struct LineCase {
    // Also the test's suffix, through PrintTo and the name lambda given to the instantiation.
    const char* name;
    std::vector<const char*> arguments;  // after the program name
    // The Taken log expected afterwards. Cases after a mistake still log later words, so reading
    // goes on past it.
    std::string log;
    Asked asked;
    // Expected mistake text, empty when the answer is RUN, HELP or VERSION.
    std::string mistake;
};

void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.name;
}

class Lines : public testing::TestWithParam<LineCase> {};

TEST_P(Lines, TakeEveryArgumentInOrderAndTellTheFirstAnswerOrMistake) {
    const LineCase& c = GetParam();
    // The reader is handed a full argv, so a program name is put first and only the words after it
    // are read as arguments.
    std::vector<const char*> argv = {"prog"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    Taken taken;
    CommandLine line =
        ReadCommandLine<Taken>(static_cast<int>(argv.size()), argv.data(), OPTIONS, taken);
    EXPECT_EQ(taken.log, c.log);
    EXPECT_EQ(line.asked, c.asked);
    EXPECT_EQ(line.mistake, c.mistake);
}

// Short aliases keep each table row on one line.
constexpr Asked RUN = Asked::RUN;
constexpr Asked HELP = Asked::HELP;
constexpr Asked VERSION = Asked::VERSION;
constexpr Asked MISTAKE = Asked::MISTAKE;

// The rows fix the precedence: help or version wins over any mistake in either order ("-x --help"
// gives HELP). Only the first mistake and the first answer are kept. "-mx" is not taken as -m with
// x. "--" ends options once, and a second "--" is a word.
INSTANTIATE_TEST_SUITE_P(
    Cases, Lines,
    testing::Values(
        LineCase{"Nothing", {}, "", RUN, ""},
        LineCase{"AnyOrder", {"a.txt", "-d", "0"}, "w=a.txt d=0 ", RUN, ""},
        LineCase{
            "OptionsAroundAWord", {"-d", "5", "a.txt", "-m", "b"}, "d=5 w=a.txt m=b ", RUN, ""},
        LineCase{"ValueTakenWhateverItIs", {"-d", "-3", "-m", "--help"}, "d=-3 m=--help ", RUN, ""},
        LineCase{"LongWithValueApart", {"--algorithm", "dfs"}, "a=dfs ", RUN, ""},
        LineCase{"LongWithValueAfterEquals", {"--algorithm=dfs"}, "a=dfs ", RUN, ""},
        LineCase{"LongWithEmptyValue", {"--algorithm="}, "a= ", RUN, ""},
        LineCase{"ShortFormOfALongOne", {"-a", "x=y"}, "a=x=y ", RUN, ""},
        LineCase{"Flag", {"--stats", "a.txt"}, "s w=a.txt ", RUN, ""},
        LineCase{"DashIsAName", {"-"}, "w=- ", RUN, ""},
        LineCase{"DoubleDashEndsTheOptions", {"--", "-x", "--help"}, "w=-x w=--help ", RUN, ""},
        LineCase{"OnlyTheFirstDoubleDashEnds", {"--", "--"}, "w=-- ", RUN, ""},
        LineCase{"UnknownShort", {"-x", "a.txt"}, "w=a.txt ", MISTAKE, "unknown option -x"},
        LineCase{"LetterWithMoreIsNoOption",
                 {"-mx", "a.txt"},
                 "w=a.txt ",
                 MISTAKE,
                 "unknown option -mx"},
        LineCase{"ControlCharactersShownSafely", {"-\x1b[2J"}, "", MISTAKE, "unknown option -?[2J"},
        LineCase{"UnknownLong", {"--colour=red"}, "", MISTAKE, "unknown option --colour"},
        LineCase{
            "NoPrefixesOfLongNames", {"--algo", "x"}, "w=x ", MISTAKE, "unknown option --algo"},
        LineCase{"ValueMissing",
                 {"a.txt", "-d"},
                 "w=a.txt ",
                 MISTAKE,
                 "option -d needs a value (MILLISECONDS)"},
        LineCase{"FlagGivenAValue", {"--stats=yes"}, "", MISTAKE, "option --stats takes no value"},
        LineCase{"TheRowsOwnMistake", {"--refuse", "this"}, "", MISTAKE, "no this"},
        LineCase{"FirstMistakeTold", {"-x", "-y"}, "", MISTAKE, "unknown option -x"},
        LineCase{"ShortHelp", {"-h"}, "", HELP, ""},
        LineCase{"HelpAnywhere", {"-d", "5", "a.txt", "--help"}, "d=5 w=a.txt ", HELP, ""},
        LineCase{"HelpBeforeAMistake", {"--help", "-x"}, "", HELP, ""},
        LineCase{"HelpAfterAMistake", {"-x", "--help"}, "", HELP, ""},
        LineCase{"Version", {"a.txt", "--version"}, "w=a.txt ", VERSION, ""},
        LineCase{"FirstAnswerTold", {"--version", "-h"}, "", VERSION, ""},
        LineCase{"HelpGivenAValue", {"--help=me"}, "", MISTAKE, "option --help takes no value"},
        LineCase{"NoShortVersion", {"-v"}, "", MISTAKE, "unknown option -v"}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

// A table without the row for words: a word is a mistake.
TEST(LinesWithoutWords, AWordIsUnexpected) {
    // No row for words here, so "a.txt" cannot be taken. The flag before it is still logged, and
    // the word becomes the mistake.
    constexpr Option<Taken> FLAGS_ONLY[] = {{0, "--stats", nullptr, Note<'s'>}};
    const char* argv[] = {"prog", "--stats", "a.txt"};
    Taken taken;
    CommandLine line = ReadCommandLine<Taken>(3, argv, FLAGS_ONLY, taken);
    EXPECT_EQ(taken.log, "s ");
    EXPECT_EQ(line.asked, MISTAKE);
    EXPECT_EQ(line.mistake, "unexpected argument a.txt");
}

}  // namespace
