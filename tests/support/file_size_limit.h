// Writing under a file-size limit, as `ulimit -f` sets it: a write past it fails with EFBIG, as
// one on a full disk fails, the way the programs meet it (they ignore SIGXFSZ).
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

// Runs write with files limited to bytes, and returns what it returns.
template <typename Write>
auto UnderFileSizeLimit(rlim_t bytes, Write write) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    auto result = write();
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, SIG_DFL);
    return result;
}
