// The maze map file: 23 lines of 26 cell bytes, one byte a cell, read as text.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "maze/grid.h"

enum class CellKind { FREE, START, TARGET, WALL };

constexpr unsigned char FREE_BYTE = ' ';
constexpr unsigned char START_BYTE = 'M';
constexpr unsigned char TARGET_BYTE = 'X';
constexpr unsigned char WALL_FILE_BYTE = 0xB0;  // what the editor writes; any other byte reads so

CellKind KindOfByte(unsigned char byte);
// The byte the editor writes for a cell of the kind.
constexpr unsigned char ByteOfKind(CellKind kind) {
    constexpr unsigned char BYTES[] = {FREE_BYTE, START_BYTE, TARGET_BYTE, WALL_FILE_BYTE};
    static_assert(std::size(BYTES) == static_cast<size_t>(CellKind::WALL) + 1);
    return BYTES[static_cast<int>(kind)];
}

// How a cell of each kind looks on the screen.
constexpr CellLook LookOfKind(CellKind kind) {
    constexpr CellLook LOOKS[] = {CellLook::FREE, CellLook::START, CellLook::TARGET,
                                  CellLook::WALL};
    static_assert(std::size(LOOKS) == static_cast<size_t>(CellKind::WALL) + 1);
    return LOOKS[static_cast<int>(kind)];
}

// The reading rule. next() gives the file's bytes one by one and -1 at its end; set(column, row,
// byte) is called for each cell the file reaches, and cells it does not reach are left alone.
// Carriage returns are dropped wherever they stand and a byte 0x1A ends the data, as text files
// of the PC read; over-long lines are cut, rows past the last are never read.
template <typename NextByte, typename SetCell>
void ReadMap(NextByte next, SetCell set) {
    constexpr int LINE_FEED = '\n';
    constexpr int CARRIAGE_RETURN = '\r';
    constexpr int END_OF_TEXT = 0x1A;
    auto nextText = [&next]() {
        for (;;) {
            int byte = next();
            if (byte == END_OF_TEXT) {
                return -1;
            }
            if (byte != CARRIAGE_RETURN) {
                return byte;
            }
        }
    };
    int column = 0;
    int row = 0;
    for (int byte = nextText(); byte >= 0; byte = nextText()) {
        if (byte == LINE_FEED) {
            if (++row > LAST_ROW) {
                return;
            }
            column = 0;
            continue;
        }
        set(column, row, static_cast<unsigned char>(byte));
        if (++column <= LAST_COLUMN) {
            continue;
        }
        column = 0;
        if (++row > LAST_ROW) {
            return;
        }
        do {  // the rest of an over-long line
            byte = nextText();
        } while (byte >= 0 && byte != LINE_FEED);
        if (byte < 0) {
            return;
        }
    }
}

template <typename SetCell>
void ReadMapText(std::string_view text, SetCell set) {
    size_t at = 0;
    ReadMap([&] { return at < text.size() ? static_cast<unsigned char>(text[at++]) : -1; }, set);
}

template <typename SetCell>
void ReadMapFile(std::FILE* file, SetCell set) {
    ReadMap([file] { return getc_unlocked(file); }, set);
}

// True when path names a plain file: not a directory, a device or a pipe.
bool IsMapFile(const char* path);

// The file's bytes for a grid, given the byte of each cell: rows top to bottom, each line the
// 26 cells of columns 0 to 25 and a line feed.
template <typename CellByte>
std::string FormatMap(CellByte cellByte) {
    std::string text;
    text.reserve(ROWS * (COLUMNS + 1));
    for (int row = 0; row < ROWS; row++) {
        for (int column = 0; column < COLUMNS; column++) {
            text += static_cast<char>(cellByte(column, row));
        }
        text += '\n';
    }
    return text;
}

// Whether the file at path is read-only to the user who could still replace it: its owner, for
// whom its mode grants no writing, or root, for a file whose mode lets nobody write it. A save
// replaces such a file only when the user has said so.
bool IsReadOnlyFile(const std::string& path);

// Replaces the file at path with text so that a failure at any point leaves the old file as it
// was: the text goes to a new file in the same directory, reaches the disk, and is then renamed
// over the old one, given the old one's mode, owner and group. Where a new file would not be the
// same file to its users, the text is written over the old file in place, its mode, owner and
// group untouched: a file with more than one name (hard links); one whose owner or group the new
// file cannot be given; one in a directory that takes no new file. There the room for the text
// is taken before the old is touched, and a write that fails puts the old text back. A symbolic
// link is written through to its target. A read-only file (IsReadOnlyFile) is replaced only with
// replaceReadOnly, keeping its mode; another user's file that the user may not write is never
// replaced ("Permission denied"). A new file gets the usual permissions. On failure, error says
// why.
bool SaveMapFile(const std::string& path, std::string_view text, std::string& error,
                 bool replaceReadOnly = false);
