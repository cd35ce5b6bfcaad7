// Keys and words from standard input.
#include <poll.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "console/internal.h"
#include "console/keys.h"

namespace {

// A lone ESC is the Esc key once this much silence follows it; a sequence already begun gets
// longer, since a slow link may deliver it in pieces.
constexpr int ESC_WAIT_MS = 50;
constexpr int SEQUENCE_WAIT_MS = 500;
constexpr int INPUT_END = -1;
constexpr int INPUT_TIMEOUT = -2;
constexpr int WAIT_FOREVER = -1;

int TakeFirst(std::string& bytes) {
    unsigned char c = static_cast<unsigned char>(bytes.front());
    bytes.erase(0, 1);
    return c;
}

// One byte of a key, read alone so that nothing after the key is taken from standard input.
int ReadKeyByte(int timeoutMs) {
    if (!console.pendingKeys.empty()) {
        return TakeFirst(console.pendingKeys);
    }
    for (;;) {
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {console.signalPipe[0], POLLIN, 0}};
        int ready = poll(fds, console.signalPipe[0] >= 0 ? 2 : 1, timeoutMs);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            return INPUT_END;
        }
        if (ready == 0) {
            return INPUT_TIMEOUT;
        }
        if (fds[1].revents) {
            if (HandleScreenEvents()) {
                FlushConsole();
                EnterRawMode();
            }
            continue;
        }
        unsigned char byte;
        ssize_t count = read(STDIN_FILENO, &byte, 1);
        if (count == 1) {
            return byte;
        }
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        return INPUT_END;
    }
}

InputEvent DecodeNextKey() {
    std::string bytes;
    for (;;) {
        int timeout = bytes.empty()       ? WAIT_FOREVER
                      : bytes.size() == 1 ? ESC_WAIT_MS
                                          : SEQUENCE_WAIT_MS;
        int byte = ReadKeyByte(timeout);
        if (byte == INPUT_END && bytes.empty()) {
            return {InputKind::END};
        }
        bool atEnd = byte < 0;
        if (!atEnd) {
            bytes += static_cast<char>(byte);
        }
        DecodedKey key = DecodeKey(bytes, atEnd);
        if (key.status == KeyStatus::INCOMPLETE) {
            continue;
        }
        console.pendingKeys.insert(0, bytes, key.length);
        bytes.clear();
        if (key.status == KeyStatus::COMPLETE) {
            return {InputKind::KEY, key.code, key.scan};
        }
    }
}

// The next byte for a word. From a terminal a whole line arrives at once, after its echo.
int ReadWordByte() {
    if (!console.pendingLine.empty()) {
        return TakeFirst(console.pendingLine);
    }
    char line[4096];
    size_t want = console.ttyFd >= 0 ? sizeof line : 1;
    ssize_t count;
    do {
        count = read(STDIN_FILENO, line, want);
    } while (count < 0 && errno == EINTR);
    if (count <= 0) {
        return INPUT_END;
    }
    if (console.ttyFd >= 0) {
        NoteEchoedLine(std::string_view(line, static_cast<size_t>(count)));
    }
    console.pendingLine.append(line, static_cast<size_t>(count));
    return TakeFirst(console.pendingLine);
}

}  // namespace

InputEvent ReadEvent() {
    FlushConsole();
    EnterRawMode();
    InputEvent event = DecodeNextKey();
    ApplyQuietMode();
    return event;
}

int ReadKey() {
    if (console.pendingScan >= 0) {
        int scan = console.pendingScan;
        console.pendingScan = -1;
        return scan;
    }
    InputEvent event = ReadEvent();
    if (event.kind == InputKind::END) {
        return KEY_FAILED;
    }
    if (event.code == KEY_EXTENDED) {
        console.pendingScan = event.scan;
    }
    return event.code;
}

bool ReadWord(std::string& word, size_t maxLength, bool& tooLong) {
    // Echo is on before the prompt shows, so that whatever the user types is seen.
    EnterLineMode();
    PrepareEcho();
    FlushConsole();
    word.clear();
    tooLong = false;
    size_t length = 0;
    for (;;) {
        int c = ReadWordByte();
        if (c == INPUT_END) {
            break;
        }
        if (isspace(c)) {
            if (length == 0) {
                continue;
            }
            console.pendingLine.insert(0, 1, static_cast<char>(c));
            break;
        }
        if (length++ < maxLength) {
            word += static_cast<char>(c);
        } else {
            tooLong = true;
        }
    }
    ApplyQuietMode();
    return length > 0;
}
