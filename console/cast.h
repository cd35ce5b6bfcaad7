// A recording of what the console sends the terminal, as an asciicast v2 file: a header line,
// then one line an output, `[seconds, "o", "text"]`, with the time since the recording began
// and the bytes as a JSON string. Players replay it as the terminal showed it, and at its pace.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"

struct Cast {
    int fd = -1;
    ConsoleClock::time_point start = {};
    // The first bytes of a character whose rest has not been sent yet: an event holds whole
    // characters only, since a JSON string cannot hold part of one.
    std::string heldBack;
    int error = 0;  // errno of the first write that failed; nothing is written after it
};

// Begins the recording on fd, a new file: the header line, for a terminal of the window's size
// named term (empty: not said), stamped with the time now. False when it cannot be written.
bool StartCast(Cast& cast, int fd, std::string_view term);
// The bytes the terminal received at the time given, as one output event.
void RecordCast(Cast& cast, std::string_view bytes, ConsoleClock::time_point at);
// Writes out what is held back. False when any write of the recording failed.
bool EndCast(Cast& cast);

// The bytes as a JSON string, quotes included. UTF-8 characters stay as they are; control
// characters, quotes and backslashes are escaped; a byte that begins no UTF-8 character is the
// character of that number, as a Latin-1 terminal shows it.
std::string JsonString(std::string_view bytes);
