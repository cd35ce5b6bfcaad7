// Keys and words from standard input.
#include <poll.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <ctime>

#include "console/internal.h"
#include "console/keys.h"

namespace {

// A lone ESC is the Esc key once this much silence follows it; a sequence already begun gets
// longer, since a slow link may deliver it in pieces.
constexpr auto ESC_WAIT = std::chrono::milliseconds(50);
constexpr auto SEQUENCE_WAIT = std::chrono::milliseconds(500);
constexpr int INPUT_READY = 0;
constexpr int INPUT_END = -1;
constexpr int INPUT_TIMEOUT = -2;

using Deadline = ConsoleClock::time_point;

int TakeFirst(std::string& bytes) {
    unsigned char c = static_cast<unsigned char>(bytes.front());
    bytes.erase(0, 1);
    return c;
}

// The time from now to deadline, nothing when it has passed; null for no deadline at all.
timespec* TimeLeft(Deadline deadline, timespec& left) {
    if (deadline == NO_DEADLINE) {
        return nullptr;
    }
    auto now = ConsoleClock::now();
    long long nanoseconds =
        deadline > now
            ? std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - now).count()
            : 0;
    left.tv_sec = static_cast<time_t>(nanoseconds / 1000000000);
    left.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
    return &left;
}

// Sleeps until standard input has a byte (when keys is set) or the deadline passes, in one call
// that a signal also ends. A resize or a return from the background is dealt with on the way and
// the sleep goes on to the same deadline; raw says whether a key is being read in raw mode, which
// the return from the background has undone. INPUT_READY, INPUT_TIMEOUT, or INPUT_END when the
// wait itself fails.
int WaitForInput(Deadline deadline, bool keys, bool raw) {
    for (;;) {
        timespec left;
        pollfd fds[2] = {{keys ? STDIN_FILENO : -1, POLLIN, 0}, {console.signalPipe[0], POLLIN, 0}};
        int ready = ppoll(fds, 2, TimeLeft(deadline, left), nullptr);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            return INPUT_END;
        }
        if (fds[1].revents) {
            if (HandleScreenEvents()) {
                FlushConsole();
                if (raw) {
                    EnterRawMode();
                }
            }
            continue;
        }
        if (fds[0].revents) {
            return INPUT_READY;
        }
        if (ConsoleClock::now() >= deadline) {
            return INPUT_TIMEOUT;
        }
    }
}

// One byte of a key, read alone so that nothing after the key is taken from standard input.
int ReadKeyByte(Deadline deadline, bool raw) {
    if (!console.pendingKeys.empty()) {
        return TakeFirst(console.pendingKeys);
    }
    for (;;) {
        int waited = WaitForInput(deadline, true, raw);
        if (waited != INPUT_READY) {
            return waited;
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

// The next key, its first byte awaited until deadline.
InputEvent DecodeNextKey(Deadline deadline, bool raw) {
    std::string bytes;
    for (;;) {
        Deadline next = bytes.empty()       ? deadline
                        : bytes.size() == 1 ? ConsoleClock::now() + ESC_WAIT
                                            : ConsoleClock::now() + SEQUENCE_WAIT;
        int byte = ReadKeyByte(next, raw);
        if (byte == INPUT_END && bytes.empty()) {
            return {InputKind::END};
        }
        if (byte == INPUT_TIMEOUT && bytes.empty()) {
            return {InputKind::TIMEOUT};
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
        if (key.status == KeyStatus::MOUSE && console.mouseReports) {
            return {InputKind::MOUSE, 0, 0, key.mouse};
        }
    }
}

bool TakeUnread(InputEvent& event) {
    if (!console.unreadEvent) {
        return false;
    }
    event = *console.unreadEvent;
    console.unreadEvent.reset();
    return true;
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
    ReportMouse(console.mouseReports);
    FlushConsole();
    InputEvent event;
    if (TakeUnread(event)) {
        return event;
    }
    EnterRawMode();
    event = DecodeNextKey(NO_DEADLINE, true);
    ApplyQuietMode();
    return event;
}

InputEvent ReadEventUntil(ConsoleClock::time_point deadline) {
    FlushConsole();
    InputEvent event;
    if (TakeUnread(event)) {
        return event;
    }
    return DecodeNextKey(deadline, false);
}

void WaitUntil(ConsoleClock::time_point deadline) {
    FlushConsole();
    WaitForInput(deadline, false, false);
}

void UnreadEvent(const InputEvent& event) {
    console.unreadEvent = event;
}

int ReadKey() {
    if (console.pendingScan >= 0) {
        int scan = console.pendingScan;
        console.pendingScan = -1;
        return scan;
    }
    InputEvent event;
    do {
        event = ReadEvent();
    } while (event.kind == InputKind::MOUSE);
    if (event.kind == InputKind::END) {
        return KEY_FAILED;
    }
    if (event.code == KEY_EXTENDED) {
        console.pendingScan = event.scan;
    }
    return event.code;
}

bool ReadWord(std::string& word, size_t maxLength, bool& tooLong) {
    // Echo is on before the prompt shows, so that whatever the user types is seen; a mouse
    // report would be echoed into the word.
    ReportMouse(false);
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
