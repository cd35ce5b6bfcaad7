// F5 and F6: the grid saved, then the solver run on the file, with the terminal handed over to
// it; F5 shows the solved maze at once, F6 the flood as it spreads.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include "console/console.h"
#include "editor/editor.h"

extern char** environ;

namespace {

constexpr char SOLVER_NAME[] = "mazerun";

// The solver installed or built beside this editor; empty when there is none.
std::string SolverBeside() {
    char self[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        return "";
    }
    std::string path(self, static_cast<size_t>(length));
    path = path.substr(0, path.rfind('/') + 1) + SOLVER_NAME;
    return access(path.c_str(), X_OK) == 0 ? path : "";
}

// Starts the solver with the file name as one argument, never through a shell, so that no
// character of the name means anything but itself; without "-d 0" it pauses after each cell by
// its own default. The solver starts with every signal at its default and none blocked,
// whatever the editor ignores meanwhile. Returns an error number.
int StartSolver(const std::string& fileName, bool animated, pid_t& pid) {
    const char* instant[] = {SOLVER_NAME, "-d", "0", "-m", fileName.c_str(), nullptr};
    const char* watched[] = {SOLVER_NAME, "-m", fileName.c_str(), nullptr};
    const char** argv = animated ? watched : instant;
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    // posix_spawn takes the arguments as char* const[] but leaves them unchanged.
    char* const* arguments = const_cast<char* const*>(argv);
    std::string beside = SolverBeside();
    int error = beside.empty()
                    ? posix_spawnp(&pid, SOLVER_NAME, nullptr, &attributes, arguments, environ)
                    : posix_spawn(&pid, beside.c_str(), nullptr, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    return error;
}

void WaitFor(pid_t pid) {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// As a caller of a command interpreter does, the editor ignores the keyboard's interrupt and
// quit while the solver runs: they are the solver's to act on. The solver draws on the same
// screen and waits for a key; its exit status says nothing the screen has not shown.
void LaunchSolver(Editor& editor, bool animated) {
    std::string saveError = SaveMaze(editor);
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction oldInterrupt;
    struct sigaction oldQuit;
    sigaction(SIGINT, &ignore, &oldInterrupt);
    sigaction(SIGQUIT, &ignore, &oldQuit);
    SuspendConsole();
    pid_t pid = 0;
    int startError = StartSolver(editor.fileName, animated, pid);
    if (startError == 0) {
        WaitFor(pid);
    }
    ResumeConsole();
    sigaction(SIGINT, &oldInterrupt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);

    std::string message = saveError;
    if (startError != 0) {
        message += (message.empty() ? "" : "; ") + std::string("cannot start ") + SOLVER_NAME +
                   ": " + strerror(startError);
    }
    RedrawEditor(editor);
    if (!message.empty()) {
        ShowMessage(editor, message);
    }
}

}  // namespace

void RunSolver(Editor& editor) {
    LaunchSolver(editor, false);
}

void WatchSolver(Editor& editor) {
    LaunchSolver(editor, true);
}
