// Keys from the console's input: standard input, or the terminal the program was given.
#include <poll.h>
#include <unistd.h>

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

// Sleeps until the input has a byte (when keys is set) or the deadline passes, in one call
// that a signal also ends. A resize or a return from the background is dealt with on the way and
// the sleep goes on to the same deadline. INPUT_READY, INPUT_TIMEOUT, or INPUT_END when the wait
// itself fails.
int WaitForInput(Deadline deadline, bool keys) {
    for (;;) {
        timespec left;
        pollfd fds[2] = {{keys ? console.inputFd : -1, POLLIN, 0},
                         {console.signalPipe[0], POLLIN, 0}};
        int ready = ppoll(fds, 2, TimeLeft(deadline, left), nullptr);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            return INPUT_END;
        }
        if (fds[1].revents) {
            FlushConsole();  // which repaints after the event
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

// One byte of a key, read alone so that nothing after the key is taken from the input.
int ReadKeyByte(Deadline deadline) {
    if (!console.pendingKeys.empty()) {
        return TakeFirst(console.pendingKeys);
    }
    for (;;) {
        int waited = WaitForInput(deadline, true);
        if (waited != INPUT_READY) {
            return waited;
        }
        unsigned char byte;
        ssize_t count = read(console.inputFd, &byte, 1);
        if (count == 1) {
            console.inputRead++;
            return byte;
        }
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        return INPUT_END;
    }
}

// Where the input's next byte stands, counted from its first.
uint64_t InputPlace() {
    return console.inputRead - console.pendingKeys.size();
}

// Of a key whose first byte stands at place and was taken from the input at taken.
bool TypedAhead(uint64_t place, ConsoleClock::time_point taken) {
    return place < console.inputSeenFrom || taken < console.screenChangedAt + READING_TIME;
}

// The next key, its first byte awaited until deadline.
InputEvent DecodeNextKey(Deadline deadline) {
    std::string bytes;
    uint64_t first = 0;
    ConsoleClock::time_point taken;
    for (;;) {
        if (bytes.empty()) {
            first = InputPlace();
        }
        Deadline next = bytes.empty()       ? deadline
                        : bytes.size() == 1 ? ConsoleClock::now() + ESC_WAIT
                                            : ConsoleClock::now() + SEQUENCE_WAIT;
        int byte = ReadKeyByte(next);
        if (byte == INPUT_END && bytes.empty()) {
            return {InputKind::END};
        }
        if (byte == INPUT_TIMEOUT && bytes.empty()) {
            return {InputKind::TIMEOUT};
        }
        bool atEnd = byte < 0;
        if (!atEnd) {
            if (bytes.empty()) {
                taken = ConsoleClock::now();
            }
            bytes += static_cast<char>(byte);
        }
        DecodedKey key = DecodeKey(bytes, atEnd);
        if (key.status == KeyStatus::INCOMPLETE) {
            continue;
        }
        console.pendingKeys.insert(0, bytes, key.length);
        bytes.clear();
        if (key.status == KeyStatus::COMPLETE) {
            return {InputKind::KEY, key.code, key.scan, {}, TypedAhead(first, taken)};
        }
        if (key.status == KeyStatus::MOUSE && console.mouseReports) {
            // Row 24 of a short terminal shows row 25 while that stands over it.
            if (console.lastRowOver && key.mouse.row == FEWEST_ROWS) {
                key.mouse.row = SCREEN_ROWS;
            }
            return {InputKind::MOUSE, 0, 0, key.mouse, TypedAhead(first, taken)};
        }
    }
}

bool TakeUnread(InputEvent& event) {
    if (!console.unreadEvent) {
        return false;
    }
    event = *console.unreadEvent;
    event.typedAhead = event.typedAhead || console.unreadAt < console.inputSeenFrom;
    console.unreadEvent.reset();
    return true;
}

}  // namespace

InputEvent ReadEvent(ConsoleClock::time_point deadline) {
    ReportMouse(console.mouseReports);
    // Raw before the screen shows: whatever is typed once it is seen is read as a key, Ctrl+C too.
    SetKeyMode(KeyMode::RAW);
    FlushConsole();
    InputEvent event;
    if (!TakeUnread(event)) {
        event = DecodeNextKey(deadline);
    }
    // A caller that looks for keys between pieces of its work looks again soon: Ctrl+C typed
    // meanwhile stays a key.
    if (event.kind != InputKind::TIMEOUT) {
        SetKeyMode(KeyMode::QUIET);
    }
    return event;
}

InputEvent ReadEventUntil(ConsoleClock::time_point deadline) {
    FlushConsole();
    InputEvent event;
    if (TakeUnread(event)) {
        return event;
    }
    return DecodeNextKey(deadline);
}

void WaitUntil(ConsoleClock::time_point deadline) {
    FlushConsole();
    WaitForInput(deadline, false);
}

void UnreadEvent(const InputEvent& event) {
    console.unreadEvent = event;
    // Read already, it comes before whatever the screen changes to next.
    console.unreadAt = console.inputSeenFrom;
}
