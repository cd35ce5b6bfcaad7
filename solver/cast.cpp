// The file a run is recorded to. It is made new, so that no file of the user's is ever written
// over, and synced before the program says it is done.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/text.h"
#include "solver/solver.h"

namespace {

void SayCannotWrite(const Solver& solver, int error) {
    fprintf(stderr, "mazerun: cannot write the recording %s: %s\n",
            Printable(solver.castName).c_str(), strerror(error));
}

}  // namespace

bool OpenCastFile(const Solver& solver, Cast& cast) {
    int fd = open(solver.castName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) {
        fprintf(stderr, "mazerun: %s exists; the recording goes to a new file\n",
                Printable(solver.castName).c_str());
        return false;
    }
    if (fd < 0) {
        fprintf(stderr, "mazerun: cannot create %s: %s\n", Printable(solver.castName).c_str(),
                strerror(errno));
        return false;
    }
    const char* term = getenv("TERM");
    if (!StartCast(cast, fd, term ? term : "")) {
        SayCannotWrite(solver, cast.error);
        DropCastFile(solver, cast);
        return false;
    }
    return true;
}

// The file is ours, made a moment ago, so removing it loses nothing of the user's.
void DropCastFile(const Solver& solver, Cast& cast) {
    close(cast.fd);
    unlink(solver.castName.c_str());
}

bool CloseCastFile(const Solver& solver, Cast& cast) {
    bool written = EndCast(cast);
    int error = cast.error;
    if (written && fsync(cast.fd) != 0) {
        written = false;
        error = errno;
    }
    if (close(cast.fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        SayCannotWrite(solver, error);
    }
    return written;
}
