// Runs a program on an 80x25 pseudo-terminal, drives it with keys, and writes what the terminal
// emulator then shows as an SVG picture: each cell's character in a monospace font, in its PC
// palette colours. The pictures in the README are made this way from the real programs.
//
//   screenshot [-C DIR] -o FILE.svg STEP... -- PROGRAM [ARGUMENT...]
//
// The steps run in order: -w TEXT waits until TEXT is on the screen, -k BYTES types BYTES as a
// terminal sends them. The picture is taken once the program has been quiet for a moment after
// the last step.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "pty_screen.h"

namespace {

constexpr int COLUMNS = 80;
constexpr int ROWS = 25;
constexpr int CELL_WIDTH = 9;
constexpr int CELL_HEIGHT = 18;
constexpr int FONT_SIZE = 15;
constexpr int BASELINE = 14;
constexpr int TIMEOUT_MS = 10000;
constexpr int QUIET_MS = 300;

// The 16-colour PC palette as a VGA card shows it.
constexpr const char* PALETTE[16] = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
};
// Text in the terminal's own colours is shown as a PC console shows it: light grey on black.
constexpr int DEFAULT_FOREGROUND = 7;
constexpr int DEFAULT_BACKGROUND = 0;

struct Step {
    char kind;  // 'w' wait for text, 'k' send keys
    std::string text;
};

struct Shot {
    std::string directory;
    std::string output;
    std::vector<Step> steps;
    std::vector<std::string> command;
};

int PaletteIndex(int colour, int otherwise) {
    return colour >= 0 && colour < 16 ? colour : otherwise;
}

void AppendEscaped(std::string& svg, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '&':
                svg += "&amp;";
                break;
            case '<':
                svg += "&lt;";
                break;
            case '>':
                svg += "&gt;";
                break;
            default:
                svg += c;
        }
    }
}

// Backgrounds as one rectangle per run of cells with the same colour, black being the page.
void AppendBackgrounds(std::string& svg, const std::vector<screentest::ScreenCell>& row, int y) {
    for (int start = 0; start < COLUMNS;) {
        int colour = PaletteIndex(row[start].bg, DEFAULT_BACKGROUND);
        int end = start + 1;
        while (end < COLUMNS && PaletteIndex(row[end].bg, DEFAULT_BACKGROUND) == colour) {
            end++;
        }
        if (colour != DEFAULT_BACKGROUND) {
            svg += "<rect x=\"" + std::to_string(start * CELL_WIDTH) + "\" y=\"" +
                   std::to_string(y * CELL_HEIGHT) + "\" width=\"" +
                   std::to_string((end - start) * CELL_WIDTH) + "\" height=\"" +
                   std::to_string(CELL_HEIGHT) + "\" fill=\"" + PALETTE[colour] + "\"/>\n";
        }
        start = end;
    }
}

// Characters as one text element per run of the same foreground colour, every character placed
// at its own cell, so the picture keeps the grid whatever the font's advance. Blanks stay in,
// so the text reads as on the screen.
void AppendTexts(std::string& svg, const std::vector<screentest::ScreenCell>& row, int y) {
    for (int start = 0; start < COLUMNS;) {
        int colour = PaletteIndex(row[start].fg, DEFAULT_FOREGROUND);
        int end = start + 1;
        while (end < COLUMNS && PaletteIndex(row[end].fg, DEFAULT_FOREGROUND) == colour) {
            end++;
        }
        std::string positions;
        std::string text;
        bool blank = true;
        for (int column = start; column < end; column++) {
            const std::string& glyph = row[column].text;
            if (glyph.empty()) {
                continue;  // the right half of a wide character
            }
            positions += (positions.empty() ? "" : " ") + std::to_string(column * CELL_WIDTH);
            AppendEscaped(text, glyph);
            blank = blank && glyph == " ";
        }
        if (!blank) {
            svg += "<text x=\"" + positions + "\" y=\"" +
                   std::to_string(y * CELL_HEIGHT + BASELINE) + "\" fill=\"" + PALETTE[colour] +
                   "\">" + text + "</text>\n";
        }
        start = end;
    }
}

std::string RenderSvg(const screentest::PtyRun& run) {
    int width = COLUMNS * CELL_WIDTH;
    int height = ROWS * CELL_HEIGHT;
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                      "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
                      std::to_string(width) + " " + std::to_string(height) +
                      "\" font-family=\"DejaVu Sans Mono, Menlo, " +
                      "Consolas, monospace\" font-size=\"" + std::to_string(FONT_SIZE) +
                      "\" xml:space=\"preserve\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"" +
           std::string(PALETTE[DEFAULT_BACKGROUND]) + "\"/>\n";
    for (int y = 0; y < ROWS; y++) {
        std::vector<screentest::ScreenCell> row;
        for (int x = 0; x < COLUMNS; x++) {
            row.push_back(screentest::CellAt(run, x + 1, y + 1));
        }
        AppendBackgrounds(svg, row, y);
        AppendTexts(svg, row, y);
    }
    return svg + "</svg>\n";
}

bool ReadArguments(int argc, char** argv, Shot& shot) {
    int at = 1;
    for (; at < argc && strcmp(argv[at], "--") != 0; at++) {
        std::string_view option = argv[at];
        if (at + 1 >= argc) {
            return false;
        }
        const char* value = argv[++at];
        if (option == "-C") {
            shot.directory = value;
        } else if (option == "-o") {
            shot.output = value;
        } else if (option == "-w" || option == "-k") {
            shot.steps.push_back({option[1], value});
        } else {
            return false;
        }
    }
    for (at++; at < argc; at++) {
        shot.command.push_back(argv[at]);
    }
    return !shot.output.empty() && !shot.command.empty();
}

bool RunSteps(screentest::PtyRun& run, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        if (step.kind == 'k') {
            screentest::SendKeys(run, step.text);
        } else if (!screentest::WaitForText(run, step.text, TIMEOUT_MS)) {
            fprintf(stderr, "screenshot: \"%s\" never showed; the screen was:\n%s\n",
                    step.text.c_str(), screentest::ScreenText(run).c_str());
            return false;
        }
    }
    return screentest::WaitForQuiet(run, QUIET_MS, TIMEOUT_MS);
}

}  // namespace

int main(int argc, char** argv) {
    Shot shot;
    if (!ReadArguments(argc, argv, shot)) {
        fputs(
            "usage: screenshot [-C DIR] -o FILE.svg [-w TEXT | -k BYTES]... -- PROGRAM "
            "[ARGUMENT...]\n",
            stderr);
        return 2;
    }
    screentest::PtyHandle run = screentest::StartOnPty(shot.command, COLUMNS, ROWS, shot.directory);
    if (!run) {
        fputs("screenshot: no pseudo-terminal\n", stderr);
        return 1;
    }
    if (!RunSteps(*run, shot.steps)) {
        return 1;
    }
    std::ofstream file(shot.output, std::ios::binary);
    file << RenderSvg(*run);
    if (!file.flush()) {
        fprintf(stderr, "screenshot: cannot write %s\n", shot.output.c_str());
        return 1;
    }
    return 0;
}
