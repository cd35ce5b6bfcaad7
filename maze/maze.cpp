/*
 * Makes and changes maze values: filling a new one, resizing it over the old cells, moving the
 * start and target markers, reading and checking places given by options, and checking free memory
 * before a search. Each change that can touch markers ends in FindMarkers, so start, target and
 * their counts always match the cells.
 */
#include "maze/maze.h"

#include <charconv>
#include <cstdio>

Maze MakeMaze(int columns, int rows, Cell fill) {
    Maze maze;
    maze.columns = columns;
    maze.rows = rows;
    // The product is taken in size_t, so a maze whose cell count passes the int range is still
    // sized right.
    maze.cells.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), fill);
    return maze;
}

Maze Resized(const Maze& maze, int columns, int rows) {
    Maze resized = MakeMaze(columns, rows, Cell::WALL);
    for (int row = 0; row < rows && row < maze.rows; row++) {
        for (int column = 0; column < columns && column < maze.columns; column++) {
            At(resized, {column, row}) = At(maze, {column, row});
        }
    }
    // Rows or columns cut off may take markers with them, so the places and counts are found
    // again.
    FindMarkers(resized);
    return resized;
}

namespace {

// Every cell of the marker's kind is cleared before place is set, so the maze ends with exactly
// one; FindMarkers then sets its place and a count of 1.
void MoveMarker(Maze& maze, Place place, Cell marker) {
    for (Cell& cell : maze.cells) {
        if (cell == marker) {
            cell = Cell::FREE;
        }
    }
    At(maze, place) = marker;
    FindMarkers(maze);
}

}  // namespace

void MoveStart(Maze& maze, Place place) {
    MoveMarker(maze, place, Cell::START);
}

void MoveTarget(Maze& maze, Place place) {
    MoveMarker(maze, place, Cell::TARGET);
}

bool PlaceForMarker(const Maze& maze, Place place, std::string& why) {
    if (!Inside(maze, place)) {
        why = "is outside the maze of " + std::to_string(maze.columns) + " by " +
              std::to_string(maze.rows) + " cells";
        return false;
    }
    if (At(maze, place) == Cell::WALL) {
        why = "is a wall";
        return false;
    }
    return true;
}

std::string ReadChosenPlace(ChosenPlace& chosen, std::string_view text) {
    auto number = [](std::string_view digits, int& value) {
        const char* end = digits.data() + digits.size();
        auto [stop, error] = std::from_chars(digits.data(), end, value);
        // from_chars takes a leading minus for int, so it is refused here; stop == end refuses
        // trailing text such as "3x". With "3,4" the column is 3 and the row 4.
        return !digits.empty() && digits[0] != '-' && error == std::errc() && stop == end;
    };
    size_t comma = text.find(',');
    if (comma == std::string_view::npos || !number(text.substr(0, comma), chosen.place.column) ||
        !number(text.substr(comma + 1), chosen.place.row)) {
        return std::string(chosen.option) +
               " takes COLUMN,ROW, counted from 0: " + std::string(text);
    }
    chosen.given = true;
    return "";
}

std::string PlaceChosenMarkers(Maze& maze, const ChosenPlace& start, const ChosenPlace& target) {
    // Both places are checked before either marker moves, so a target refused leaves the start
    // unmoved too.
    for (const ChosenPlace* chosen : {&start, &target}) {
        std::string why;
        if (chosen->given && !PlaceForMarker(maze, chosen->place, why)) {
            return std::string(chosen->option) + " " + std::to_string(chosen->place.column) + "," +
                   std::to_string(chosen->place.row) + " " + why;
        }
    }
    if (start.given) {
        MoveStart(maze, start.place);
    }
    if (target.given) {
        MoveTarget(maze, target.place);
    }
    return "";
}

void FindMarkers(Maze& maze) {
    // Cells are scanned in row order, so a later marker overwrites an earlier place; with none the
    // place stays at the top left.
    maze.start = maze.target = {0, 0};
    maze.starts = maze.targets = 0;
    for (size_t index = 0; index < maze.cells.size(); index++) {
        if (maze.cells[index] == Cell::START) {
            maze.start = PlaceAt(maze, index);
            maze.starts++;
        } else if (maze.cells[index] == Cell::TARGET) {
            maze.target = PlaceAt(maze, index);
            maze.targets++;
        }
    }
}

namespace {

// What the kernel says a new program could take without swapping, in bytes; 0 when it does not
// say.
uint64_t AvailableMemory() {
    std::FILE* file = std::fopen("/proc/meminfo", "r");
    if (!file) {
        return 0;
    }
    char line[256];
    unsigned long long kilobytes = 0;
    while (std::fgets(line, sizeof line, file)) {
        // Only the MemAvailable line matches; when no line does, kilobytes stays 0 and the result
        // is 0.
        if (std::sscanf(line, "MemAvailable: %llu kB", &kilobytes) == 1) {
            break;
        }
    }
    std::fclose(file);
    return kilobytes * 1024;
}

std::string Megabytes(uint64_t bytes) {
    // Rounds up to whole megabytes: 1 byte shows as 1 MB, 1048577 bytes as 2 MB.
    return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB";
}

}  // namespace

bool RoomForMaze(uint64_t cells, std::string& error) {
    uint64_t available = AvailableMemory();
    uint64_t needed = cells * SEARCH_BYTES_PER_CELL;
    // Memory that cannot be read is no reason to refuse; 1000000 cells need 16000000 bytes, shown
    // as 16 MB.
    if (available == 0 || needed <= available) {
        return true;
    }
    error = "a maze of " + std::to_string(cells) + " cells takes " + Megabytes(needed) +
            " to search; " + Megabytes(available) + " are free";
    return false;
}
