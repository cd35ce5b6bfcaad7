// The maze editor: one grid of cell codes, the file it belongs to, and the cursor.
#pragma once

#include <csignal>
#include <cstdint>
#include <string>
#include <string_view>

#include "maze/grid.h"

// A cell's code; its low byte is the byte the map file gets and the marker shows.
constexpr int32_t WALL_CODE = -80;
constexpr int32_t EMPTY_CODE = 32;
constexpr int32_t START_CODE = 77;
constexpr int32_t TARGET_CODE = 88;

constexpr char DEFAULT_FILE_NAME[] = "new.mzw";
constexpr size_t FILE_NAME_MAX = 255;
constexpr char RECOVERY_SUFFIX[] = ".save";
constexpr char EDITOR_TITLE[] = " Mazeworth Editor 1.0";

constexpr int KEY_ESC = 27;
// Where the prompts and the messages of row 25 begin.
constexpr int PROMPT_COLUMN = 5;

struct Editor {
    Grid<int32_t> grid;
    std::string fileName = DEFAULT_FILE_NAME;
    // fileName + RECOVERY_SUFFIX, kept ready for a signal handler that may not build it.
    char recoveryPath[FILE_NAME_MAX + sizeof RECOVERY_SUFFIX] = "new.mzw.save";
    int cursorColumn = 0;
    int cursorRow = 0;
    // Edits not yet in any file; read from the signal handler, hence the type.
    volatile std::sig_atomic_t dirty = 0;
    // Row 25 holds a message until the next key.
    bool messageShown = false;
    // The name the editor was started by (argv[0]), to find the solver beside it.
    std::string startedAs;
};

// The file name, and the recovery path beside it. A longer name than FILE_NAME_MAX is refused
// (false) rather than cut, since the shortened name could be another file.
bool SetFileName(Editor& editor, std::string_view name);

void FillWalls(Editor& editor);
// Reads fileName into the grid by the map reading rule; cells the file does not reach keep their
// codes. A file that cannot be read changes nothing. Returns what row 25 may say about it:
// nothing when the file was read, "new file" when there is none, else why it was not read.
std::string LoadMaze(Editor& editor);
// Writes the grid to fileName, the old file kept whole until the new one is; a save clears
// dirty. Returns why the save failed, or nothing.
std::string SaveMaze(Editor& editor);

void DrawCell(const Editor& editor, int column, int row);
void DrawMarker(const Editor& editor);
void RedrawEditor(const Editor& editor);
std::string TitleText(const Editor& editor);
// A line on row 25 that stays until the next key; and taking it away again.
void ShowMessage(Editor& editor, std::string_view text);
void ClearMessage(Editor& editor);

// The edits, all at the cursor; each draws the cells it assigns, none moves the cursor.
void ToggleWall(Editor& editor);
void PlaceStart(Editor& editor);
void PlaceTarget(Editor& editor);
void ClearMaze(Editor& editor);
void InsertCell(Editor& editor);
void DeleteCell(Editor& editor);
void InsertColumn(Editor& editor);
void DeleteColumn(Editor& editor);
void InsertRow(Editor& editor);
void DeleteRow(Editor& editor);

// The file commands: F2, F3, F4, F5 and F6. Each redraws the screen when it is done.
void SaveAndRedraw(Editor& editor);
void SaveMazeAs(Editor& editor);
void LoadMazeFrom(Editor& editor);
void RunSolver(Editor& editor);
// As RunSolver, but the solver pauses after each cell, so the flood can be watched.
void WatchSolver(Editor& editor);

// What the solver is looked for by: the editor's own file as the system tells it (empty where it
// does not), the name the editor was started by, and the directories of PATH.
struct SolverSources {
    std::string self;
    std::string startedAs;
    std::string path;
};
// The mazerun to start: the one beside the editor's own file, else the one beside the file the
// name it was started by leads to (when that name holds a "/"), else the first in the path's
// directories. Empty when none of these is an executable file.
std::string FindSolver(const SolverSources& sources);

// Acts on one key: code as a key event gives it and, when code is 0, the extended code in scan.
// Keys without an action do nothing. False for Esc, which ends the editor.
bool HandleKey(Editor& editor, int code, int scan);

enum class LoopEnd { ESCAPE, INPUT_FAILED };
// Draws the marker, reads a key and acts on it, until Esc or until input fails.
LoopEnd RunKeyLoop(Editor& editor);

// The recovery file: the grid as a map file at recoveryPath. Both use only async-signal-safe
// calls. WatchForSignals writes it, and says so, when a fatal signal ends the editor with edits
// unsaved.
bool WriteRecovery(const Editor& editor);
void WatchForSignals(const Editor& editor);
