// Runs mazerun on an 80x25 pseudo-terminal and reports what it cost to get the final screen
// there: bytes, reads and write(2) calls, time, and the child's CPU time against wall time.
//
//   pty_run [--count-writes] MAZERUN MAP DELAY
//
// The final screen is the one whose title tells the result; it counts as complete once the
// program has been quiet for QUIET_MS after it. A key then ends the run. --count-writes runs
// the program a second time under strace to count its write(2) calls.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "console/console.h"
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

size_t Utf8Bytes(uint32_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

VTermScreenCell CellOf(VTermScreen* screen, int column, int row) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
    return cell;
}

std::string TitleText(VTermScreen* screen) {
    std::string text;
    for (int column = 0; column < SCREEN_COLUMNS; column++) {
        uint32_t c = CellOf(screen, column, 0).chars[0];
        text += c > 0 && c < 0x80 ? static_cast<char>(c) : ' ';
    }
    return text;
}

void CountVisible(VTermScreen* screen, Report& report) {
    for (int row = 0; row < SCREEN_ROWS; row++) {
        for (int column = 0; column < SCREEN_COLUMNS; column++) {
            VTermScreenCell cell = CellOf(screen, column, row);
            uint32_t c = cell.chars[0] ? cell.chars[0] : ' ';
            if (c != ' ') {
                report.inkBytes += Utf8Bytes(c);
            }
            if (c != ' ' || !VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)) {
                report.paintedBytes += Utf8Bytes(c);
            }
        }
    }
}

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// Starts argv on a new 80x25 terminal; returns the child's pid and the terminal's master side.
pid_t StartOnPty(const std::vector<std::string>& argv, int& master) {
    winsize size = {};
    size.ws_col = SCREEN_COLUMNS;
    size.ws_row = SCREEN_ROWS;
    pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
        std::vector<char*> args;
        for (const std::string& argument : argv) {
            args.push_back(const_cast<char*>(argument.c_str()));
        }
        args.push_back(nullptr);
        setenv("TERM", "xterm-256color", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid;
}

Report Measure(const std::vector<std::string>& argv) {
    Report report;
    VTerm* terminal = vterm_new(SCREEN_ROWS, SCREEN_COLUMNS);
    vterm_set_utf8(terminal, 1);
    VTermScreen* screen = vterm_obtain_screen(terminal);
    vterm_screen_reset(screen, 1);

    auto start = Clock::now();
    int master = -1;
    pid_t pid = StartOnPty(argv, master);
    if (pid < 0) {
        perror("forkpty");
        exit(1);
    }
    auto lastData = start;
    bool sawFinal = false;
    bool keySent = false;
    char buffer[65536];
    for (;;) {
        pollfd wait = {master, POLLIN, 0};
        int ready = poll(&wait, 1, keySent ? 1000 : QUIET_MS);
        auto now = Clock::now();
        if (ready == 0) {
            if (keySent || Seconds(now - start) * 1000 > RUN_TIMEOUT_MS) {
                break;
            }
            if (sawFinal) {
                report.complete = true;
                report.finalSeconds = Seconds(lastData - start);
                CountVisible(screen, report);
                (void)!write(master, "q", 1);
                keySent = true;
            }
            continue;
        }
        ssize_t count = read(master, buffer, sizeof buffer);
        if (count <= 0) {
            break;  // the child has closed the terminal
        }
        if (!keySent) {
            report.bytes += static_cast<size_t>(count);
            report.reads++;
            lastData = now;
            vterm_input_write(terminal, buffer, static_cast<size_t>(count));
            sawFinal = sawFinal || TitleText(screen).find(FINAL_TITLE_MARK) != std::string::npos;
        }
    }
    int status = 0;
    rusage usage = {};
    if (!keySent) {
        kill(pid, SIGKILL);
    }
    wait4(pid, &status, 0, &usage);
    report.wallSeconds = Seconds(Clock::now() - start);
    report.cpuSeconds = Seconds(std::chrono::seconds(usage.ru_utime.tv_sec) +
                                std::chrono::microseconds(usage.ru_utime.tv_usec) +
                                std::chrono::seconds(usage.ru_stime.tv_sec) +
                                std::chrono::microseconds(usage.ru_stime.tv_usec));
    close(master);
    vterm_free(terminal);
    return report;
}

// write(2) calls of a whole run, from its trace; -1 when strace cannot be run.
int CountWrites(std::vector<std::string> argv) {
    char path[] = "/tmp/pty_run_strace_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) {
        return -1;
    }
    close(fd);
    argv.insert(argv.begin(),
                {"strace", "-f", "-qq", "-e", "trace=write", "-e", "signal=none", "-o", path});
    Report traced = Measure(argv);
    std::ifstream trace(path);
    int writes = 0;
    for (std::string line; std::getline(trace, line);) {
        writes += line.find("write(") != std::string::npos;
    }
    unlink(path);
    return traced.complete ? writes : -1;
}

// Bytes of the distance numbers the flood writes: two digits a cell, three from 100 on.
size_t NumberBytes(const std::string& map, int& reached) {
    Solver solver;
    solver.mapName = map;
    solver.drawing = false;
    FillWalls(solver);
    if (!LoadMap(solver)) {
        fprintf(stderr, "pty_run: cannot read %s\n", map.c_str());
        exit(1);
    }
    FloodFill(solver, solver.startColumn, solver.startRow);
    reached = solver.reached;
    size_t bytes = 0;
    for (const auto& column : solver.grid) {
        for (int32_t cell : column) {
            bytes += cell >= 100 ? 3 : cell > 0 ? 2 : 0;
        }
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    bool countWrites = argc > 1 && strcmp(argv[1], "--count-writes") == 0;
    if (argc != 4 + countWrites) {
        fprintf(stderr, "usage: pty_run [--count-writes] MAZERUN MAP DELAY\n");
        return 2;
    }
    std::string program = argv[1 + countWrites];
    std::string map = argv[2 + countWrites];
    std::string delay = argv[3 + countWrites];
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
        printf("  write(2) calls, whole run   %d\n", CountWrites(run));
    }
    return 0;
}
