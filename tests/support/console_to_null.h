// The console opened with its output going nowhere, so a test can drive drawing code and read
// what it drew from the console's own copy of the window.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "console/console.h"
#include "maze/map_file.h"
#include "view/view.h"

class ConsoleToNull : public testing::Test {
protected:
    void SetUp() override {
        sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
        ASSERT_GE(sink, 0);
        ASSERT_TRUE(
            OpenConsole({.programName = "test", .outputFd = sink, .mouseReports = mouseReports}));
    }
    void TearDown() override {
        CloseConsole();
        close(sink);
    }

    // A screen row of the back buffer as the terminal would show it.
    static std::string RowText(int row) {
        std::string text;
        for (int column = 1; column <= SCREEN_COLUMNS; column++) {
            text += CellAt(column, row).glyph;
        }
        return text;
    }
    // The three screen columns of grid cell (column, row).
    static std::string CellText(int column, int row) {
        std::string text;
        for (int i = 0; i < 3; i++) {
            text += CellAt(ScreenColumn(column) + i, ScreenRow(row)).glyph;
        }
        return text;
    }

    int sink = -1;
    bool mouseReports = false;  // the console's option, for a test to set before SetUp
};
