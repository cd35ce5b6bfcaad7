// The recovery file that keeps unsaved edits when the editor is ended by something other than
// the user: a hang-up, a signal, input that ends. Everything here may run in a signal handler,
// so it uses open, write and close on buffers built beforehand, and formats by hand.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/console.h"
#include "editor/editor.h"

namespace {

constexpr size_t RECOVERY_SIZE = ROWS * (COLUMNS + 1);

// The editor the signal handler saves; set once before the key loop starts.
const Editor* watched = nullptr;

bool WriteAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        ssize_t written = write(fd, data, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

void Say(const char* text) {
    WriteAll(STDERR_FILENO, text, strlen(text));
}

void OnFatalSignal(int) {
    if (!watched || !watched->dirty) {
        return;
    }
    int saved = errno;
    bool written = WriteRecovery(*watched);
    Say(written ? "mazepad: unsaved maze written to "
                : "mazepad: could not write unsaved maze to ");
    Say(watched->recoveryPath);
    Say("\n");
    errno = saved;
}

}  // namespace

bool WriteRecovery(const Editor& editor) {
    char text[RECOVERY_SIZE];
    size_t at = 0;
    for (int row = 0; row < ROWS; row++) {
        for (int column = 0; column < COLUMNS; column++) {
            text[at++] = static_cast<char>(editor.grid[column][row] & 0xFF);
        }
        text[at++] = '\n';
    }
    int fd = open(editor.recoveryPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    // A file cut short by a full disk or the file-size limit would pass for the whole maze.
    bool written = WriteAll(fd, text, sizeof text);
    if (close(fd) == 0 && written) {
        return true;
    }
    unlink(editor.recoveryPath);
    return false;
}

void WatchForSignals(const Editor& editor) {
    watched = &editor;
    SetEmergencyHook(OnFatalSignal);
}
