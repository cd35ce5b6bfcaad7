// What the fault tests look at on any program's screen: every cell with its colours, and
// whether the terminal was left in its own colours.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "pty_screen.h"

namespace screenchecks {

// Each row's text, then each row's colours as foreground/background pairs, so that a failed
// comparison shows where the screens differ. A blank shows no foreground, so it has a
// background only.
inline std::vector<std::string> Snapshot(const screentest::PtyRun& run) {
    std::vector<std::string> rows;
    for (int row = 1; row <= 25; row++) {
        rows.push_back(screentest::RowText(run, row));
    }
    for (int row = 1; row <= 25; row++) {
        std::string colours;
        for (int column = 1; column <= 80; column++) {
            screentest::ScreenCell cell = screentest::CellAt(run, column, row);
            std::string foreground = cell.text == " " ? "" : std::to_string(cell.fg);
            colours += foreground + "/" + std::to_string(cell.bg) + " ";
        }
        rows.push_back(colours);
    }
    return rows;
}

// Reads output until the screen shows what is expected or time is up, so that a slow repaint
// is not mistaken for a wrong one.
inline void WaitForScreen(screentest::PtyRun& run, const std::vector<std::string>& expected,
                          int timeoutMs) {
    for (int waited = 0; waited < timeoutMs && Snapshot(run) != expected; waited += 50) {
        screentest::Pump(run, 50);
    }
}

// True when the last colour setting the program sent leaves the terminal's own colours.
inline bool ColoursLeftReset(const std::string& output) {
    std::string last = "0";
    for (size_t at = output.find("\x1b["); at != std::string::npos;
         at = output.find("\x1b[", at + 2)) {
        size_t end = output.find_first_not_of("0123456789;", at + 2);
        if (end != std::string::npos && output[end] == 'm') {
            last = output.substr(at + 2, end - at - 2);
        }
    }
    return last.empty() || last == "0";
}

// Every cell of the 80x25 window in colours the program chose, so that it looks the same on a
// terminal with a light theme as on a dark one: no background, and no character, left in the
// terminal's own colours. A blank cell's foreground shows nothing, so it may be any.
inline testing::AssertionResult EveryCellColoured(const screentest::PtyRun& run) {
    for (int row = 1; row <= 25; row++) {
        for (int column = 1; column <= 80; column++) {
            screentest::ScreenCell cell = screentest::CellAt(run, column, row);
            if (cell.bg == screentest::DEFAULT_COLOUR ||
                (cell.text != " " && cell.fg == screentest::DEFAULT_COLOUR)) {
                return testing::AssertionFailure()
                       << "column " << column << " of row " << row << " (\"" << cell.text
                       << "\") is in the terminal's own colours";
            }
        }
    }
    return testing::AssertionSuccess();
}

// The parameters of the colour settings (SGR) in the output that set a colour: foreground or
// background, basic, bright, indexed or direct, or the terminal's own.
inline std::vector<std::string> ColourParameters(const std::string& output) {
    std::vector<std::string> found;
    for (size_t at = output.find("\x1b["); at != std::string::npos;
         at = output.find("\x1b[", at + 2)) {
        size_t end = output.find_first_not_of("0123456789;:", at + 2);
        if (end == std::string::npos || output[end] != 'm') {
            continue;
        }
        std::string parameters = output.substr(at + 2, end - at - 2);
        for (size_t start = 0; start <= parameters.size();) {
            size_t stop = parameters.find_first_of(";:", start);
            std::string parameter = parameters.substr(start, stop - start);
            int value = parameter.empty() ? 0 : std::stoi(parameter);
            if ((value >= 30 && value <= 49) || (value >= 90 && value <= 107)) {
                found.push_back(parameter);
            }
            start = stop == std::string::npos ? parameters.size() + 1 : stop + 1;
        }
    }
    return found;
}

// The screen as the program found it, once it has ended or stopped: the cursor shown, the
// terminal's own colours, the shell's screen rather than the alternate one, and a mouse that
// selects text rather than sends reports.
inline testing::AssertionResult ScreenGivenBack(const screentest::PtyRun& run) {
    if (!screentest::CursorVisible(run)) {
        return testing::AssertionFailure() << "the cursor is left hidden";
    }
    if (!ColoursLeftReset(screentest::Output(run))) {
        return testing::AssertionFailure() << "the colours are left set";
    }
    if (screentest::AltScreen(run)) {
        return testing::AssertionFailure() << "the alternate screen is left on";
    }
    if (screentest::MouseMode(run) != screentest::MouseTracking::NONE) {
        return testing::AssertionFailure() << "mouse reporting is left on";
    }
    return testing::AssertionSuccess();
}

// The terminal's modes as they were before the program ran.
inline testing::AssertionResult ModesRestored(const screentest::PtyRun& run) {
    std::string modes =
        screentest::ModeDifferences(screentest::InitialModes(run), screentest::TerminalModes(run));
    if (!modes.empty()) {
        return testing::AssertionFailure() << "the modes differ from those found:\n" << modes;
    }
    return testing::AssertionSuccess();
}

// The terminal as the program found it, once it has ended with no shell in between to set
// modes of its own: the screen given back and the modes restored.
inline testing::AssertionResult TerminalRestored(const screentest::PtyRun& run) {
    testing::AssertionResult screen = ScreenGivenBack(run);
    return screen ? ModesRestored(run) : screen;
}

// Ctrl+Z under a job-control shell, then fg: the screen given back while the program is
// stopped, and afterwards the program's screen exactly as it was, its cursor hidden again.
inline void ExpectStopThenResume(screentest::PtyRun& run) {
    using namespace screentest;
    std::vector<std::string> before = Snapshot(run);
    SendKeys(run, "\x1a");
    ASSERT_TRUE(WaitForText(run, "Stopped", TIMEOUT_MS)) << ScreenText(run);
    EXPECT_TRUE(ScreenGivenBack(run));
    SendKeys(run, "fg\r");
    WaitForScreen(run, before, TIMEOUT_MS);
    EXPECT_EQ(Snapshot(run), before);
    EXPECT_FALSE(CursorVisible(run));
}

// The window made smaller than 80x24 and then 80x25 again: the program's message alone on the
// small screen, then the program's screen exactly as it was. typed is typed while the message
// shows.
inline void ExpectTooSmallThenBack(screentest::PtyRun& run, const std::string& program, int columns,
                                   int rows, std::string_view typed = "") {
    using namespace screentest;
    std::vector<std::string> before = Snapshot(run);
    Resize(run, columns, rows);
    const std::string message = program + ": the terminal is " + std::to_string(columns) + "x" +
                                std::to_string(rows) + "; it needs at least 80x24";
    ASSERT_TRUE(WaitForText(run, message, TIMEOUT_MS)) << ScreenText(run);
    WaitForQuiet(run, 100, TIMEOUT_MS);
    EXPECT_EQ(RowText(run, 1), message + std::string(columns - message.size(), ' '));
    for (int row = 2; row <= rows; row++) {
        EXPECT_EQ(RowText(run, row), std::string(columns, ' ')) << "row " << row;
    }
    // The message is for reading: the mouse selects its text.
    EXPECT_EQ(MouseMode(run), MouseTracking::NONE);
    if (!typed.empty()) {
        SendKeys(run, typed);
        WaitForQuiet(run, 100, TIMEOUT_MS);
    }
    Resize(run, 80, 25);
    WaitForScreen(run, before, TIMEOUT_MS);
    EXPECT_EQ(Snapshot(run), before);
}

// The signals that end either program, which must give the terminal back first.
struct SignalCase {
    const char* name;
    int signal;
};
constexpr SignalCase FATAL_SIGNALS[] = {
    {"Interrupt", SIGINT}, {"Terminate", SIGTERM}, {"HangUp", SIGHUP}, {"Quit", SIGQUIT}};

inline std::string SignalName(const testing::TestParamInfo<SignalCase>& info) {
    return info.param.name;
}

// An interactive shell in dir that owns its terminal, as a user's does: job control needs one.
// Null when the shell could not be started or showed no prompt.
inline screentest::PtyHandle StartShell(const std::string& dir, int timeoutMs) {
    screentest::PtyHandle run = screentest::StartOnPty({"/bin/bash", "--norc", "--noprofile", "-i"},
                                                       80, 25, dir, {"PS1=$ "});
    if (run && !screentest::WaitForText(*run, "$ ", timeoutMs)) {
        run.reset();
    }
    return run;
}

}  // namespace screenchecks
