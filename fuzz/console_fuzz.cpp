// The console's window copy against arbitrary writes and cursor moves, with the terminal output
// going to /dev/null: the cursor never leaves the 80x25 window, and every cell holds one
// printable character (control bytes show as "?") or the right half of a wide one, whatever
// bytes the programs write.
#include <fcntl.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "console/console.h"

namespace {

enum Operation : uint8_t {
    MOVE,
    WRITE_PLAIN,
    WRITE_COLOURED,
    FOREGROUND,
    BACKGROUND,
    CLEAR_TO_LINE_END,
    CLEAR_SCREEN,
    FIT_TO_WIDTH,
    FLUSH,
    OPERATIONS
};

// The fuzzer's input read as a list of operations and their arguments.
struct Script {
    std::string_view bytes;

    uint8_t Byte() {
        if (bytes.empty()) {
            return 0;
        }
        uint8_t byte = static_cast<uint8_t>(bytes[0]);
        bytes.remove_prefix(1);
        return byte;
    }
    std::string_view Text() {
        std::string_view text = bytes.substr(0, Byte());
        bytes.remove_prefix(text.size());
        return text;
    }
};

void Check(bool condition) {
    if (!condition) {
        abort();
    }
}

bool IsPrintable(const char* glyph) {
    size_t length = strlen(glyph);
    if (length == 0 || length > 4) {
        return false;
    }
    for (size_t i = 0; i < length; i++) {
        unsigned char c = static_cast<unsigned char>(glyph[i]);
        if (c < 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

void CheckCursor() {
    Check(CursorColumn() >= 1 && CursorColumn() <= SCREEN_COLUMNS);
    Check(CursorRow() >= 1 && CursorRow() <= SCREEN_ROWS);
}

// Every cell holds one printable character, or the right half of the wide one before it; a wide
// character is never cut off at the right edge.
void CheckCells() {
    for (int row = 1; row <= SCREEN_ROWS; row++) {
        bool wideBefore = false;
        for (int column = 1; column <= SCREEN_COLUMNS; column++) {
            const char* glyph = CellAt(column, row).glyph;
            bool rightHalf = glyph[0] == '\0';
            Check(rightHalf == wideBefore);
            Check(rightHalf || IsPrintable(glyph));
            wideBefore = !rightHalf && DisplayWidth(glyph) == 2;
        }
        Check(!wideBefore);
    }
}

// Fits a text as the console counts its columns: it fills exactly the width asked for.
void CheckFit(std::string_view text, int width) {
    std::string fitted = FitToWidth(text, width);
    MoveCursor(1, 1);
    WritePlain(fitted);
    int written = (CursorRow() - 1) * SCREEN_COLUMNS + CursorColumn() - 1;
    Check(written == width ||
          (width > SCREEN_COLUMNS * (SCREEN_ROWS - 1) && CursorRow() == SCREEN_ROWS));
}

void Run(Script& script) {
    switch (script.Byte() % OPERATIONS) {
        case MOVE: {
            int column = static_cast<int8_t>(script.Byte());
            int row = static_cast<int8_t>(script.Byte());
            MoveCursor(column, row);
            break;
        }
        case WRITE_PLAIN:
            WritePlain(script.Text());
            break;
        case WRITE_COLOURED:
            WriteColoured(script.Text());
            break;
        case FOREGROUND:
            SetForeground(static_cast<int8_t>(script.Byte()));
            break;
        case BACKGROUND:
            SetBackground(static_cast<int8_t>(script.Byte()));
            break;
        case CLEAR_TO_LINE_END:
            ClearToLineEnd();
            break;
        case CLEAR_SCREEN:
            ClearScreen();
            break;
        case FIT_TO_WIDTH: {
            int width = script.Byte() % SCREEN_COLUMNS;
            CheckFit(script.Text(), width);
            break;
        }
        case FLUSH:
            FlushConsole();
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (!OpenConsole({.programName = "fuzz", .outputFd = sink})) {
        abort();
    }
    Script script{std::string_view(reinterpret_cast<const char*>(data), size)};
    while (!script.bytes.empty()) {
        Run(script);
        CheckCursor();
    }
    CheckCells();
    CloseConsole();
    return 0;
}
