#include "maze/map_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr char LINE_FEED = '\n';
constexpr char CARRIAGE_RETURN = '\r';
constexpr char END_OF_TEXT = 0x1A;
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// The text as the reading rule sees it: up to a byte 0x1A, without carriage returns.
std::string DataOf(std::string_view text) {
    if (text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) {
        text.remove_prefix(BYTE_ORDER_MARK.size());
    }
    text = text.substr(0, text.find(END_OF_TEXT));
    std::string data;
    data.reserve(text.size());
    for (char byte : text) {
        if (byte != CARRIAGE_RETURN) {
            data += byte;
        }
    }
    return data;
}

bool Fail(std::string& error, int number) {
    error = strerror(number);
    errno = number;
    return false;
}

}  // namespace

Cell CellOfByte(unsigned char byte) {
    switch (byte) {
        case FREE_BYTE:
            return Cell::FREE;
        case START_BYTE:
            return Cell::START;
        case TARGET_BYTE:
            return Cell::TARGET;
        default:
            return Cell::WALL;
    }
}

Maze ReadMapText(std::string_view text) {
    Maze maze = MakeMaze(MAP_COLUMNS, MAP_ROWS, Cell::WALL);
    std::string data = DataOf(text);
    std::string_view rest = data;
    for (int row = 0; row < MAP_ROWS && !rest.empty(); row++) {
        size_t end = rest.find(LINE_FEED);
        std::string_view line = rest.substr(0, end);
        for (int column = 0; column < MAP_COLUMNS && column < static_cast<int>(line.size());
             column++) {
            At(maze, {column, row}) = CellOfByte(static_cast<unsigned char>(line[column]));
        }
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    FindMarkers(maze);
    return maze;
}

bool IsMapFile(const char* path) {
    struct stat status;
    return stat(path, &status) == 0 && S_ISREG(status.st_mode);
}

// The file is looked at once it is open, so what is read is what was looked at.
bool LoadMapFile(const std::string& path, Maze& maze, std::string& error, struct stat* status) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return Fail(error, errno);
    }
    struct stat file;
    if (fstat(fd, &file) < 0) {
        int number = errno;
        close(fd);
        return Fail(error, number);
    }
    if (!S_ISREG(file.st_mode)) {
        close(fd);
        if (S_ISDIR(file.st_mode)) {
            return Fail(error, EISDIR);
        }
        error = "not a plain file";
        errno = EINVAL;
        return false;
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            int number = got < 0 ? errno : 0;
            close(fd);
            if (number != 0) {
                return Fail(error, number);
            }
            break;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
    maze = ReadMapText(text);
    if (status) {
        *status = file;
    }
    return true;
}

std::string FormatMap(const Maze& maze, unsigned char wallByte) {
    std::string text;
    text.reserve(static_cast<size_t>(maze.rows) * static_cast<size_t>(maze.columns + 1));
    for (int row = 0; row < maze.rows; row++) {
        for (int column = 0; column < maze.columns; column++) {
            Cell cell = At(maze, {column, row});
            text += static_cast<char>(cell == Cell::WALL ? wallByte : ByteOfCell(cell));
        }
        text += LINE_FEED;
    }
    return text;
}
