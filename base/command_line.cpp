#include "base/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/write_signals.h"

ArgumentWord ClassifyArgument(const char* argument, bool optionsEnded) {
    std::string_view word = argument;
    // A lone "-" is a name, as it is to every Unix program.
    if (optionsEnded || word.size() < 2 || word[0] != '-') {
        return {ArgumentWord::OPERAND, {}, nullptr};
    }
    if (word == "--") {
        return {ArgumentWord::END_OF_OPTIONS, {}, nullptr};
    }
    // A letter with more after it is no option of ours: values are never run together with it.
    if (word[1] != '-') {
        return {ArgumentWord::SHORT, word, nullptr};
    }
    size_t equals = word.find('=');
    if (equals == std::string_view::npos) {
        return {ArgumentWord::LONG, word, nullptr};
    }
    return {ArgumentWord::LONG, word.substr(0, equals), argument + equals + 1};
}

Asked InfoOptionOf(std::string_view name) {
    if (name == "-h" || name == "--help") {
        return Asked::HELP;
    }
    return name == "--version" ? Asked::VERSION : Asked::RUN;
}

int AnswerCommandLine(const CommandLine& line, const char* program, const char* usage) {
    switch (line.asked) {
        case Asked::RUN:
            return KEEP_RUNNING;
        case Asked::MISTAKE:
            return UsageError(program, usage, line.mistake);
        case Asked::HELP:
            fputs(usage, stdout);
            break;
        case Asked::VERSION:
            printf("%s %s\n", program, MAZE_VERSION);
            break;
    }
    // An answer that does not arrive whole (a full disk) is no answer; a reader gone wanted no
    // more of it.
    if (ferror(stdout) || fflush(stdout) != 0) {
        if (errno == EPIPE) {
            EndByBrokenPipe();
        }
        fprintf(stderr, "%s: cannot write the answer: %s\n", program, strerror(errno));
        return 1;
    }
    return 0;
}

int UsageError(const char* program, const char* usage, std::string_view mistake) {
    std::string_view usageLine = usage;
    usageLine = usageLine.substr(0, usageLine.find('\n'));
    fprintf(stderr, "%s: %.*s\n%.*s\n", program, static_cast<int>(mistake.size()), mistake.data(),
            static_cast<int>(usageLine.size()), usageLine.data());
    return 2;
}
