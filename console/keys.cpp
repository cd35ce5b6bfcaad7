#include "console/keys.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// A sequence still open after this many bytes is noise, not a key.
constexpr size_t MAX_SEQUENCE = 32;

struct NumberKey {
    int number;
    int scan;
};

// CSI number ~ (and rxvt's $ ^ @ for Shift, Ctrl, Ctrl+Shift): VT220, xterm, rxvt, tmux, the
// Linux console.
constexpr NumberKey NUMBER_KEYS[] = {
    {1, SCAN_HOME},      {2, SCAN_INSERT}, {3, SCAN_DELETE}, {4, SCAN_END},  {5, SCAN_PAGE_UP},
    {6, SCAN_PAGE_DOWN}, {7, SCAN_HOME},   {8, SCAN_END},    {11, SCAN_F1},  {12, SCAN_F2},
    {13, SCAN_F3},       {14, SCAN_F4},    {15, SCAN_F5},    {17, SCAN_F6},  {18, SCAN_F7},
    {19, SCAN_F8},       {20, SCAN_F9},    {21, SCAN_F10},   {23, SCAN_F11}, {24, SCAN_F12},
};

struct LetterKey {
    char letter;
    int scan;
};

// The final letter of CSI and SS3 forms, cursor keys in either cursor mode included.
constexpr LetterKey LETTER_KEYS[] = {
    {'A', SCAN_UP},  {'B', SCAN_DOWN}, {'C', SCAN_RIGHT}, {'D', SCAN_LEFT}, {'H', SCAN_HOME},
    {'F', SCAN_END}, {'P', SCAN_F1},   {'Q', SCAN_F2},    {'R', SCAN_F3},   {'S', SCAN_F4},
};

// The Linux console's function keys: ESC [ [ A to E.
constexpr LetterKey LINUX_FUNCTION_KEYS[] = {
    {'A', SCAN_F1}, {'B', SCAN_F2}, {'C', SCAN_F3}, {'D', SCAN_F4}, {'E', SCAN_F5},
};

// Alt+letter arrives as ESC and the letter; the PC gives the letter key's scan code, which
// runs along the keyboard's three letter rows.
struct LetterRow {
    const char* letters;
    int firstScan;
};
constexpr LetterRow ALT_LETTER_ROWS[] = {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}};

// A mouse report's button number: the low two bits pick the button within a group of four, the
// group is the first, the wheel (64 up) or the extra buttons (128 up); 4, 8 and 16 are Shift, Alt
// and Ctrl, 32 a move with the button held.
constexpr MouseButton MOUSE_BUTTONS[][4] = {
    {MouseButton::LEFT, MouseButton::MIDDLE, MouseButton::RIGHT, MouseButton::NONE},
    {MouseButton::WHEEL_UP, MouseButton::WHEEL_DOWN, MouseButton::OTHER, MouseButton::OTHER},
    {MouseButton::OTHER, MouseButton::OTHER, MouseButton::OTHER, MouseButton::OTHER},
};
constexpr int MOUSE_MOTION = 32;
constexpr int MOUSE_WHEEL = 64;
constexpr int MOUSE_BUTTON_BITS = 3;
constexpr int LAST_MOUSE_GROUP = static_cast<int>(std::size(MOUSE_BUTTONS)) - 1;
// The older encoding sends each number as one byte, 32 above it.
constexpr int LEGACY_MOUSE_OFFSET = 32;
constexpr size_t LEGACY_MOUSE_LENGTH = 6;  // ESC [ M and three bytes
// Larger SGR numbers mean nothing on an 80x25 window; they stop at this.
constexpr int LARGEST_MOUSE_NUMBER = 9999;

DecodedKey Key(int code, int scan, size_t length) {
    return {KeyStatus::COMPLETE, code, scan, length};
}
DecodedKey Skipped(size_t length) {
    return {KeyStatus::SKIPPED, 0, 0, length};
}
DecodedKey Incomplete() {
    return {KeyStatus::INCOMPLETE, 0, 0, 0};
}

