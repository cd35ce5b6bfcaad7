// The recovery file that keeps unsaved edits when the editor is ended by something other than
// the user: a hang-up, a signal, input that ends. Everything here may run in a signal handler,
// so it uses open, write and close on buffers built beforehand, and formats by hand.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "console/console.h"
#include "console/write_all.h"
#include "editor/editor.h"

namespace {

constexpr size_t RECOVERY_SIZE = ROWS * (COLUMNS + 1);

// The editor the signal handler saves; set once before the key loop starts.
const Editor* watched = nullptr;

void Say(const char* text) {
    WriteAll(STDERR_FILENO, text);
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
    bool written = WriteAll(fd, std::string_view(text, sizeof text));
    return close(fd) == 0 && written;
}

void WatchForSignals(const Editor& editor) {
    watched = &editor;
    SetEmergencyHook(OnFatalSignal);
}
