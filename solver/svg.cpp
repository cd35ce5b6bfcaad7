// The solved maze as a picture to print or put on a page: SVG 1.1, sized in millimetres to fit
// an A4 sheet inside a browser's print margins, a cell never thinner than a hair line: past that,
// the sheet grows instead. Walls are dark and free cells light; the start
// is a circle and every target a square, so that they stay apart in black and white too; the
// path is a line through the middle of its cells from the start to the target. A caption under
// the maze names the map and tells the result (but for the sheet without the path, which is to be
// solved in pencil), and a legend says which mark is which.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "maze/map_file.h"
#include "solver/solver.h"

namespace {

// Sizes around the grid, in the units of a sheet whose cells are 7 mm: the frame's room and
// line, and the caption and the legend below the grid. They keep their size in millimetres
// whatever the size of the cells.
constexpr double MARGIN = 2;
constexpr double FOOTER = 24;
constexpr double MM_PER_UNIT = 0.7;
// What a browser prints on A4 upright or across, inside its margins: a 26 by 23 maze is 184.8 by
// 179.2 mm, at the largest cells.
constexpr double PAGE_MM = 190;
// The thinnest a cell may be, as thin as a line a printer draws.
constexpr double HAIR_LINE_MM = 0.1;

constexpr char PAPER[] = "#ffffff";
constexpr char INK[] = "#202020";
constexpr char PATH_COLOUR[] = "#d62828";
constexpr char START_COLOUR[] = "#1b7f3b";
constexpr char TARGET_COLOUR[] = "#1f4fbf";
// The caption's characters at most, at its size: a longer map name is cut in its middle.
constexpr size_t CAPTION_CHARACTERS = 72;

// The map's name as the picture, which is UTF-8 whatever the user's locale, may show it:
// characters, control characters and bytes that begin no character each a "?", as the screen
// shows them.
std::vector<std::string> ShownCharacters(std::string_view name) {
    std::vector<std::string> shown;
    while (!name.empty()) {
        unsigned char lead = static_cast<unsigned char>(name[0]);
        size_t length = lead < 0x80 ? 1 : Utf8Length(name);
        std::string_view bytes = name.substr(0, length > 0 ? length : 1);
        long code = length > 0 ? static_cast<long>(CodePoint(bytes)) : -1;
        bool control = code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0) ||
                       code == 0xFFFE || code == 0xFFFF;
        shown.push_back(control ? "?" : std::string(bytes));
        name.remove_prefix(bytes.size());
    }
    return shown;
}

// The name in at most room characters, its start and its end kept around a "…".
std::string FitName(std::string_view name, size_t room) {
    std::vector<std::string> shown = ShownCharacters(name);
    std::string fitted;
    if (shown.size() <= room) {
        for (const std::string& c : shown) {
            fitted += c;
        }
        return fitted;
    }
    size_t tail = (room - 1) / 2;
    size_t head = room - 1 - tail;
    for (size_t i = 0; i < head; i++) {
        fitted += shown[i];
    }
    fitted += "\u2026";
    for (size_t i = shown.size() - tail; i < shown.size(); i++) {
        fitted += shown[i];
    }
    return fitted;
}

