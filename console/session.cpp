// The console's time on the terminal: taken when a program opens it, lent to another program
// and taken back, given back when the program closes it or exits.
#include <cstdlib>

#include "console/internal.h"

bool OpenConsole(const ConsoleOptions& options) {
    if (!TakeTerminal(options)) {
        return false;
    }
    ResetWindow();
    if (console.isTerminal) {
        RepaintAll();
    } else {
        ForgetScreen();
    }
    static bool registered = false;
    if (!registered) {
        atexit(CloseConsole);
        registered = true;
    }
    return true;
}

void CloseConsole() {
    if (!console.open) {
        return;
    }
    FlushConsole();
    GiveBackTerminal();
}

void SuspendConsole() {
    FlushConsole();
    LendTerminal();
}

void ResumeConsole() {
    SetKeyMode(KeyMode::QUIET);
    RepaintAll();  // another program has drawn meanwhile, in modes of its own
}
