// Writing a whole buffer out, as the console, the map save and the recovery file do.
#include "base/write_all.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

namespace {

// A pipe whose writing end is full most of the time: the write must wait for the reader instead
// of giving up or dropping the rest, as the console's output to a slow terminal must.
TEST(WriteAll, WaitsOnAFullNonBlockingDescriptorAndLosesNothing) {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
    std::string bytes;
    for (int i = 0; bytes.size() < 1 << 20; i++) {
        bytes += std::to_string(i) + ",";
    }
    std::string received;
    std::thread reader([&] {
        int flags = fcntl(ends[0], F_GETFL);
        fcntl(ends[0], F_SETFL, flags & ~O_NONBLOCK);
        char chunk[4096];
        for (ssize_t count; (count = read(ends[0], chunk, sizeof chunk)) > 0;) {
            received.append(chunk, static_cast<size_t>(count));
            usleep(100);
        }
    });
    EXPECT_TRUE(WriteAll(ends[1], bytes));
    close(ends[1]);
    reader.join();
    close(ends[0]);
    EXPECT_TRUE(received == bytes) << received.size() << " of " << bytes.size() << " bytes";
}

TEST(WriteAll, SaysWhyADescriptorRefusesTheBytes) {
    int readOnly = open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(readOnly, 0);
    errno = 0;
    EXPECT_FALSE(WriteAll(readOnly, "text"));
    EXPECT_EQ(errno, EBADF);
    close(readOnly);
}

}  // namespace
