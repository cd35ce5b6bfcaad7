// Text as a terminal shows it: which characters the user's terminal takes, how many columns each
// fills, and text cut to a width or made safe to print. Every program measures and shows names
// this way, on the screen and on standard error alike.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The light shade U+2591, how a wall looks; byte 0xB0 of the PC character set.
constexpr char SHADE_UTF8[] = "\xE2\x96\x91";

// Whether the user's terminal takes UTF-8, decided once, on first use, from the locale the
// environment names.
bool Utf8();
// The length of the valid UTF-8 character at the start of text, whatever the user's encoding;
// 0 when none begins there.
size_t Utf8Length(std::string_view text);
// The character a valid UTF-8 sequence encodes.
char32_t CodePoint(std::string_view sequence);

// A character of text as a terminal shows it: the bytes it takes, what the terminal is sent for
// it, and the columns it fills (1 or 2).
struct TextGlyph {
    std::string_view shown;
    size_t length;
    int width;
};
// The character at the start of text, which is not empty. Bytes that are not text in the user's
// encoding are PC characters: 0xB0 is the light shade, and anything else that could move the
// terminal shows as "?". So does a character that takes no column of its own (a control
// character, or one that joins the character before it), since the cursor could no longer be
// followed.
TextGlyph NextGlyph(std::string_view text);

// The text cut to at most width screen columns, as a terminal would show it, and with pad filled
// up with spaces to exactly width. A wide character that would cross the edge is left out.
// Control characters become "?".
std::string FitToWidth(std::string_view text, int width, bool pad = true);
// The text whole when it fits in width screen columns, else its start and its end with "…"
// ("..." where the terminal takes no UTF-8) between them, never cutting a character.
std::string FitInMiddle(std::string_view text, int width);
// The screen columns the text takes as a terminal shows it.
int DisplayWidth(std::string_view text);
// The text with every byte that could move or recolour a terminal shown as "?", as the screen
// shows it: for names printed on standard error.
std::string Printable(std::string_view text);
