// Runs mazerun on an 80x25 pseudo-terminal and reports what it cost to get the final screen
// there: bytes, reads and write(2) calls, time, and the child's CPU time against wall time.
//
//   pty_run [--count-writes] [--count-waits] MAZERUN MAP DELAY
//
// The final screen is the one whose title tells the result; it counts as complete once the
// program has been quiet for QUIET_MS after it. A key then ends the run. --count-writes runs
// the program once more under strace to count its write(2) calls, --count-waits to count the
// calls it sleeps or polls in. The terminal and its screen are the tests' pseudo-terminal
// harness.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "pty_screen.h"
#include "solver/solver.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int QUIET_MS = 300;
constexpr int RUN_TIMEOUT_MS = 120000;
constexpr char FINAL_TITLE_MARK[] = "reached";

struct Report {
    size_t bytes = 0;  // written by the program up to the final screen
    size_t reads = 0;
    double finalSeconds = 0;  // from start to the last byte of the final screen
    double wallSeconds = 0;   // from start to exit, the key included
    double cpuSeconds = 0;    // the child's user and system time
    size_t inkBytes = 0;      // UTF-8 bytes of the final screen's non-blank characters
    size_t paintedBytes = 0;  // the same, with blanks on a non-default background counted
    bool complete = false;
};

void CountVisible(const screentest::PtyRun& run, Report& report) {
    for (int row = 1; row <= SCREEN_ROWS; row++) {
        for (int column = 1; column <= SCREEN_COLUMNS; column++) {
            screentest::ScreenCell cell = screentest::CellAt(run, column, row);
            if (cell.text != " ") {
                report.inkBytes += cell.text.size();
            }
            if (cell.text != " " || cell.bg != screentest::DEFAULT_COLOUR) {
                report.paintedBytes += cell.text.size();
            }
        }
    }
}

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// A program named without a slash is looked for on PATH, as a shell looks for it.
std::string ProgramPath(const std::string& name) {
    const char* path = getenv("PATH");
    if (name.find('/') != std::string::npos || path == nullptr) {
        return name;
    }
    std::string directories = path;
    for (size_t start = 0; start <= directories.size();) {
        size_t end = std::min(directories.find(':', start), directories.size());
        std::string candidate = directories.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    return name;
}

Report Measure(std::vector<std::string> argv) {
    Report report;
    argv[0] = ProgramPath(argv[0]);
    auto start = Clock::now();
    screentest::PtyHandle run = screentest::StartOnPty(argv, SCREEN_COLUMNS, SCREEN_ROWS);
    if (!run) {
        fprintf(stderr, "pty_run: no pseudo-terminal\n");
        exit(1);
    }
    // The final screen is there once the program has been quiet for QUIET_MS after the title
    // shows the result.
    if (!screentest::WaitForRowText(*run, 1, FINAL_TITLE_MARK, RUN_TIMEOUT_MS) ||
        !screentest::WaitForQuiet(*run, QUIET_MS, RUN_TIMEOUT_MS)) {
        return report;
    }
    report.finalSeconds = Seconds(screentest::LastOutputTime(*run) - start);
    report.complete = true;
    report.bytes = screentest::BytesRead(*run);
    report.reads = screentest::ReadCount(*run);
    CountVisible(*run, report);
    screentest::SendKeys(*run, "q");
    screentest::WaitForExit(*run, RUN_TIMEOUT_MS);
    report.wallSeconds = Seconds(Clock::now() - start);
    report.cpuSeconds = screentest::ChildCpuSeconds(*run);
    return report;
}

// The system calls a program can sleep or poll in.
const std::vector<std::string> WAIT_CALLS = {"poll",       "ppoll",      "select",
                                             "pselect6",   "nanosleep",  "clock_nanosleep",
                                             "epoll_wait", "epoll_pwait"};

// Calls of a whole run to the system calls named, from its trace; -1 when strace cannot be run.
int CountCalls(std::vector<std::string> argv, const std::vector<std::string>& calls) {
    char path[] = "/tmp/pty_run_strace_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) {
        return -1;
    }
    close(fd);
    std::string traced;
    for (const std::string& call : calls) {
        traced += (traced.empty() ? "trace=" : ",") + call;
    }
    argv.insert(argv.begin(),
                {"strace", "-f", "-qq", "-e", traced, "-e", "signal=none", "-o", path});
    Report report = Measure(argv);
    std::ifstream trace(path);
    int count = 0;
    for (std::string line; std::getline(trace, line);) {
        count += std::any_of(calls.begin(), calls.end(), [&line](const std::string& call) {
            return line.find(call + "(") != std::string::npos;
        });
    }
    unlink(path);
    return report.complete ? count : -1;
}

