// F5 and F6: the grid saved, then the solver run on the file, with the terminal handed over to
// it; F5 shows the solved maze at once, F6 the flood as it spreads.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "console/console.h"
#include "editor/editor.h"
#include "maze/search.h"

extern char** environ;

namespace {

constexpr char SOLVER_NAME[] = "mazerun";

// The editor's own file, where the system says which it is (Linux does); else empty.
std::string OwnFile() {
    char self[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    return length > 0 ? std::string(self, static_cast<size_t>(length)) : "";
}

// PATH, or the system's own search path where it is unset, as the shell would search.
std::string SearchPath() {
    if (const char* path = getenv("PATH")) {
        return path;
    }
    std::string path(confstr(_CS_PATH, nullptr, 0), '\0');
    confstr(_CS_PATH, path.data(), path.size());
    return path.c_str();
}

std::string Beside(const std::string& file) {
    return file.substr(0, file.rfind('/') + 1) + SOLVER_NAME;
}

bool IsExecutableFile(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// Starts the solver with the file name as one argument, never through a shell, so that no
// character of the name means anything but itself; without "-d 0" it pauses after each cell by
// its own default. The default search goes without "-a", so that one who never chose another
// search starts the solver with the same command line as any other program would. The solver starts
// with every signal at its default and none blocked, whatever the editor ignores meanwhile. Returns
// an error number.
int StartSolver(const std::string& solver, const Editor& editor, bool animated, pid_t& pid) {
    const std::string search(SEARCH_NAMES[editor.search]);
    std::vector<const char*> argv = {SOLVER_NAME};
    if (editor.search != 0) {
        argv.insert(argv.end(), {"-a", search.c_str()});
    }
    if (!animated) {
        argv.insert(argv.end(), {"-d", "0"});
    }
    argv.insert(argv.end(), {"-m", editor.fileName.c_str(), nullptr});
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
    char* const* arguments = const_cast<char* const*>(argv.data());
    int error = posix_spawn(&pid, solver.c_str(), nullptr, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    return error;
}

void WaitFor(pid_t pid) {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// The solver running now, and a signal that came meanwhile to end the editor; for PassOn, a
// signal handler.
struct RunningSolver {
    volatile std::sig_atomic_t pid = 0;
    volatile std::sig_atomic_t endedBy = 0;
};
RunningSolver running;

// The editor cannot end and leave the solver drawing on a terminal nobody restores after it:
// the signal goes on to the solver, and the editor ends by it once the solver has.
void PassOn(int signal) {
    running.endedBy = signal;
    if (running.pid > 0) {
        kill(running.pid, signal);
    }
}

struct SignalAction {
    int signal;
    void (*handler)(int);
};

// While the solver runs, as for a caller of a command interpreter, the keyboard's interrupt and
// quit are the solver's own to act on; termination and hang-up are passed on to it.
const SignalAction WHILE_SOLVING[] = {
    {SIGINT, SIG_IGN},
    {SIGQUIT, SIG_IGN},
    {SIGTERM, PassOn},
    {SIGHUP, PassOn},
};

}  // namespace

std::string FindSolver(const SolverSources& sources) {
    std::vector<std::string> candidates;
    if (!sources.self.empty()) {
        candidates.push_back(Beside(sources.self));
    }
    char real[PATH_MAX];
    if (sources.startedAs.find('/') != std::string::npos &&
        realpath(sources.startedAs.c_str(), real)) {
        candidates.push_back(Beside(real));
    }
    // An empty directory in the path is the working directory, as the shell takes it.
    for (size_t start = 0; start != std::string::npos;) {
        size_t end = sources.path.find(':', start);
        std::string directory = sources.path.substr(start, end - start);
        candidates.push_back((directory.empty() ? "." : directory) + "/" + SOLVER_NAME);
        start = end == std::string::npos ? end : end + 1;
    }
    for (const std::string& candidate : candidates) {
        if (IsExecutableFile(candidate)) {
            return candidate;
        }
    }
    return "";
}

// A save that fails stops here with its message: the solver would otherwise solve the old file,
// or ask for a map when there is none. The solver draws on the same screen and waits for a key;
// its exit status says nothing the screen has not shown. A save that switched the file's format
// says so afterwards, as F2 would.
namespace {

void LaunchSolver(Editor& editor, bool animated) {
    bool switched = SwitchesFormat(editor, editor.fileName);
    std::string saved = SavedMessage(editor, editor.fileName);
    std::string saveError = SaveMaze(editor);
    if (!saveError.empty()) {
        editor.message = saveError;
        if (editor.asking == Question::OVERWRITE) {
            editor.afterOverwrite = animated ? AfterSave::WATCH : AfterSave::SOLVE;
        }
        return;
    }
    // An ending signal waits until the solver's process id is known, so that it reaches it.
    sigset_t ending;
    sigset_t previous;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGHUP);
    sigprocmask(SIG_BLOCK, &ending, &previous);
    struct sigaction before[std::size(WHILE_SOLVING)];
    for (size_t i = 0; i < std::size(WHILE_SOLVING); i++) {
        struct sigaction action = {};
        action.sa_handler = WHILE_SOLVING[i].handler;
        sigemptyset(&action.sa_mask);
        sigaction(WHILE_SOLVING[i].signal, &action, &before[i]);
    }
    SuspendConsole();
    pid_t pid = 0;
    std::string solver = FindSolver({OwnFile(), editor.startedAs, SearchPath()});
    int startError = solver.empty() ? ENOENT : StartSolver(solver, editor, animated, pid);
    running.pid = startError == 0 ? pid : 0;
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    if (startError == 0) {
        WaitFor(pid);
    }
    running.pid = 0;
    for (size_t i = 0; i < std::size(WHILE_SOLVING); i++) {
        sigaction(WHILE_SOLVING[i].signal, &before[i], nullptr);
    }
    // Now the editor's own handling ends it: the terminal restored, nothing left unsaved.
    if (running.endedBy) {
        raise(running.endedBy);
    }
    // The key loop draws the editor again over what the solver left.
    ResumeConsole();
    if (startError != 0) {
        editor.message = std::string("cannot start ") + SOLVER_NAME + ": " + strerror(startError);
    } else if (switched) {
        editor.message = saved;
    }
}

}  // namespace

void RunSolver(Editor& editor) {
    LaunchSolver(editor, false);
}

void WatchSolver(Editor& editor) {
    LaunchSolver(editor, true);
}
