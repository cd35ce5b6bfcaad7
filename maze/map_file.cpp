#include "maze/map_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <vector>

namespace {

constexpr char LINE_FEED = '\n';
constexpr char CARRIAGE_RETURN = '\r';
constexpr char END_OF_TEXT = 0x1A;
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr std::string_view TEXT_HEADER = "maze 2";

std::string_view WithoutByteOrderMark(std::string_view text) {
    if (text.starts_with(BYTE_ORDER_MARK)) {
        text.remove_prefix(BYTE_ORDER_MARK.size());
    }
    return text;
}

// Format 1's text as its reading rule sees it: up to a byte 0x1A, without carriage returns.
std::string PcData(std::string_view text) {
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

// The lines of format 2 and the benchmark's, each without its line end ("\n" or "\r\n"). A last
// line with no line end is a line; the empty rest after a last line end is none.
std::vector<std::string_view> LinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        size_t end = text.find(LINE_FEED);
        std::string_view line = text.substr(0, end);
        if (line.ends_with(CARRIAGE_RETURN)) {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

// The words of a header line, split at blanks.
std::vector<std::string_view> WordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) {
            break;
        }
        size_t end = line.find_first_of(" \t", start);
        words.push_back(line.substr(start, end - start));
        at = end == std::string_view::npos ? line.size() : end;
    }
    return words;
}

// The benchmark format's first line, "type octile", however it is spaced.
bool IsBenchmarkHeader(std::string_view line) {
    return WordsOf(line) == std::vector<std::string_view>{"type", "octile"};
}

// A side of a maze, 1 to MAX_MAP_SIDE, in decimal digits alone.
bool ReadSide(std::string_view word, int& side) {
    auto [end, problem] = std::from_chars(word.data(), word.data() + word.size(), side);
    return problem == std::errc() && end == word.data() + word.size() && side >= 1 &&
           side <= MAX_MAP_SIDE && word.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string LineNumber(size_t index) {
    return "line " + std::to_string(index + 1);
}

// A character as an error message shows it: itself when printable, else its code.
std::string Shown(char c) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
        return std::string("'") + c + "'";
    }
    char code[8];
    snprintf(code, sizeof code, "0x%02X", byte);
    return code;
}

// How a format reads its rows' characters: the cell each means, or false for none.
using CellReader = bool (*)(char c, Cell& cell);

bool TextCell(char c, Cell& cell) {
    switch (c) {
        case '#':
            cell = Cell::WALL;
            return true;
        case '.':
        case ' ':
            cell = Cell::FREE;
            return true;
        case 'M':
            cell = Cell::START;
            return true;
        case 'X':
            cell = Cell::TARGET;
            return true;
        default:
            return false;
    }
}

bool BenchmarkCell(char c, Cell& cell) {
    switch (c) {
        case '.':
        case 'G':
        case 'S':
            cell = Cell::FREE;
            return true;
        case '@':
        case 'O':
        case 'T':
        case 'W':
            cell = Cell::WALL;
            return true;
        default:
            return false;
    }
}

struct RowFormat {
    CellReader read;
    const char* cells;  // the characters it takes, as an error message lists them
};

constexpr RowFormat TEXT_ROWS = {TextCell, "# . space M X"};
constexpr RowFormat BENCHMARK_ROWS = {BenchmarkCell, ". G S @ O T W"};

