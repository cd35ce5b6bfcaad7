#include "tmux_session.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace screentest {

namespace {

constexpr int POLL_INTERVAL_MS = 20;
const char* const SESSION = "main";

// Runs one tmux client against the session's private server; returns what it printed, or
// nothing when it failed.
std::optional<std::string> RunTmux(const TmuxSession& session,
                                   const std::vector<std::string>& args) {
    std::vector<std::string> command = {"tmux", "-u", "-L", session.socketName, "-f", "/dev/null"};
    command.insert(command.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (const std::string& arg : command) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<std::string> environment = ChildEnvironment({});
    std::vector<char*> envp;
    for (const std::string& entry : environment) {
        envp.push_back(const_cast<char*>(entry.c_str()));
    }
    envp.push_back(nullptr);

    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    // The server is forked from the first client and keeps its signal state: with SIGCHLD
    // blocked, as some test runners leave it, it never learns a pane's exit status.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid;
    int failed = posix_spawnp(&pid, "tmux", &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(pipeFds[1]);
    if (failed != 0) {
        close(pipeFds[0]);
        return std::nullopt;
    }
    std::string output;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) != 0) {
        if (n > 0) {
            output.append(buffer, static_cast<size_t>(n));
        } else if (errno != EINTR) {
            break;
        }
    }
    close(pipeFds[0]);
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return output;
}

std::string UniqueSocketName() {
    static int started = 0;
    return "screentest-" + std::to_string(getpid()) + "-" + std::to_string(++started);
}

void Sleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

TmuxHandle StartTmux(const std::string& shellCommand, int cols, int rows) {
    TmuxHandle session(new TmuxSession{UniqueSocketName(), ""});
    std::string size = std::to_string(cols) + "x" + std::to_string(rows);
    // Options are set before the session exists so that even a command that ends at once
    // leaves its pane and status behind. An empty exit message keeps tmux from scrolling the
    // final screen up a line to make room for it. The window size is pinned only afterwards,
    // as tmux 3.3a fails when that option is set with no window yet.
    const std::vector<std::vector<std::string>> commands = {
        {"start-server"},
        {"set-option", "-g", "default-size", size},
        {"set-option", "-g", "status", "off"},
        {"set-option", "-g", "remain-on-exit", "on"},
        {"set-option", "-g", "remain-on-exit-format", ""},
        {"new-session", "-d", "-s", SESSION, "-x", std::to_string(cols), "-y", std::to_string(rows),
         "--", shellCommand},
        {"set-option", "-g", "window-size", "manual"},
        {"display-message", "-p", "#{socket_path}"},
    };
    std::vector<std::string> args;
    for (const std::vector<std::string>& command : commands) {
        if (!args.empty()) {
            args.push_back(";");
        }
        args.insert(args.end(), command.begin(), command.end());
    }
    auto started = RunTmux(*session, args);
    if (!started) {
        return nullptr;
    }
    session->socketPath = started->substr(0, started->find('\n'));
    return session;
}

// The pane's program is killed outright first, as the pseudo-terminal harness kills its child:
// the hang-up that ending the server sends would have it go on by itself (the editor writing its
// recovery file) after the test and its folders are gone.
void CloseTmux(TmuxSession* session) {
    std::string pane =
        RunTmux(*session, {"display-message", "-p", "-t", SESSION, "#{pane_dead}:#{pane_pid}"})
            .value_or("");
    // A dead pane's process is gone, and its number may be another's by now.
    if (pane.starts_with("0:")) {
        pid_t pid = std::stoi(pane.substr(2));
        kill(-pid, SIGKILL);
        kill(pid, SIGKILL);
    }
    RunTmux(*session, {"kill-server"});
    if (!session->socketPath.empty()) {
        unlink(session->socketPath.c_str());
    }
    delete session;
}

std::optional<std::string> TmuxCommand(const TmuxSession& session,
                                       const std::vector<std::string>& args) {
    return RunTmux(session, args);
}

bool SendKeysTmux(const TmuxSession& session, std::string_view bytes) {
    // Hex keys go to the pane unchanged, where literal ones would be read as key names.
    std::vector<std::string> args = {"send-keys", "-t", SESSION, "-H"};
    for (unsigned char byte : bytes) {
        char hex[3];
        snprintf(hex, sizeof hex, "%02x", byte);
        args.push_back(hex);
    }
    return RunTmux(session, args).has_value();
}

std::string CapturePane(const TmuxSession& session, bool withColours) {
    std::vector<std::string> args = {"capture-pane", "-p", "-t", SESSION};
    if (withColours) {
        args.push_back("-e");
    }
    return RunTmux(session, args).value_or("");
}

bool WaitForPaneText(const TmuxSession& session, std::string_view text, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (CapturePane(session).find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        Sleep(POLL_INTERVAL_MS);
    }
    return true;
}

std::optional<ExitStatus> WaitForPaneExit(const TmuxSession& session, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        auto state =
            RunTmux(session, {"display-message", "-p", "-t", SESSION,
                              "#{pane_dead}:#{pane_dead_status}:#{pane_dead_signal}:#{pid}"});
        std::vector<std::string> fields = {""};
        for (char c : state.value_or("")) {
            if (c == ':') {
                fields.push_back("");
            } else if (c != '\n') {
                fields.back() += c;
            }
        }
        if (fields.size() == 4 && fields[0] == "1") {
            if (!fields[1].empty()) {
                return ExitStatus{std::stoi(fields[1]), 0};
            }
            if (!fields[2].empty()) {
                return ExitStatus{-1, std::stoi(fields[2])};
            }
            // tmux 3.3a now and then misses the SIGCHLD of a pane whose output ended first,
            // leaving it a zombie with no status; a repeated signal makes the server reap it.
            kill(std::stoi(fields[3]), SIGCHLD);
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        Sleep(POLL_INTERVAL_MS);
    }
}

}  // namespace screentest
