// The recording: each write to the terminal becomes one output event as it happens, so a run
// cut short by a signal leaves a recording of what was shown up to then.
#include "console/cast.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "base/text.h"
#include "base/write_all.h"

namespace {

void Write(Cast& cast, const std::string& line) {
    if (cast.error == 0 && !WriteAll(cast.fd, line)) {
        cast.error = errno != 0 ? errno : EIO;
    }
}

// How many bytes at the end of bytes begin a UTF-8 character that is not complete yet.
size_t IncompleteTail(std::string_view bytes) {
    for (size_t back = 1; back <= 3 && back <= bytes.size(); back++) {
        unsigned char c = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((c & 0xC0) == 0x80) {
            continue;  // a continuation byte: its lead is further back
        }
        size_t needed = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return needed > back ? back : 0;
    }
    return 0;
}

void AppendLatin1(std::string& text, unsigned char c) {
    text += static_cast<char>(0xC0 | (c >> 6));
    text += static_cast<char>(0x80 | (c & 0x3F));
}

// Seconds as a decimal with microseconds, as asciicast players read times.
std::string Seconds(ConsoleClock::duration elapsed) {
    long long micro = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
    if (micro < 0) {
        micro = 0;
    }
    char text[32];
    snprintf(text, sizeof text, "%lld.%06lld", micro / 1000000, micro % 1000000);
    return text;
}

}  // namespace

std::string JsonString(std::string_view bytes) {
    std::string json = "\"";
    while (!bytes.empty()) {
        unsigned char c = static_cast<unsigned char>(bytes[0]);
        size_t length = c >= 0x80 ? Utf8Length(bytes) : 1;
        if (c == '"' || c == '\\') {
            json += '\\';
            json += static_cast<char>(c);
        } else if (c == '\n' || c == '\r') {
            json += c == '\n' ? "\\n" : "\\r";
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            snprintf(escaped, sizeof escaped, "\\u%04x", c);
            json += escaped;
        } else if (length == 0) {
            AppendLatin1(json, c);
            length = 1;
        } else {
            json.append(bytes.substr(0, length));
        }
        bytes.remove_prefix(length);
    }
    return json + "\"";
}

bool StartCast(Cast& cast, int fd, std::string_view term) {
    cast.fd = fd;
    cast.start = ConsoleClock::now();
    std::string header = "{\"version\": 2, \"width\": " + std::to_string(SCREEN_COLUMNS) +
                         ", \"height\": " + std::to_string(SCREEN_ROWS) +
                         ", \"timestamp\": " + std::to_string(time(nullptr));
    if (!term.empty()) {
        header += ", \"env\": {\"TERM\": " + JsonString(term) + "}";
    }
    Write(cast, header + "}\n");
    return cast.error == 0;
}

void RecordCast(Cast& cast, std::string_view bytes, ConsoleClock::time_point at) {
    std::string text = cast.heldBack;
    text.append(bytes);
    size_t held = IncompleteTail(text);
    cast.heldBack = text.substr(text.size() - held);
    text.resize(text.size() - held);
    if (!text.empty()) {
        Write(cast, "[" + Seconds(at - cast.start) + ", \"o\", " + JsonString(text) + "]\n");
    }
}

bool EndCast(Cast& cast) {
    if (!cast.heldBack.empty()) {
        std::string rest = cast.heldBack;
        cast.heldBack.clear();
        Write(cast, "[" + Seconds(ConsoleClock::now() - cast.start) + ", \"o\", " +
                        JsonString(rest) + "]\n");
    }
    return cast.error == 0;
}