// The rows from line first on, each exactly as wide as the maze, every line of them a row. The
// whole text is checked before the maze is made, so a map that breaks the rules takes no memory
// for its cells, and one this machine cannot hold is refused before it is made.
bool ReadRows(const std::vector<std::string_view>& lines, size_t first, int columns, int rows,
              const RowFormat& format, Maze& maze, std::string& error) {
    size_t given = lines.size() - first;
    if (given < static_cast<size_t>(rows)) {
        error = "the header says " + std::to_string(rows) + " rows, the file has " +
                std::to_string(given);
        return false;
    }
    if (given > static_cast<size_t>(rows)) {
        error = LineNumber(first + rows) + " is past the " + std::to_string(rows) +
                " rows the header says";
        return false;
    }
    for (size_t index = first; index < lines.size(); index++) {
        std::string_view line = lines[index];
        if (line.size() != static_cast<size_t>(columns)) {
            error = LineNumber(index) + " has " + std::to_string(line.size()) +
                    " cells, the header says " + std::to_string(columns);
            return false;
        }
        Cell cell;
        for (size_t column = 0; column < line.size(); column++) {
            if (!format.read(line[column], cell)) {
                error = LineNumber(index) + ", column " + std::to_string(column + 1) + ": " +
                        Shown(line[column]) + " is no cell (" + format.cells + ")";
                return false;
            }
        }
    }
    if (!RoomForMaze(static_cast<uint64_t>(columns) * static_cast<uint64_t>(rows), error)) {
        return false;
    }
    maze = MakeMaze(columns, rows, Cell::WALL);
    Cell* cell = maze.cells.data();
    for (size_t index = first; index < lines.size(); index++) {
        for (char c : lines[index]) {
            format.read(c, *cell++);
        }
    }
    FindMarkers(maze);
    return true;
}

bool ParseText(const std::vector<std::string_view>& lines, Maze& maze, std::string& error) {
    std::vector<std::string_view> words = WordsOf(lines[0]);
    int columns = 0;
    int rows = 0;
    if (words.size() != 4 || !ReadSide(words[2], columns) || !ReadSide(words[3], rows)) {
        error = "line 1 is no header \"maze 2 WIDTH HEIGHT\" with WIDTH and HEIGHT from 1 to " +
                std::to_string(MAX_MAP_SIDE);
        return false;
    }
    return ReadRows(lines, 1, columns, rows, TEXT_ROWS, maze, error);
}

// "height H", "width W", "map", each on a line of its own, as the benchmark's files have them.
bool ParseBenchmark(const std::vector<std::string_view>& lines, Maze& maze, std::string& error) {
    constexpr const char* KEYS[] = {"height", "width"};
    int sides[2] = {0, 0};
    for (size_t index = 1; index <= 2; index++) {
        std::vector<std::string_view> words =
            index < lines.size() ? WordsOf(lines[index]) : std::vector<std::string_view>();
        if (words.size() != 2 || words[0] != KEYS[index - 1] ||
            !ReadSide(words[1], sides[index - 1])) {
            error = LineNumber(index) + " is no \"" + KEYS[index - 1] + " N\" with N from 1 to " +
                    std::to_string(MAX_MAP_SIDE);
            return false;
        }
    }
    if (lines.size() < 4 || WordsOf(lines[3]) != std::vector<std::string_view>{"map"}) {
        error = "line 4 is no \"map\"";
        return false;
    }
    return ReadRows(lines, 4, sides[1], sides[0], BENCHMARK_ROWS, maze, error);
}

bool StartsWithWord(std::string_view line, std::string_view word) {
    return line.starts_with(word) &&
           (line.size() == word.size() || line[word.size()] == ' ' || line[word.size()] == '\t');
}

bool Fail(std::string& error, int number) {
    error = strerror(number);
    errno = number;
    return false;
}

// The whole of an open file, read to its end.
bool ReadAll(int fd, std::string& text, int& failure) {
    char buffer[1 << 16];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            failure = errno;
            return false;
        }
        if (got == 0) {
            return true;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
}

// A stream's first bytes: enough to hold any map's header, so what comes after it is bounded
// by the size the header gives. A format 1 map, which has none, takes no more than this either:
// 23 lines of 26 cells need far less.
constexpr size_t STREAM_HEAD = 1 << 16;
// What may follow a map's rows: line ends, blank lines.
constexpr size_t STREAM_SLACK = 1 << 12;

