#include "base/text.h"

#include <langinfo.h>
#include <strings.h>

#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

// The codeset part of a locale's name ("UTF-8" of "en_US.UTF-8@euro") says UTF-8.
bool NamesUtf8(std::string_view locale) {
    size_t dot = locale.find('.');
    if (dot == std::string_view::npos) {
        return false;
    }
    std::string codeset(locale.substr(dot + 1, locale.find('@', dot) - dot - 1));
    return strcasecmp(codeset.c_str(), "UTF-8") == 0 || strcasecmp(codeset.c_str(), "utf8") == 0;
}

// Whether the user's terminal takes UTF-8, as the locale the environment names says; LC_CTYPE is
// set to it, so that wcwidth knows the characters' widths. A locale named but not installed
// still tells the encoding by its name, read as the C library reads the variables: the first
// of LC_ALL, LC_CTYPE and LANG that is set and not empty.
bool ChooseEncoding() {
    if (setlocale(LC_CTYPE, "")) {
        return strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    }
    const char* name = "";
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = getenv(variable);
        if (value && value[0] != '\0') {
            name = value;
            break;
        }
    }
    bool utf8 = NamesUtf8(name);
    if (utf8) {
        setlocale(LC_CTYPE, "C.UTF-8");  // the UTF-8 locale every system has
    }
    return utf8;
}

}  // namespace

// Decided once: the locale does not change while the program runs.
bool Utf8() {
    static const bool utf8 = ChooseEncoding();
    return utf8;
}

size_t Utf8Length(std::string_view text) {
    auto byte = [&](size_t i) -> unsigned {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
    };
    auto follows = [&](size_t i, unsigned low, unsigned high) {
        return byte(i) >= low && byte(i) <= high;
    };
    unsigned char lead = byte(0);
    if (lead >= 0xC2 && lead <= 0xDF) {
        return follows(1, 0x80, 0xBF) ? 2 : 0;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
        unsigned high = lead == 0xED ? 0x9F : 0xBF;
        return follows(1, low, high) && follows(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        unsigned low = lead == 0xF0 ? 0x90 : 0x80;
        unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
        return follows(1, low, high) && follows(2, 0x80, 0xBF) && follows(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

char32_t CodePoint(std::string_view sequence) {
    constexpr unsigned char LEAD_BITS[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t point = static_cast<unsigned char>(sequence[0]) & LEAD_BITS[sequence.size()];
    for (char next : sequence.substr(1)) {
        point = (point << 6) | (static_cast<unsigned char>(next) & 0x3F);
    }
    return point;
}

TextGlyph NextGlyph(std::string_view text) {
    unsigned char c = static_cast<unsigned char>(text[0]);
    if (c < 0x80) {
        return {c >= 0x20 && c != 0x7F ? text.substr(0, 1) : "?", 1, 1};
    }
    if (Utf8()) {
        size_t length = Utf8Length(text);
        if (length > 0) {
            std::string_view sequence = text.substr(0, length);
            int width = wcwidth(static_cast<wchar_t>(CodePoint(sequence)));
            return width == 1 || width == 2 ? TextGlyph{sequence, length, width}
                                            : TextGlyph{"?", length, 1};
        }
    }
    if (c == 0xB0) {
        return {SHADE_UTF8, 1, 1};
    }
    return {Utf8() || c < 0xA0 ? "?" : text.substr(0, 1), 1, 1};
}

std::string FitToWidth(std::string_view text, int width, bool pad) {
    std::string fitted;
    int used = 0;
    while (!text.empty()) {
        TextGlyph glyph = NextGlyph(text);
        // A wide character that would cross the edge is left out; the padding takes its place.
        if (glyph.width > width - used) {
            break;
        }
        // A control byte would move the cursor instead of taking its column, so it is shown.
        fitted.append(glyph.shown == "?" ? glyph.shown : text.substr(0, glyph.length));
        used += glyph.width;
        text.remove_prefix(glyph.length);
    }
    if (pad && used < width) {
        fitted.append(static_cast<size_t>(width - used), ' ');
    }
    return fitted;
}

// The end is taken from where a character begins: in UTF-8, not from a continuation byte.
std::string FitInMiddle(std::string_view text, int width) {
    if (DisplayWidth(text) <= width) {
        return FitToWidth(text, width, false);
    }
    const char* mark = Utf8() ? "\u2026" : "...";
    int room = width - DisplayWidth(mark);
    if (room < 0) {
        return "";
    }
    int tail = room / 2;
    int head = room - tail;
    size_t from = text.size();
    for (size_t at = text.size(); at-- > 0 && DisplayWidth(text.substr(at)) <= tail;) {
        if (!Utf8() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            from = at;
        }
    }
    return FitToWidth(text, head, false) + mark + FitToWidth(text.substr(from), tail, false);
}

int DisplayWidth(std::string_view text) {
    int width = 0;
    while (!text.empty()) {
        TextGlyph glyph = NextGlyph(text);
        width += glyph.width;
        text.remove_prefix(glyph.length);
    }
    return width;
}

std::string Printable(std::string_view text) {
    return FitToWidth(text, INT_MAX, false);
}
