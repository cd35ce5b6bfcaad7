/*
 * Answers a command line whose only argument is --help or --version on standard output, and sets
 * SIGXFSZ and SIGPIPE to be ignored.
 */
#include "base/info.h"

#include <csignal>
#include <cstdio>
#include <cstring>

bool AnswerInfoOption(int argc, const char* const* argv, const char* program, const char* usage) {
    // Any other argument count, including none, leaves the command line to the program.
    if (argc != 2) {
        return false;
    }
    if (strcmp(argv[1], "--help") == 0) {
        fputs(usage, stdout);
        return true;
    }
    if (strcmp(argv[1], "--version") == 0) {
        printf("%s %s\n", program, MAZE_VERSION);
        return true;
    }
    return false;
}

void IgnoreWriteSignals() {
    signal(SIGXFSZ, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
}
