// Reads a picture of a terminal window that xwd took and tells, cell by cell, the colour that
// covers most of each cell: its background, whatever the character drawn on it. A check of how a
// real terminal shows the programs' screens, e.g. that no cell of the window is left in the
// colours of the terminal's own theme.
//
//   cell_colours [--png OUT.png] [--expect COLUMN,ROW,RRGGBB]... [--not RRGGBB] FILE.xwd
//
// The window is taken to be 80x25 cells with no border, each cell width/80 by height/25 pixels.
// --expect: that cell's colour must be RRGGBB; --not: no cell's colour may be RRGGBB. Exit status
// 0 when every condition holds, 1 naming the first that does not, 2 for a picture it cannot
// read. --png also writes the picture as a PNG file, for a person to look at.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int COLUMNS = 80;
constexpr int ROWS = 25;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, row by row
};

uint32_t BigEndian(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; i++) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// Bits of value under mask, scaled to 0-255.
uint32_t Channel(uint32_t value, uint32_t mask) {
    if (mask == 0) {
        return 0;
    }
    int shift = __builtin_ctz(mask);
    uint32_t maximum = mask >> shift;
    return ((value & mask) >> shift) * 255 / maximum;
}

// A true-colour picture in ZPixmap form, as xwd takes one of a 24- or 32-bit screen.
bool ReadXwd(const char* path, Picture& picture, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 100) {
        error = "not an xwd picture";
        return false;
    }
    auto field = [&](int index) { return BigEndian(bytes, 4 * static_cast<size_t>(index)); };
    uint32_t headerSize = field(0);
    uint32_t format = field(2);
    uint32_t bitsPerPixel = field(11);
    uint32_t bytesPerLine = field(12);
    uint32_t masks[3] = {field(14), field(15), field(16)};
    bool mostFirst = field(7) == 1;
    picture.width = static_cast<int>(field(4));
    picture.height = static_cast<int>(field(5));
    size_t data = headerSize + 12 * static_cast<size_t>(field(19));
    if (field(1) != 7 || format != 2 || bitsPerPixel != 32 ||
        data + static_cast<size_t>(bytesPerLine) * picture.height > bytes.size()) {
        error = "not a 32-bit true-colour xwd picture";
        return false;
    }
    for (int y = 0; y < picture.height; y++) {
        for (int x = 0; x < picture.width; x++) {
            size_t at = data + static_cast<size_t>(y) * bytesPerLine + 4 * static_cast<size_t>(x);
            uint32_t value = 0;
            for (int i = 0; i < 4; i++) {
                uint32_t byte = static_cast<unsigned char>(bytes[at + i]);
                value |= byte << (mostFirst ? 8 * (3 - i) : 8 * i);
            }
            picture.pixels.push_back(Channel(value, masks[0]) << 16 |
                                     Channel(value, masks[1]) << 8 | Channel(value, masks[2]));
        }
    }
    return true;
}

uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFF;
    for (char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; bit++) {
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
        }
    }
    return ~crc;
}

void AppendBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>(value >> shift & 0xFF);
    }
}

void AppendChunk(std::string& png, const char* type, const std::string& data) {
    AppendBigEndian(png, static_cast<uint32_t>(data.size()));
    std::string typed = type + data;
    png += typed;
    AppendBigEndian(png, Crc32(typed));
}

