// Turning the bytes a terminal sends for one key press into the console's key codes.
#pragma once

#include <string_view>

// PC scan codes that ReadKey gives as the second code of an extended key.
constexpr int SCAN_ALT_Y = 21;
constexpr int SCAN_ALT_X = 45;
constexpr int SCAN_F1 = 59;
constexpr int SCAN_F2 = 60;
constexpr int SCAN_F3 = 61;
constexpr int SCAN_F4 = 62;
constexpr int SCAN_F5 = 63;
constexpr int SCAN_F6 = 64;
constexpr int SCAN_F7 = 65;
constexpr int SCAN_F8 = 66;
constexpr int SCAN_F9 = 67;
constexpr int SCAN_F10 = 68;
constexpr int SCAN_HOME = 71;
constexpr int SCAN_UP = 72;
constexpr int SCAN_PAGE_UP = 73;
constexpr int SCAN_LEFT = 75;
constexpr int SCAN_RIGHT = 77;
constexpr int SCAN_END = 79;
constexpr int SCAN_DOWN = 80;
constexpr int SCAN_PAGE_DOWN = 81;
constexpr int SCAN_INSERT = 82;
constexpr int SCAN_DELETE = 83;
constexpr int SCAN_F11 = 133;
constexpr int SCAN_F12 = 134;

enum class KeyStatus {
    COMPLETE,    // a key: code (and scan when code is 0), taking length bytes
    INCOMPLETE,  // the bytes so far begin a longer sequence; more may follow
    SKIPPED,     // a whole sequence of length bytes that means no key of ours
};

struct DecodedKey {
    KeyStatus status;
    int code;  // plain character, or 0 for an extended key
    int scan;  // second code of an extended key
    size_t length;
};

// Decodes the key at the start of bytes. With atEnd set no more bytes will follow (input was
// silent for long enough or has ended), so a prefix is settled: a lone ESC is the Esc key.
DecodedKey DecodeKey(std::string_view bytes, bool atEnd);
