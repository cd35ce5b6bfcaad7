// How both programs draw a wall: a light shade in each of its screen columns; and a character
// two columns wide, for names that are wider than they are long.
#pragma once

#include <string>

constexpr char SHADE[] = "\u2591";
// Wide on every terminal: a CJK ideograph.
constexpr char WIDE[] = "\u8ff7";

inline std::string Repeated(const char* glyph, int count) {
    std::string text;
    for (int i = 0; i < count; i++) {
        text += glyph;
    }
    return text;
}

inline std::string Shades(int count) {
    return Repeated(SHADE, count);
}
