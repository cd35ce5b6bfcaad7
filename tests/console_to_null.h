// The console opened with its output going nowhere, so a test can drive drawing code and read
// what it drew from the console's own copy of the window.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "console/console.h"

class ConsoleToNull : public testing::Test {
protected:
    void SetUp() override {
        sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
        ASSERT_GE(sink, 0);
        ASSERT_TRUE(OpenConsole({.programName = "test", .outputFd = sink}));
    }
    void TearDown() override {
        CloseConsole();
        close(sink);
    }

    int sink = -1;
};