// The most bytes a map whose text begins with head may have, once head tells; 0 while it does
// not tell yet. A header that cannot be read bounds the text at head itself, and ParseMap then
// says what is wrong with it.
size_t LongestMapText(std::string_view head, bool ended) {
    std::vector<std::string_view> lines = LinesOf(WithoutByteOrderMark(head));
    size_t complete =
        head.ends_with(LINE_FEED) ? lines.size() : lines.size() - (lines.empty() ? 0 : 1);
    if (lines.empty() || (complete == 0 && !ended && head.size() < STREAM_HEAD)) {
        return 0;
    }
    bool text = StartsWithWord(lines[0], TEXT_HEADER);
    bool benchmark = IsBenchmarkHeader(lines[0]);
    if (!text && !benchmark) {
        return STREAM_HEAD;
    }
    size_t needed = text ? 1 : 3;
    if (complete < needed && !ended && head.size() < STREAM_HEAD) {
        return 0;
    }
    std::vector<std::string_view> words = WordsOf(lines[0]);
    int columns = 0;
    int rows = 0;
    bool sized = text ? words.size() == 4 && ReadSide(words[2], columns) && ReadSide(words[3], rows)
                      : complete >= needed && WordsOf(lines[1]).size() == 2 &&
                            WordsOf(lines[2]).size() == 2 && ReadSide(WordsOf(lines[1])[1], rows) &&
                            ReadSide(WordsOf(lines[2])[1], columns);
    if (!sized) {
        return head.size();
    }
    // Each row its cells, a carriage return and a line feed, after the header's lines.
    return STREAM_HEAD + STREAM_SLACK +
           static_cast<size_t>(rows) * (static_cast<size_t>(columns) + 2);
}

// A stream read to its end, or until it holds more than any map its header allows.
bool ReadStream(int fd, std::string& text, std::string& error) {
    char buffer[1 << 16];
    size_t longest = 0;
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return Fail(error, errno);
        }
        text.append(buffer, static_cast<size_t>(got));
        if (longest == 0) {
            longest = LongestMapText(text, got == 0);
        }
        if (longest != 0 && text.size() > longest) {
            error = "more than " + std::to_string(longest) +
                    " bytes, more than any map its first lines allow";
            errno = EFBIG;
            return false;
        }
        if (got == 0) {
            return true;
        }
    }
}

// What a file that is no plain file is, for a refusal.
std::string KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) {
        return "a pipe, not a plain file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device, not a plain file";
    }
    if (S_ISSOCK(mode)) {
        return "a socket, not a plain file";
    }
    return "not a plain file";
}

