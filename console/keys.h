// Turning the bytes a terminal sends for one key press into the console's key codes, and its
// mouse reports into the console's mouse reports.
#pragma once

#include <string_view>

#include "console/console.h"

// The codes of plain keys the programs act on: control characters as a terminal sends them.
constexpr int KEY_CTRL_A = 1;
constexpr int KEY_CTRL_C = 3;
constexpr int KEY_CTRL_D = 4;
constexpr int KEY_CTRL_E = 5;
constexpr int KEY_CTRL_G = 7;
constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_TAB = '\t';
constexpr int KEY_LINE_FEED = '\n';
constexpr int KEY_ENTER = '\r';
constexpr int KEY_CTRL_N = 14;
constexpr int KEY_CTRL_R = 18;
constexpr int KEY_CTRL_U = 21;
constexpr int KEY_CTRL_W = 23;
constexpr int KEY_CTRL_X = 24;
constexpr int KEY_CTRL_Y = 25;
constexpr int KEY_ESC = 27;
constexpr int KEY_DEL = 127;

// PC scan codes: the second code of an extended key.
enum ScanCode : int {
    SCAN_ALT_Y = 21,
    SCAN_ALT_S = 31,
    SCAN_ALT_G = 34,
    SCAN_ALT_X = 45,
    SCAN_ALT_C = 46,
    SCAN_F1 = 59,
    SCAN_F2 = 60,
    SCAN_F3 = 61,
    SCAN_F4 = 62,
    SCAN_F5 = 63,
    SCAN_F6 = 64,
    SCAN_F7 = 65,
    SCAN_F8 = 66,
    SCAN_F9 = 67,
    SCAN_F10 = 68,
    SCAN_HOME = 71,
    SCAN_UP = 72,
    SCAN_PAGE_UP = 73,
    SCAN_LEFT = 75,
    SCAN_RIGHT = 77,
    SCAN_END = 79,
    SCAN_DOWN = 80,
    SCAN_PAGE_DOWN = 81,
    SCAN_INSERT = 82,
    SCAN_DELETE = 83,
    SCAN_F11 = 133,
    SCAN_F12 = 134,
};

enum class KeyStatus {
    COMPLETE,    // a key: code (and scan when code is 0), taking length bytes
    MOUSE,       // a mouse report, in mouse, taking length bytes
    INCOMPLETE,  // the bytes so far begin a longer sequence; more may follow
    SKIPPED,     // a whole sequence of length bytes that means no key of ours
};

struct DecodedKey {
    KeyStatus status;
    int code;  // plain character, or 0 for an extended key
    int scan;  // second code of an extended key
    size_t length;
    MouseReport mouse = {};
};

// Decodes the key at the start of bytes. With atEnd set no more bytes will follow (input was
// silent for long enough or has ended), so a prefix is settled: a lone ESC is the Esc key.
DecodedKey DecodeKey(std::string_view bytes, bool atEnd);