// A sequence that has not ended yet: wait for more unless nothing more can come.
DecodedKey Unfinished(std::string_view bytes, bool atEnd) {
    if (atEnd || bytes.size() >= MAX_SEQUENCE) {
        return Skipped(bytes.size());
    }
    return Incomplete();
}

template <typename Table>
int LookUpLetter(const Table& table, unsigned char letter) {
    for (const auto& entry : table) {
        if (static_cast<unsigned char>(entry.letter) == letter) {
            return entry.scan;
        }
    }
    return 0;
}

int LookUpNumber(int number) {
    for (const auto& entry : NUMBER_KEYS) {
        if (entry.number == number) {
            return entry.scan;
        }
    }
    return 0;
}

int AltLetterScan(unsigned char c) {
    if (c >= 'A' && c <= 'Z') {
        c = static_cast<unsigned char>(c - 'A' + 'a');
    }
    for (const auto& row : ALT_LETTER_ROWS) {
        const char* at = c ? std::strchr(row.letters, c) : nullptr;
        if (at) {
            return row.firstScan + static_cast<int>(at - row.letters);
        }
    }
    return 0;
}

DecodedKey ExtendedOrSkipped(int scan, size_t length) {
    return scan ? Key(0, scan, length) : Skipped(length);
}

DecodedKey Mouse(int number, bool released, int column, int row, size_t length) {
    MouseReport report;
    int group = std::min(number / MOUSE_WHEEL, LAST_MOUSE_GROUP);
    report.button = MOUSE_BUTTONS[group][number & MOUSE_BUTTON_BITS];
    report.action = released                ? MouseAction::RELEASE
                    : number & MOUSE_MOTION ? MouseAction::DRAG
                                            : MouseAction::PRESS;
    report.column = column;
    report.row = row;
    report.modifiers = (number >> 2) & (MOUSE_SHIFT | MOUSE_ALT | MOUSE_CTRL);
    return {KeyStatus::MOUSE, 0, 0, length, report};
}

// ESC [ M and three bytes: the button number and the 1-based column and row, each sent 32 above
// itself. A release says no button; a position the byte cannot hold comes as 0.
DecodedKey DecodeLegacyMouse(std::string_view bytes, bool atEnd) {
    if (bytes.size() < LEGACY_MOUSE_LENGTH) {
        return Unfinished(bytes, atEnd);
    }
    auto number = [&](size_t at) {
        int value = static_cast<unsigned char>(bytes[at]) - LEGACY_MOUSE_OFFSET;
        return value > 0 ? value : 0;
    };
    int button = number(3);
    bool released =
        (button & (MOUSE_MOTION | MOUSE_WHEEL | MOUSE_BUTTON_BITS)) == MOUSE_BUTTON_BITS;
    return Mouse(button, released, number(4), number(5), LEGACY_MOUSE_LENGTH);
}

// ESC [ < button ; column ; row, then M for a press or a move, m for a release.
DecodedKey DecodeSgrMouse(std::string_view bytes, bool atEnd) {
    int numbers[3] = {0, 0, 0};
    size_t count = 0;  // separators seen
    bool wellFormed = true;
    for (size_t i = 3; i < bytes.size(); i++) {
        unsigned char c = bytes[i];
        if (c >= '0' && c <= '9') {
            if (count < std::size(numbers)) {
                numbers[count] = std::min(numbers[count] * 10 + (c - '0'), LARGEST_MOUSE_NUMBER);
            }
        } else if (c == ';') {
            count++;
        } else if (c >= 0x20 && c <= 0x3F) {
            wellFormed = false;
        } else if (c == 'M' || c == 'm') {
            if (!wellFormed || count != 2) {
                return Skipped(i + 1);
            }
            return Mouse(numbers[0], c == 'm', numbers[1], numbers[2], i + 1);
        } else if (c >= 0x40 && c <= 0x7E) {
            return Skipped(i + 1);
        } else {
            return Skipped(i);  // as in any sequence: the byte is left for the next key
        }
    }
    return Unfinished(bytes, atEnd);
}