bool ParseRead(const std::string& text, Maze& maze, MapFormat& format, std::string& error) {
    if (!ParseMap(text, maze, format, error)) {
        errno = EINVAL;
        return false;
    }
    return true;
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

Maze ReadPcMap(std::string_view text) {
    Maze maze = MakeMaze(MAP_COLUMNS, MAP_ROWS, Cell::WALL);
    std::string data = PcData(WithoutByteOrderMark(text));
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

bool ParseMap(std::string_view text, Maze& maze, MapFormat& format, std::string& error) {
    text = WithoutByteOrderMark(text);
    std::string_view first = text.substr(0, text.find(LINE_FEED));
    if (first.ends_with(CARRIAGE_RETURN)) {
        first.remove_suffix(1);
    }
    if (StartsWithWord(first, TEXT_HEADER)) {
        format = MapFormat::TEXT;
        return ParseText(LinesOf(text), maze, error);
    }
    if (IsBenchmarkHeader(first)) {
        format = MapFormat::BENCHMARK;
        return ParseBenchmark(LinesOf(text), maze, error);
    }
    format = MapFormat::PC;
    maze = ReadPcMap(text);
    return true;
}

MapFormat FormatFor(const Maze& maze) {
    return maze.columns == MAP_COLUMNS && maze.rows == MAP_ROWS ? MapFormat::PC : MapFormat::TEXT;
}

const char* FormatName(MapFormat format) {
    constexpr const char* NAMES[] = {"format 1", "format 2", "the benchmark format"};
    return NAMES[static_cast<int>(format)];
}

bool IsMapFile(const char* path) {
    struct stat status;
    return stat(path, &status) == 0 && S_ISREG(status.st_mode);
}

// The file is looked at once it is open, so what is read is what was looked at.
bool LoadMapFile(const std::string& path, Maze& maze, std::string& error, MapFile* file) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return Fail(error, errno);
    }
    struct stat status;
    if (fstat(fd, &status) < 0) {
        int number = errno;
        close(fd);
        return Fail(error, number);
    }
    if (!S_ISREG(status.st_mode)) {
        close(fd);
        if (S_ISDIR(status.st_mode)) {
            return Fail(error, EISDIR);
        }
        error = KindOf(status.st_mode);
        errno = EINVAL;
        return false;
    }
    std::string text;
    int failure = 0;
    bool read = ReadAll(fd, text, failure);
    close(fd);
    if (!read) {
        return Fail(error, failure);
    }
    MapFormat format;
    if (!ParseRead(text, maze, format, error)) {
        return false;
    }
    if (file) {
        *file = {status, format};
    }
    return true;
}

bool ReadMapStream(int fd, Maze& maze, std::string& error) {
    std::string text;
    if (!ReadStream(fd, text, error)) {
        return false;
    }
    if (text.empty()) {
        error = "nothing was read, no map";
        errno = EINVAL;
        return false;
    }
    MapFormat format;
    return ParseRead(text, maze, format, error);
}

bool LoadMapSource(const std::string& path, Maze& maze, std::string& error) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return Fail(error, errno);
    }
    struct stat status;
    bool pipe = fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode);
    close(fd);
    if (!pipe) {
        return LoadMapFile(path, maze, error);
    }
    // Opened again to wait for a writer: one not there yet has not begun the map.
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return Fail(error, errno);
    }
    bool read = ReadMapStream(fd, maze, error);
    int number = errno;
    close(fd);
    errno = number;
    return read;
}

namespace {

// The number's decimal digits from at on; returns where they end.
size_t PutDecimal(char* at, unsigned number) {
    char digits[10];
    size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number > 0);
    for (size_t i = 0; i < count; i++) {
        at[i] = digits[count - 1 - i];
    }
    return count;
}

}  // namespace

size_t MapHeader(const Maze& maze, char (&header)[MAP_HEADER_MAX]) {
    if (FormatFor(maze) != MapFormat::TEXT) {
        return 0;
    }
    size_t length = TEXT_HEADER.size();
    memcpy(header, TEXT_HEADER.data(), length);
    header[length++] = ' ';
    length += PutDecimal(header + length, static_cast<unsigned>(maze.columns));
    header[length++] = ' ';
    length += PutDecimal(header + length, static_cast<unsigned>(maze.rows));
    header[length++] = LINE_FEED;
    return length;
}

std::string FormatMap(const Maze& maze, unsigned char wallByte) {
    char header[MAP_HEADER_MAX];
    std::string text(header, MapHeader(maze, header));
    size_t columns = static_cast<size_t>(maze.columns);
    bool textFormat = FormatFor(maze) == MapFormat::TEXT;
    text.reserve(text.size() + static_cast<size_t>(maze.rows) * (columns + 1));
    for (size_t start = 0; start < maze.cells.size(); start += columns) {
        for (size_t index = start; index < start + columns; index++) {
            Cell cell = maze.cells[index];
            text += textFormat           ? static_cast<char>(TextByteOfCell(cell))
                    : cell == Cell::WALL ? static_cast<char>(wallByte)
                                         : static_cast<char>(ByteOfCell(cell));
        }
        text += LINE_FEED;
    }
    return text;
}