// Bytes of the distance numbers the flood writes: two digits a cell, three from 100 on.
size_t NumberBytes(const std::string& map, int& reached) {
    Solver solver;
    solver.mapName = map;
    std::string why;
    if (!MapReady(solver, why)) {
        fprintf(stderr, "pty_run: cannot read %s\n", map.c_str());
        exit(1);
    }
    SearchResult result = RunSearch(solver.maze, Search::BFS);
    reached = result.verdict.reached;
    size_t bytes = 0;
    for (const Reached& cell : result.reached) {
        bytes += cell.number >= 100 ? 3 : 2;
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    bool countWrites = false;
    bool countWaits = false;
    int first = 1;
    for (; first < argc; first++) {
        if (strcmp(argv[first], "--count-writes") == 0) {
            countWrites = true;
        } else if (strcmp(argv[first], "--count-waits") == 0) {
            countWaits = true;
        } else {
            break;
        }
    }
    if (argc != first + 3) {
        fprintf(stderr, "usage: pty_run [--count-writes] [--count-waits] MAZERUN MAP DELAY\n");
        return 2;
    }
    std::string program = argv[first];
    std::string map = argv[first + 1];
    std::string delay = argv[first + 2];
    std::vector<std::string> run = {program, "-d", delay, "-m", map};

    int reached = 0;
    size_t numbers = NumberBytes(map, reached);
    Report report = Measure(run);
    if (!report.complete) {
        fprintf(stderr, "pty_run: the final screen never appeared\n");
        return 1;
    }
    size_t least = 2 * report.paintedBytes + numbers;
    printf("map %s, delay %s ms, %d cells reached\n", map.c_str(), delay.c_str(), reached);
    printf("  bytes to the final screen   %zu in %zu reads\n", report.bytes, report.reads);
    printf("  final screen, visible bytes %zu ink, %zu painted\n", report.inkBytes,
           report.paintedBytes);
    printf("  distance number bytes       %zu\n", numbers);
    printf("  bytes / (2 x painted + numbers) %.2f\n",
           static_cast<double>(report.bytes) / static_cast<double>(least));
    printf("  time to the final screen    %.3f s\n", report.finalSeconds);
    if (reached > 0 && atoi(delay.c_str()) > 0) {
        double planned = reached * atoi(delay.c_str()) / 1000.0;
        printf("  planned waits               %.3f s (final screen %+.2f%%)\n", planned,
               100 * (report.finalSeconds - planned) / planned);
    }
    printf("  child CPU / wall            %.3f s / %.3f s = %.2f%%\n", report.cpuSeconds,
           report.wallSeconds, 100 * report.cpuSeconds / report.wallSeconds);
    if (countWrites) {
        printf("  write(2) calls, whole run   %d\n", CountCalls(run, {"write"}));
    }
    if (countWaits) {
        int waits = CountCalls(run, WAIT_CALLS);
        printf("  sleeping or polling calls   %d in the whole run, %.2f a cell\n", waits,
               reached > 0 ? static_cast<double>(waits) / reached : 0.0);
    }
    return 0;
}
