// How both programs draw a wall: a light shade in each of its screen columns.
#pragma once

#include <string>

constexpr char SHADE[] = "\u2591";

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
