// Runs a command in a detached tmux session of its own, for checks that need a real terminal
// emulator other than the in-process one: typing keys, reading the pane back, exit status.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pty_screen.h"

namespace screentest {

struct TmuxSession {
    std::string socketName;  // private server, so sessions never meet the user's or each other
    std::string socketPath;  // removed on close, as the server leaves it behind
};

void CloseTmux(TmuxSession* session);
struct TmuxCloser {
    void operator()(TmuxSession* session) const { CloseTmux(session); }
};
// Closing kills the session's server, and with it the command.
using TmuxHandle = std::unique_ptr<TmuxSession, TmuxCloser>;

// Starts shellCommand (run by sh -c) in a window of exactly cols x rows with no status line,
// in ChildEnvironment({}). The pane stays after the command ends so its exit status can be
// read. Returns null when tmux cannot be started.
TmuxHandle StartTmux(const std::string& shellCommand, int cols = 80, int rows = 25);
// Runs one tmux command on the session's server, as {"show-buffer"}: what it printed, or nothing
// when it failed.
std::optional<std::string> TmuxCommand(const TmuxSession& session,
                                       const std::vector<std::string>& args);
// Types bytes as a terminal sends them, byte for byte.
bool SendKeysTmux(const TmuxSession& session, std::string_view bytes);
// The pane's text, trailing spaces trimmed; with colours, as SGR sequences before the text.
std::string CapturePane(const TmuxSession& session, bool withColours = false);
bool WaitForPaneText(const TmuxSession& session, std::string_view text, int timeoutMs);
std::optional<ExitStatus> WaitForPaneExit(const TmuxSession& session, int timeoutMs);

}  // namespace screentest
