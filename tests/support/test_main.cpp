// The main of every test executable. The tests run with HOME, XDG_STATE_HOME, TMPDIR and
// TMUX_TMPDIR in a folder of their own, removed when they end, so that nothing a test or a
// program it starts writes there (a recovery file, a scratch folder, a terminal multiplexer's
// socket) lands in the home or the temporary folder of whoever runs them. ctest runs each test
// as a process of its own, so each test has its own folder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests, as the build does to find them, runs none: no folder is needed, and
    // none is left behind should the build give up waiting for the list.
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    const char* temporary = getenv("TMPDIR");
    std::string pattern =
        std::string(temporary && temporary[0] == '/' ? temporary : "/tmp") + "/mazetests-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        perror("cannot make the tests' folder");
        return 1;
    }
    // Others may pass through, to the folders that tests run as an unprivileged user share.
    chmod(pattern.c_str(), 0711);
    const fs::path own = pattern;
    const std::pair<const char*, const char*> places[] = {
        {"HOME", "home"}, {"XDG_STATE_HOME", "state"}, {"TMPDIR", "tmp"}, {"TMUX_TMPDIR", "tmp"}};
    for (auto [variable, folder] : places) {
        fs::create_directories(own / folder);
        setenv(variable, (own / folder).c_str(), 1);
    }
    chmod((own / "tmp").c_str(), 0711);
    int status = RUN_ALL_TESTS();
    std::error_code ignored;
    fs::remove_all(own, ignored);
    return status;
}