// Text as XML character data or an attribute value.
std::string Escaped(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string Number(double value) {
    char text[32];
    snprintf(text, sizeof text, "%g", value);
    return text;
}

int Centre(int index) {
    return index * SVG_CELL + SVG_CELL / 2;
}

// How big the sheet is: the grid SVG_CELL units a cell, and the millimetres a unit is.
struct Sheet {
    int gridWidth;
    int gridHeight;
    double mmPerUnit;
    double around;  // units of the grid for one of a 7 mm cell's sheet, for what is around it
    double margin;
    double viewWidth;
    double viewHeight;
};

// The cells as large as the page allows, up to 7 mm and down to a hair line.
Sheet SheetFor(const Maze& maze) {
    Sheet sheet;
    sheet.gridWidth = maze.columns * SVG_CELL;
    sheet.gridHeight = maze.rows * SVG_CELL;
    double across = (PAGE_MM - 2 * MARGIN * MM_PER_UNIT) / sheet.gridWidth;
    double down = (PAGE_MM - (MARGIN + FOOTER) * MM_PER_UNIT) / sheet.gridHeight;
    sheet.mmPerUnit = std::max(std::min({MM_PER_UNIT, across, down}), HAIR_LINE_MM / SVG_CELL);
    sheet.around = MM_PER_UNIT / sheet.mmPerUnit;
    sheet.margin = MARGIN * sheet.around;
    sheet.viewWidth = sheet.gridWidth + 2 * sheet.margin;
    sheet.viewHeight = sheet.gridHeight + (MARGIN + FOOTER) * sheet.around;
    return sheet;
}

// Every wall as one shape, a rectangle a run of walls along a row, so that no seam shows where
// two walls meet.
std::string Walls(const Maze& maze) {
    std::string shape;
    auto wall = [&maze](int column, int row) { return At(maze, {column, row}) == Cell::WALL; };
    for (int row = 0; row < maze.rows; row++) {
        for (int column = 0; column < maze.columns;) {
            if (!wall(column, row)) {
                column++;
                continue;
            }
            int first = column;
            while (column < maze.columns && wall(column, row)) {
                column++;
            }
            int width = (column - first) * SVG_CELL;
            shape += "M" + std::to_string(first * SVG_CELL) + " " + std::to_string(row * SVG_CELL) +
                     "h" + std::to_string(width) + "v" + std::to_string(SVG_CELL) + "h-" +
                     std::to_string(width) + "z";
        }
    }
    return shape.empty() ? "" : "<path d=\"" + shape + "\" fill=\"" + INK + "\"/>\n";
}

// From the start through the route to the target.
std::string PathLine(const Maze& maze, const std::vector<Place>& route) {
    std::vector<Place> walk = route;
    walk.push_back(maze.target);
    std::string points;
    for (const Place& place : walk) {
        points += (points.empty() ? "" : " ") + std::to_string(Centre(place.column)) + "," +
                  std::to_string(Centre(place.row));
    }
    return "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + PATH_COLOUR +
           "\" stroke-width=\"3.4\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
}

std::string StartMark(double x, double y, double radius) {
    return "<circle cx=\"" + Number(x) + "\" cy=\"" + Number(y) + "\" r=\"" + Number(radius) +
           "\" fill=\"" + START_COLOUR + "\"/>\n";
}

std::string TargetMark(double x, double y, double side) {
    return "<rect x=\"" + Number(x - side / 2) + "\" y=\"" + Number(y - side / 2) + "\" width=\"" +
           Number(side) + "\" height=\"" + Number(side) + "\" fill=\"" + TARGET_COLOUR + "\"/>\n";
}

std::string Text(const Sheet& sheet, double x, double y, std::string_view text) {
    return "<text x=\"" + Number(x) + "\" y=\"" + Number(y) +
           "\" font-family=\"sans-serif\" font-size=\"" + Number(6 * sheet.around) + "\" fill=\"" +
           INK + "\">" + Escaped(text) + "</text>\n";
}

// Which mark is which, on the line below the caption. Only the flood's path is sure to be a
// shortest one; any other is named by the search that found it.
std::string Legend(const Sheet& sheet, bool path, bool start, bool target, Search search) {
    double unit = sheet.around;
    double y = sheet.gridHeight + 19 * unit;
    std::string legend;
    double x = 0;
    if (start) {
        legend +=
            StartMark(x + 3 * unit, y - 2 * unit, 3 * unit) + Text(sheet, x + 8 * unit, y, "start");
        x += 30 * unit;
    }
    if (target) {
        legend += TargetMark(x + 3 * unit, y - 2 * unit, 5.4 * unit) +
                  Text(sheet, x + 8 * unit, y, "target");
        x += 32 * unit;
    }
    if (path) {
        legend += "<line x1=\"" + Number(x) + "\" y1=\"" + Number(y - 2 * unit) + "\" x2=\"" +
                  Number(x + 8 * unit) + "\" y2=\"" + Number(y - 2 * unit) + "\" stroke=\"" +
                  PATH_COLOUR + "\" stroke-width=\"" + Number(3.4 * unit) +
                  "\" stroke-linecap=\"round\"/>\n" +
                  Text(sheet, x + 12 * unit, y,
                       search == Search::BFS ? "shortest path"
                                             : "path found by " + std::string(NameOf(search)));
    }
    return legend;
}

// What the caption tells after the map's name. The sheet to solve in pencil gives no answer away,
// neither the way's length nor that there is none; it says only why a map has nothing to solve.
std::string Told(const Solver& solver) {
    Finding finding = solver.result.verdict.finding;
    bool answer = finding == Finding::PATH || finding == Finding::NO_PATH;
    return solver.noPath && answer ? "" : ResultText(solver, 0);
}

}  // namespace

