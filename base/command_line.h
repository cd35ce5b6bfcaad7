// Command lines read as users of Unix programs expect: options and other words in any order, "--"
// ending the options, long options as "--name VALUE" or "--name=VALUE", and -h, --help and
// --version answered wherever they stand. Each program lists what it takes in a table of
// Option rows; a new option is one more row.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/text.h"

// What a command line asks of the program: its work, or only an answer.
enum class Asked { RUN, HELP, VERSION, MISTAKE };

struct CommandLine {
    Asked asked = Asked::RUN;
    std::string mistake;  // MISTAKE: the first thing wrong, in words, without the program's name
};

// One thing a program takes from its command line: an option "-x", "--name" or both, or, in the
// row with neither, the words that are not options. An option with a valueName takes a value:
// the next argument, whatever it is, or in the long form what follows "=". take applies it to
// the program's state and returns "" or what is wrong with it.
template <typename State>
struct Option {
    char letter;            // 0: no "-x" form
    const char* name;       // nullptr: no "--name" form
    const char* valueName;  // nullptr: the option takes no value
    std::string (*take)(State& state, const char* value);
};

// One argument as the reader classifies it, before any table is looked at.
struct ArgumentWord {
    enum Kind { OPERAND, END_OF_OPTIONS, SHORT, LONG } kind;
    std::string_view name;  // SHORT: "-x"; LONG: "--name", without "=VALUE"
    const char* value;      // LONG with "=": what follows it; else nullptr
};
ArgumentWord ClassifyArgument(const char* argument, bool optionsEnded);
// The help and version options every program answers; RUN for any other.
Asked InfoOptionOf(std::string_view name);

// The row of options that takes the word: by its letter, its name, or as the row for operands.
template <typename State>
const Option<State>* FindOption(std::span<const Option<State>> options, const ArgumentWord& word) {
    for (const Option<State>& row : options) {
        bool found = word.kind == ArgumentWord::OPERAND ? !row.letter && !row.name
                     : word.kind == ArgumentWord::SHORT
                         ? row.letter && word.name.size() == 2 && word.name[1] == row.letter
                         : row.name && word.name == row.name;
        if (found) {
            return &row;
        }
    }
    return nullptr;
}

// Reads the arguments after the program's name into state, every one even after a mistake, so
// that an answer asked for anywhere is given. Arguments named in a mistake are Printable.
template <typename State>
CommandLine ReadCommandLine(int argc, const char* const* argv,
                            std::span<const Option<State>> options, State& state) {
    CommandLine line;
    // The first answer asked for wins over any mistake; else the first mistake is told.
    auto note = [&line](Asked asked, std::string mistake) {
        if (line.asked == Asked::RUN || (line.asked == Asked::MISTAKE && asked != Asked::MISTAKE)) {
            line.asked = asked;
            line.mistake = std::move(mistake);
        }
    };
    bool optionsEnded = false;
    for (int i = 1; i < argc; i++) {
        ArgumentWord word = ClassifyArgument(argv[i], optionsEnded);
        if (word.kind == ArgumentWord::END_OF_OPTIONS) {
            optionsEnded = true;
            continue;
        }
        bool operand = word.kind == ArgumentWord::OPERAND;
        Asked info = operand ? Asked::RUN : InfoOptionOf(word.name);
        const Option<State>* option = info == Asked::RUN ? FindOption(options, word) : nullptr;
        const char* value = operand ? argv[i] : word.value;
        if (info == Asked::RUN && !option) {
            note(Asked::MISTAKE, operand ? "unexpected argument " + Printable(argv[i])
                                         : "unknown option " + Printable(word.name));
        } else if (!operand && value && (info != Asked::RUN || !option->valueName)) {
            note(Asked::MISTAKE, "option " + Printable(word.name) + " takes no value");
        } else if (info != Asked::RUN) {
            note(info, "");
        } else if (option->valueName && !value && i + 1 == argc) {
            note(Asked::MISTAKE,
                 "option " + Printable(word.name) + " needs a value (" + option->valueName + ")");
        } else {
            if (option->valueName && !value) {
                value = argv[++i];
            }
            std::string mistake = option->take(state, value);
            if (!mistake.empty()) {
                note(Asked::MISTAKE, mistake);
            }
        }
    }
    return line;
}

// What AnswerCommandLine returns when the command line asks for the program's work.
constexpr int KEEP_RUNNING = -1;
// Gives the answer the command line asked for: the help text or the version on standard output,
// or the mistake and the usage line (the help text's first) on standard error. Returns the
// program's exit status (0, 2, or 1 when the answer could not be written), or KEEP_RUNNING.
int AnswerCommandLine(const CommandLine& line, const char* program, const char* usage);
// The mistake, "PROGRAM: MISTAKE" then the usage line, on standard error; returns 2, the exit
// status of a command line the program cannot go on from.
int UsageError(const char* program, const char* usage, std::string_view mistake);
