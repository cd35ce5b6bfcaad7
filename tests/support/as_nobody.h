// Checks run as the unprivileged user nobody, for what root may do and a user may not: writing a
// read-only file, or a file in a folder that is not theirs. The suite runs as root in CI, so the
// checks run in a child process that drops to nobody; where that cannot be done (the suite run
// by a user), the test is skipped.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace asnobody {

struct User {
    uid_t uid;
    gid_t gid;
};

// nobody's user and group ids, when this process can become nobody: only root can.
inline bool FindNobody(User& user) {
    const passwd* nobody = getpwnam("nobody");
    if (geteuid() != 0 || !nobody) {
        return false;
    }
    user = {nobody->pw_uid, nobody->pw_gid};
    return true;
}

#define SKIP_UNLESS_NOBODY(user)                                             \
    if (!asnobody::FindNobody(user)) {                                       \
        GTEST_SKIP() << "only root can run these checks as the user nobody"; \
    }

// A folder of the test's that nobody may use as their own; the tests' main lets everyone pass
// through the folders above it.
inline void GiveToNobody(const std::filesystem::path& dir, const User& user) {
    ASSERT_EQ(chown(dir.c_str(), user.uid, user.gid), 0) << dir;
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0) << dir;
}

// Runs checks in a child process as nobody, with nobody's group alone. A failed check is reported
// where it failed, by the child, as GoogleTest reports it, and fails the test here too.
template <typename Checks>
void AsNobody(const User& user, Checks checks) {
    const testing::TestResult* result =
        testing::UnitTest::GetInstance()->current_test_info()->result();
    int before = result->total_part_count();
    fflush(stdout);
    fflush(stderr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0) << "cannot fork";
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0) {
            _exit(2);
        }
        checks();
        bool failed = false;
        for (int i = before; i < result->total_part_count(); i++) {
            failed = failed || result->GetTestPartResult(i).failed();
        }
        fflush(stdout);
        _exit(failed ? 1 : 0);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status)) {
        ADD_FAILURE() << "the checks run as nobody ended by signal " << WTERMSIG(status);
    } else if (WEXITSTATUS(status) == 2) {
        ADD_FAILURE() << "cannot become nobody";
    } else if (WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "checks run as nobody failed (see above)";
    }
}

// util-linux's, which every Debian system has.
constexpr char SETPRIV[] = "/usr/bin/setpriv";

// The command line that runs argv as nobody, with nobody's group alone: for a program a test
// starts itself. Empty where SETPRIV is missing.
inline std::vector<std::string> AsNobodyCommand(const User& user,
                                                const std::vector<std::string>& argv) {
    if (access(SETPRIV, X_OK) != 0) {
        return {};
    }
    std::vector<std::string> command = {SETPRIV, "--reuid=" + std::to_string(user.uid),
                                        "--regid=" + std::to_string(user.gid), "--clear-groups"};
    command.insert(command.end(), argv.begin(), argv.end());
    return command;
}

}  // namespace asnobody