// ESC [ parameters intermediates final.
DecodedKey DecodeCsi(std::string_view bytes, bool atEnd) {
    if (bytes.size() > 2 && bytes[2] == 'M') {
        return DecodeLegacyMouse(bytes, atEnd);
    }
    if (bytes.size() > 2 && bytes[2] == '<') {
        return DecodeSgrMouse(bytes, atEnd);
    }
    if (bytes.size() > 2 && bytes[2] == '[') {
        if (bytes.size() == 3) {
            return Unfinished(bytes, atEnd);
        }
        return ExtendedOrSkipped(LookUpLetter(LINUX_FUNCTION_KEYS, bytes[3]), 4);
    }
    int number = 0;
    bool inFirstParameter = true;
    bool hasIntermediate = false;
    for (size_t i = 2; i < bytes.size(); i++) {
        unsigned char c = bytes[i];
        if (c >= '0' && c <= '9') {
            if (inFirstParameter && number < 1000) {
                number = number * 10 + (c - '0');
            }
        } else if (c >= 0x3A && c <= 0x3F) {
            inFirstParameter = false;
        } else if (c == '$' && i > 2 && !hasIntermediate) {
            return ExtendedOrSkipped(LookUpNumber(number), i + 1);  // rxvt Shift+key
        } else if (c >= 0x20 && c <= 0x2F) {
            hasIntermediate = true;
        } else if (c >= 0x40 && c <= 0x7E) {
            if (hasIntermediate) {
                return Skipped(i + 1);
            }
            if (c == '~' || c == '^' || c == '@') {
                return ExtendedOrSkipped(LookUpNumber(number), i + 1);
            }
            return ExtendedOrSkipped(LookUpLetter(LETTER_KEYS, c), i + 1);
        } else {
            // Not part of any sequence: drop what came before, keep this byte for the next key.
            return Skipped(i);
        }
    }
    return Unfinished(bytes, atEnd);
}

// ESC O, optionally a modifier digit, then a final letter.
DecodedKey DecodeSs3(std::string_view bytes, bool atEnd) {
    for (size_t i = 2; i < bytes.size(); i++) {
        unsigned char c = bytes[i];
        if (c >= '0' && c <= '9') {
            continue;
        }
        if (c >= 0x40 && c <= 0x7E) {
            return ExtendedOrSkipped(LookUpLetter(LETTER_KEYS, c), i + 1);
        }
        return Skipped(i);
    }
    if (atEnd && bytes.size() == 2) {
        return Key(0, AltLetterScan('O'), 2);  // Alt+O, not the start of a sequence
    }
    return Unfinished(bytes, atEnd);
}

DecodedKey DecodeEscape(std::string_view bytes, bool atEnd) {
    if (bytes.size() == 1) {
        return atEnd ? Key(KEY_ESC, 0, 1) : Incomplete();
    }
    unsigned char next = bytes[1];
    if (next == '[') {
        return bytes.size() == 2 && atEnd ? Skipped(2) : DecodeCsi(bytes, atEnd);
    }
    if (next == 'O') {
        return DecodeSs3(bytes, atEnd);
    }
    if (next == KEY_ESC) {
        return Key(KEY_ESC, 0, 1);  // the second ESC begins the next key
    }
    return ExtendedOrSkipped(AltLetterScan(next), 2);
}

}  // namespace

DecodedKey DecodeKey(std::string_view bytes, bool atEnd) {
    if (bytes.empty()) {
        return Incomplete();
    }
    unsigned char first = bytes[0];
    if (first == KEY_ESC) {
        return DecodeEscape(bytes, atEnd);
    }
    if (first == 0) {
        return Skipped(1);  // Ctrl+Space: a key with no code
    }
    return Key(first, 0, 1);
}