// The picture as an RGB PNG, its image data in stored (uncompressed) deflate blocks: larger than
// need be, but readable by every viewer without a compression library.
void WritePng(const char* path, const Picture& picture) {
    std::string raw;
    for (int y = 0; y < picture.height; y++) {
        raw += '\0';  // no filter
        for (int x = 0; x < picture.width; x++) {
            uint32_t pixel = picture.pixels[static_cast<size_t>(y) * picture.width + x];
            raw += static_cast<char>(pixel >> 16);
            raw += static_cast<char>(pixel >> 8 & 0xFF);
            raw += static_cast<char>(pixel & 0xFF);
        }
    }
    std::string zlib = "\x78\x01";
    uint32_t a = 1;
    uint32_t b = 0;
    for (char c : raw) {
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
    }
    constexpr size_t BLOCK = 65535;
    for (size_t at = 0; at < raw.size() || at == 0; at += BLOCK) {
        size_t length = std::min(BLOCK, raw.size() - at);
        zlib += static_cast<char>(at + length >= raw.size() ? 1 : 0);
        zlib += static_cast<char>(length & 0xFF);
        zlib += static_cast<char>(length >> 8);
        zlib += static_cast<char>(~length & 0xFF);
        zlib += static_cast<char>(~length >> 8 & 0xFF);
        zlib += raw.substr(at, length);
    }
    AppendBigEndian(zlib, b << 16 | a);
    std::string header;
    AppendBigEndian(header, static_cast<uint32_t>(picture.width));
    AppendBigEndian(header, static_cast<uint32_t>(picture.height));
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", zlib);
    AppendChunk(png, "IEND", "");
    std::ofstream(path, std::ios::binary) << png;
}

// The colour that covers most of the cell's pixels.
uint32_t CellColour(const Picture& picture, int column, int row) {
    int cellWidth = picture.width / COLUMNS;
    int cellHeight = picture.height / ROWS;
    std::map<uint32_t, int> counts;
    for (int y = (row - 1) * cellHeight; y < row * cellHeight; y++) {
        for (int x = (column - 1) * cellWidth; x < column * cellWidth; x++) {
            counts[picture.pixels[static_cast<size_t>(y) * picture.width + x]]++;
        }
    }
    uint32_t most = 0;
    int mostCount = -1;
    for (auto [colour, count] : counts) {
        if (count > mostCount) {
            most = colour;
            mostCount = count;
        }
    }
    return most;
}

uint32_t ParseColour(const char* text) {
    return static_cast<uint32_t>(strtoul(text, nullptr, 16));
}

int Usage() {
    fprintf(stderr,
            "usage: cell_colours [--png OUT.png] [--expect COLUMN,ROW,RRGGBB]... [--not RRGGBB] "
            "FILE.xwd\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const char* png = nullptr;
    const char* input = nullptr;
    std::vector<std::string> expected;
    std::vector<uint32_t> forbidden;
    for (int i = 1; i < argc; i++) {
        bool hasValue = i + 1 < argc;
        if (strcmp(argv[i], "--png") == 0 && hasValue) {
            png = argv[++i];
        } else if (strcmp(argv[i], "--expect") == 0 && hasValue) {
            expected.push_back(argv[++i]);
        } else if (strcmp(argv[i], "--not") == 0 && hasValue) {
            forbidden.push_back(ParseColour(argv[++i]));
        } else if (input == nullptr && argv[i][0] != '-') {
            input = argv[i];
        } else {
            return Usage();
        }
    }
    if (input == nullptr) {
        return Usage();
    }
    Picture picture;
    std::string error;
    if (!ReadXwd(input, picture, error)) {
        fprintf(stderr, "cell_colours: %s: %s\n", input, error.c_str());
        return 2;
    }
    if (png) {
        WritePng(png, picture);
    }
    if (picture.width < COLUMNS || picture.height < ROWS) {
        fprintf(stderr, "cell_colours: %s: %dx%d pixels is too small for the cells\n", input,
                picture.width, picture.height);
        return 2;
    }
    for (const std::string& expectation : expected) {
        int column = 0;
        int row = 0;
        unsigned colour = 0;
        if (sscanf(expectation.c_str(), "%d,%d,%x", &column, &row, &colour) != 3 || column < 1 ||
            column > COLUMNS || row < 1 || row > ROWS) {
            return Usage();
        }
        uint32_t seen = CellColour(picture, column, row);
        if (seen != colour) {
            printf("column %d of row %d is %06x, not %06x\n", column, row, seen, colour);
            return 1;
        }
    }
    for (int row = 1; row <= ROWS; row++) {
        for (int column = 1; column <= COLUMNS; column++) {
            uint32_t seen = CellColour(picture, column, row);
            for (uint32_t colour : forbidden) {
                if (seen == colour) {
                    printf("column %d of row %d is %06x\n", column, row, seen);
                    return 1;
                }
            }
        }
    }
    return 0;
}
