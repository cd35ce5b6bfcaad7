// Preloaded into a program under test: every fsync fails with EIO, as it does when the disk could
// not keep what was written before it. The write calls themselves all succeed.
#include <cerrno>

extern "C" int fsync(int) {
    errno = EIO;
    return -1;
}
