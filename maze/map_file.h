// Map files, in three formats, each read as text; a UTF-8 byte-order mark at the start, which
// some editors write, is no part of any of them.
//
// Format 1, the PC's: 23 lines of 26 cell bytes, one byte a cell: " " free, "M" a start, "X" a
// target, any other byte a wall.
//
// Format 2, for mazes of any size, plain text for any editor and diff: a first line
// "maze 2 WIDTH HEIGHT", then HEIGHT lines of WIDTH cells, "#" a wall, "." or " " free, "M" a
// start, "X" a target.
//
// The path-finding benchmark's maps: "type octile", "height H", "width W" and "map", then H rows
// of W cells, "." "G" "S" free, "@" "O" "T" "W" walls; they hold no markers.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

#include "maze/maze.h"

enum class MapFormat { PC, TEXT, BENCHMARK };

// The size of every maze format 1 holds.
constexpr int MAP_COLUMNS = 26;
constexpr int MAP_ROWS = 23;
// The widest and the tallest maze a format 2 header may give.
constexpr int MAX_MAP_SIDE = 65535;

constexpr unsigned char FREE_BYTE = ' ';
constexpr unsigned char START_BYTE = 'M';
constexpr unsigned char TARGET_BYTE = 'X';
constexpr unsigned char WALL_FILE_BYTE = 0xB0;      // what a save writes; any other byte reads so
constexpr unsigned char CLIPBOARD_WALL_BYTE = '#';  // a wall as text any clipboard keeps

// Format 1's cells.
Cell CellOfByte(unsigned char byte);
// The byte a save writes for the cell.
constexpr unsigned char ByteOfCell(Cell cell) {
    constexpr unsigned char BYTES[] = {FREE_BYTE, START_BYTE, TARGET_BYTE, WALL_FILE_BYTE};
    static_assert(std::size(BYTES) == static_cast<size_t>(Cell::WALL) + 1);
    return BYTES[static_cast<int>(cell)];
}

// Format 2's cells, as a save writes them.
constexpr unsigned char TextByteOfCell(Cell cell) {
    constexpr unsigned char BYTES[] = {'.', START_BYTE, TARGET_BYTE, '#'};
    static_assert(std::size(BYTES) == static_cast<size_t>(Cell::WALL) + 1);
    return BYTES[static_cast<int>(cell)];
}

// The maze format 1 text holds, by its reading rule: a maze of walls, then each line's bytes into
// its row from the left. Carriage returns are dropped wherever they stand and a byte 0x1A ends
// the data, as text files of the PC read; a short line leaves the rest of its row walls, an
// over-long one is cut, and lines past the last row are never read. Any text is such a map.
Maze ReadPcMap(std::string_view text);
// A map's text in its format: format 2 or the benchmark's when the first line is their header
// ("maze 2 ..." or "type octile"), else format 1. False for text that breaks its format's rules
// or a maze too large for this machine's memory: error then says what is wrong, and where
// ("line 7 has 12 cells, the header says 40").
bool ParseMap(std::string_view text, Maze& maze, MapFormat& format, std::string& error);
// The format a save writes for the maze: format 1 for the size it holds, else format 2.
MapFormat FormatFor(const Maze& maze);
// The format as a message names it: "format 1", "format 2", "the benchmark format".
const char* FormatName(MapFormat format);

// True when path names a plain file: not a directory, a device or a pipe.
bool IsMapFile(const char* path);
// What a read of a map file found: the file as it was when it was read, and its format.
struct MapFile {
    struct stat status;
    MapFormat format;
};
// Reads the map file at path into maze, in its format. Only a plain file is read: a pipe or a
// device could keep a program waiting for ever. False when it cannot be read or is no map: error
// then says why, and errno is ENOENT when there is no file at all, EINVAL for a file that breaks
// its format's rules.
bool LoadMapFile(const std::string& path, Maze& maze, std::string& error, MapFile* file = nullptr);

// Reads a map from an open stream (a pipe, standard input) to its end, in its format. The
// stream's length is bounded by what its header allows (a format 1 map, which has none, by
// 64 KiB), so that no stream takes unbounded memory. False when it cannot be read, is empty,
// is longer than that, or is no map: error then says why.
bool ReadMapStream(int fd, Maze& maze, std::string& error);
// As LoadMapFile, but a pipe (a FIFO, /dev/stdin on a pipe, a process substitution) is read too,
// as ReadMapStream reads it, waiting for a writer when there is none yet.
bool LoadMapSource(const std::string& path, Maze& maze, std::string& error);
// Room for the longest header FormatMap writes, "maze 2 65535 65535\n".
constexpr size_t MAP_HEADER_MAX = 32;
// The header FormatMap writes before the rows, line feed included: format 2's, or nothing for
// format 1. Returns its length. It takes no memory and makes no call, so a signal handler may
// call it, as it may FormatFor, TextByteOfCell and ByteOfCell: with them it writes the bytes of
// FormatMap a piece at a time.
size_t MapHeader(const Maze& maze, char (&header)[MAP_HEADER_MAX]);

// The file's bytes for the maze in the format FormatFor gives: rows top to bottom, each line its
// cells from the left and a line feed, after format 2's header. Format 1's walls are wallByte,
// which any byte but a marker's, a blank or a line end may be; format 2's are always "#".
std::string FormatMap(const Maze& maze, unsigned char wallByte = WALL_FILE_BYTE);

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