// The start is marked only where the map has one, and the path only where it leads from the
// map's start to its target; a map without either is drawn without the path it means nothing
// for, and the caption says why.
std::string SvgPicture(const Solver& solver) {
    const Maze& maze = solver.maze;
    const Verdict& verdict = solver.result.verdict;
    bool path = !solver.noPath && verdict.finding == Finding::PATH;
    bool start = maze.starts > 0;
    std::string told = Told(solver);
    Sheet sheet = SheetFor(maze);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
           Number(sheet.viewWidth * sheet.mmPerUnit) + "mm\" height=\"" +
           Number(sheet.viewHeight * sheet.mmPerUnit) + "mm\" viewBox=\"" + Number(-sheet.margin) +
           " " + Number(-sheet.margin) + " " + Number(sheet.viewWidth) + " " +
           Number(sheet.viewHeight) + "\">\n";
    svg += "<title>" + Escaped(FitName(ShownMapName(solver.mapName), std::string::npos)) +
           "</title>\n";
    svg += "<desc>A maze of " + std::to_string(maze.columns) + " columns by " +
           std::to_string(maze.rows) + " rows" +
           (told.empty() ? "" : ": " + Escaped(ResultText(solver))) + "</desc>\n";
    svg += "<rect x=\"" + Number(-sheet.margin) + "\" y=\"" + Number(-sheet.margin) +
           "\" width=\"" + Number(sheet.viewWidth) + "\" height=\"" + Number(sheet.viewHeight) +
           "\" fill=\"" + PAPER + "\"/>\n";
    svg += Walls(maze);
    svg += "<rect x=\"0\" y=\"0\" width=\"" + std::to_string(sheet.gridWidth) + "\" height=\"" +
           std::to_string(sheet.gridHeight) + "\" fill=\"none\" stroke=\"" + INK +
           "\" stroke-width=\"" + Number(sheet.around) + "\"/>\n";
    if (path) {
        svg += PathLine(maze, solver.result.route);
    }
    if (start) {
        svg += StartMark(Centre(maze.start.column), Centre(maze.start.row), 3.6);
    }
    for (int column = 0; column < maze.columns; column++) {
        for (int row = 0; row < maze.rows; row++) {
            if (At(maze, {column, row}) == Cell::TARGET) {
                svg += TargetMark(Centre(column), Centre(row), 7);
            }
        }
    }
    double captionY = sheet.gridHeight + 10 * sheet.around;
    if (told.empty()) {
        svg += Text(sheet, 0, captionY, FitName(ShownMapName(solver.mapName), CAPTION_CHARACTERS));
    } else {
        size_t room = CAPTION_CHARACTERS - ShownCharacters(told).size() - 2;
        svg += Text(sheet, 0, captionY, FitName(ShownMapName(solver.mapName), room) + ": " + told);
    }
    svg += Legend(sheet, path, start, maze.targets > 0, solver.search);
    return svg + "</svg>\n";
}
