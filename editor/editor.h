// The maze editor: one maze, the file it belongs to, and the cursor.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "maze/map_file.h"
#include "maze/maze.h"
#include "view/view.h"

constexpr char DEFAULT_FILE_NAME[] = "new.mzw";
// The longest path the system takes; one component of it may be 255 bytes at most, which the
// system itself refuses.
constexpr size_t FILE_NAME_MAX = PATH_MAX - 1;
constexpr char RECOVERY_SUFFIX[] = ".save";
constexpr char EDITOR_TITLE[] = " Mazeworth Editor 1.0";

// A folder of the program's own in the user's state directory, and in the temporary directory,
// followed there by "-" and the user id.
constexpr char RECOVERY_FOLDER[] = "mazeworth";

// Where the prompts and the messages of row 25 begin.
constexpr int PROMPT_COLUMN = 5;

// The cells the window shows at once, between the title bar and row 25 and inside the blank
// first and last columns: a 26x23 maze exactly. A larger maze is seen through this view.
constexpr int VIEW_COLUMNS = (SCREEN_COLUMNS - 2) / CELL_WIDTH;
constexpr int VIEW_ROWS = SCREEN_ROWS - 2;

// A place the recovery file may go, built ahead for a signal handler that may not build it.
struct RecoveryPlace {
    char path[PATH_MAX];  // empty when the place cannot be used
    size_t nameAt;        // where the file's own name begins in path
    // A folder of the program's own in a place others may share: made with mode 0700 when
    // missing, and used only while it is a directory of the user's that no one else can write.
    bool ownFolder;
    // path as standard error shows it, every byte that could act on the terminal as "?"
    char shown[PATH_MAX];
};

// Beside the map, then in the user's state directory, then in the temporary directory.
constexpr int RECOVERY_PLACES = 3;

// What the file was on disk when the editor last read or wrote it, to notice another program's
// change before a save replaces it.
struct DiskStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified = {};
    // The format the file was in: as read, or as the editor wrote it.
    MapFormat format = MapFormat::PC;
};

// How many changes of the maze undo can take back, and the most memory they may hold; older ones
// are forgotten, though the last change is always kept.
constexpr size_t UNDO_STEPS = 1000;
constexpr size_t UNDO_BYTES = size_t{256} << 20;

// A whole maze, four cells a byte.
struct PackedMaze {
    int columns = 0;
    int rows = 0;
    std::vector<uint8_t> cells;
};

// One change of the maze, as undo takes it back and redo makes it again, and where the cursor was
// when it was made. A change of a few cells keeps each, packed as its index in the maze's cells
// << 4 | what it held before << 2 | what it holds after; a change of many, or of the maze's size,
// keeps the whole maze before and after it.
struct Step {
    std::vector<uint32_t> cells;
    PackedMaze before;
    PackedMaze after;
    int column = 0;
    int row = 0;
};

constexpr size_t NOT_SAVED = SIZE_MAX;

struct History {
    std::deque<Step> steps;  // oldest first
    size_t bytes = 0;        // what the steps hold
    size_t done = 0;         // steps[0, done) are in the grid; the rest were undone
    // The value of done when the grid was as its file holds it, or NOT_SAVED when no undo or
    // redo leads back to such a grid.
    size_t saved = 0;
    // A change begun: the maze and the cursor as they were before it.
    bool open = false;
    Maze before;
    int column = 0;
    int row = 0;
};

// The thread that finds the title's status of a big maze, ended and waited for with the editor.
struct StatusWorker;
struct StopStatusWorker {
    void operator()(StatusWorker* worker) const;
};

// The title's path status, and the maze it is for: found again only when the cells differ. A big
// maze's is found by a thread of its own, so that no key waits on it; job numbers the mazes asked
// of it, and the answer taken is the one for the latest.
struct StatusCache {
    Maze maze;
    std::string text;
    bool known = false;
    bool searching = false;
    uint64_t job = 0;
    std::unique_ptr<StatusWorker, StopStatusWorker> worker;
};

// Esc and F4 would lose unsaved edits, so with some they ask first, and a save over a file the
// editor never read or wrote, or over a read-only one, asks before it replaces it; the next key
// answers.
enum class Question { NONE, QUIT, LOAD, OVERWRITE };

// What a save that stopped at the OVERWRITE question was for, done once y has saved: the quit of
// "F2 to save and quit", the load of "F2 to save first", the solver of F5 or F6.
enum class AfterSave { NOTHING, QUIT, LOAD, SOLVE, WATCH };

// A stroke of the mouse on the grid, from a press to its release.
struct Stroke {
    bool drawing = false;
    MouseButton button = MouseButton::NONE;
    bool paints = false;      // one begun on a start or a target paints nothing
    Cell paint = Cell::FREE;  // what the cells it enters become
    bool onGrid = false;      // the pointer was last on the grid, at (column, row)
    int column = 0;
    int row = 0;
};

// Everything the screen shows is drawn from here, once a key, by DrawEditor.
struct Editor {
    Maze maze = MakeMaze(MAP_COLUMNS, MAP_ROWS, Cell::WALL);
    History history;
    StatusCache status;
    std::string fileName = DEFAULT_FILE_NAME;
    // Where the grid goes when the editor is ended with edits unsaved; set with fileName.
    RecoveryPlace recoveryPlaces[RECOVERY_PLACES] = {{"new.mzw.save", 0, false, "new.mzw.save"}};
    int cursorColumn = 0;
    int cursorRow = 0;
    // The maze's cell at the view's top left, as the window last showed it: a mouse report
    // points at a cell of that window.
    int viewColumn = 0;
    int viewRow = 0;
    // Edits not yet in any file: the history away from its saved point. Read from the signal
    // handler, hence the type.
    volatile std::sig_atomic_t dirty = 0;
    // What row 25 says until the next key: a message, or the question asked; empty for nothing.
    std::string message;
    // The help screen covers the grid until the next key.
    bool helpShown = false;
    // Row 25 asks this, and the next key answers.
    Question asking = Question::NONE;
    // The file under fileName as the editor last read or wrote it; none when it has done neither.
    DiskStamp onDisk;
    // The name a save waits to write to until the OVERWRITE question is answered, whether the
    // question was for a read-only file, and what the save was for.
    std::string overwriteName;
    bool overwriteReadOnly = false;
    AfterSave afterOverwrite = AfterSave::NOTHING;
    // The user said y to overwriting the read-only file under fileName: its next saves ask no more.
    bool readOnlyAgreed = false;
    // The recovery file the start-up notice names, while the notice stands: F4 offers it.
    std::string recoveryOffered;
    // The recovery file taken back into the grid, removed once the grid is saved to its map.
    std::string recoveryTaken;
    // The last key was a save that found the file changed on disk; F2 now overwrites it.
    bool overwriteWarned = false;
    // The name the editor was started by (argv[0]), to find the solver beside it.
    std::string startedAs;
    Stroke stroke;
    // What Ctrl+G and Alt+G generate with, an index in GENERATOR_NAMES (F7 goes round them),
    // and what F5 and F6 solve with, an index in SEARCH_NAMES (F8); each first the default.
    int generator = 0;
    int search = 0;
};

// The file name and the recovery places for it; a new name has nothing read or written under it
// yet. A longer name than FILE_NAME_MAX, which no call of the system takes, is refused (false)
// rather than cut, since the shortened name could be another file.
bool SetFileName(Editor& editor, std::string_view name);

enum class LoadOutcome { READ, NO_FILE, FAILED };
// Reads the file at path into the grid as the solver reads it: cells the file does not reach
// are walls. The undo history starts afresh. A file that cannot be read changes nothing. Sets
// message to what row 25 may say about it: nothing when the file was read, "new file" when there
// is none, else why it was not read ("cannot read NAME: why"); read gets the file as it was on disk
// when it was read. The cursor moves in when the maze read no longer holds its cell.
LoadOutcome ReadMaze(Editor& editor, const std::string& path, std::string& message,
                     DiskStamp& read);
// ReadMaze of fileName, which is then what the editor last read there; after a failure, the
// editor has read nothing there.
LoadOutcome LoadMaze(Editor& editor, std::string& message);
// Writes the grid to fileName, the old file kept whole until the new one is; a save clears
// dirty. A file there that the editor never read or wrote, or a read-only one, is not replaced:
// the save asks the OVERWRITE question instead. One that changed on disk since the editor last
// read or wrote it is not replaced either: the save warns, and F2 as the next key overwrites it.
// Returns what row 25 then says when the save failed or was not done, or nothing.
std::string SaveMaze(Editor& editor);
// The grid as its map file holds it: exactly the bytes SaveMaze writes.
std::string MapText(const Maze& maze);
// The most map text Alt+C sends. Terminals and multiplexers cut or drop a clipboard request much
// longer (some take far less), and one of megabytes would hold the terminal up for its length.
constexpr size_t CLIPBOARD_MAX = 100000;
// Puts the map file's text on the terminal's clipboard (Alt+C); row 25 says "copied". A map of
// more than CLIPBOARD_MAX bytes is not sent: row 25 says "maze too large to copy: 263 KB of text,
// at most 100 KB".
void CopyMaze(Editor& editor);
// Writes the grid to name, which becomes the file's name only when the save worked; a save that
// fails changes nothing. Asks nothing: the caller has made sure. A read-only file is replaced,
// its mode, owner and group kept, only with replaceReadOnly, which the user's y gives. Returns
// why the save failed, or nothing. A recovery file taken back is removed once its map is saved.
std::string SaveMazeTo(Editor& editor, const std::string& name, bool replaceReadOnly = false);
// A 26x23 maze is saved in format 1, any other in format 2 (FormatFor): a map read in the
// benchmark's format, which holds no markers, is saved in format 2 too. Whether a save of the
// grid to name would write the file in another format than the one the editor last read or wrote
// there.
bool SwitchesFormat(const Editor& editor, const std::string& name);
// What row 25 says once that save has worked: "saved NAME", and when it switches the format,
// which it wrote and which the file was in: "saved NAME in format 2 (was the benchmark format)".
std::string SavedMessage(const Editor& editor, const std::string& name);
// Whether a save to name would replace a file the editor did not last read or write there, or
// one changed on disk since.
bool ReplacesAnotherFile(const Editor& editor, const std::string& name);
// Whether a save to name would replace a read-only file that the user has not yet said y to.
bool ReplacesReadOnly(const Editor& editor, const std::string& name);
// Asks before a save to name: row 25 says "NAME is read-only: y to overwrite, any other key to
// cancel" for a read-only file, else "NAME exists: y to overwrite, any other key to cancel".
void AskOverwrite(Editor& editor, const std::string& name);
// Takes what is on disk now under fileName as what the editor last saw there.
void NoteDiskState(Editor& editor);

// The whole window as the editor's state says: the title bar, the grid with the marker on the
// cursor cell and row 25's message, or the help screen over them. The console sends the terminal
// only what differs from what it shows.
void DrawEditor(Editor& editor);
// " Mazeworth Editor 1.0", then as room allows: the file name (cut in the middle when the rest
// would not fit), "*" when there are unsaved edits, the path status, and "F1 help" at the right.
std::string TitleText(Editor& editor);
// The help of F1 and "?" over rows 2 to 25: every key and what the title says.
void DrawHelp();
// What the solver would say of the maze, searched with its own search: "path 82" (steps), "no
// path", "no start", "no target" or both, and then, since the solver uses the last of each, how
// many when there are several ("2 starts", "3 targets").
std::string PathStatus(const Maze& maze);
// The most cells of a maze whose status is found at once: a 26x23 maze's title is as it always
// was. The thread that searches a bigger one looks after each slice of as many cells whether the
// maze has changed meanwhile.
constexpr size_t STATUS_SLICE = size_t{1} << 16;
// The title's path status as far as it is known: what PathStatus says, or nothing while a big
// maze is searched. A change of the cells starts the search again.
std::string StatusText(Editor& editor);
// Whether a big maze's status is still being found; AwaitStatus waits at most so long for it and
// is true when it came, StatusText then giving it.
bool StatusPending(const Editor& editor);
bool AwaitStatus(Editor& editor, std::chrono::milliseconds most);
// The figures mazerun --stats gives of the maze, short enough for row 25: "free 312, dead ends 40
// (13%), junctions 21, loops 0, parts 1, path 94 (30%)", the path's steps and its cells' share of
// the free cells, or "no path" at the end.
std::string FiguresText(const Maze& maze);

// The edits, all at the cursor; none moves the cursor.
void ToggleWall(Editor& editor);
void PlaceStart(Editor& editor);
void PlaceTarget(Editor& editor);
// Every cell a wall, as the editor starts too.
void ClearMaze(Editor& editor);
void InsertCell(Editor& editor);
void DeleteCell(Editor& editor);
void InsertColumn(Editor& editor);
void DeleteColumn(Editor& editor);
void InsertRow(Editor& editor);
void DeleteRow(Editor& editor);
// A new random maze in place of the grid, of the grid's size, by the chosen generator from a fresh
// seed: a perfect one (Ctrl+G), or one with loops (Alt+G). The cursor stays. Row 25 then says
// "NAME, seed N", and mazegen -a NAME -s N (-l 10 for Alt+G, -W and -H for any size but 26x23)
// writes the same maze. A maze narrower or lower than the generators make stays as it is, and
// row 25 says why.
void NewMaze(Editor& editor);
void NewMazeWithLoops(Editor& editor);
// The maze made columns by rows (each from 1 to MAX_MAP_SIDE), keeping what fits, new cells
// walls; the cursor moves in when its cell is gone. One undo step.
void ResizeMaze(Editor& editor, int columns, int rows);
// A side of a maze as typed: decimal digits alone, from 1 to MAX_MAP_SIDE. False for anything
// else, side then unchanged.
bool ReadSide(std::string_view text, int& side);
// A size as typed: "COLUMNSxROWS" ("40x30"; X too), each side as ReadSide takes it.
bool ReadSize(std::string_view text, int& columns, int& rows);
// Whether the machine has room for a maze of the size; when not, row 25 says so.
bool RoomForSize(Editor& editor, int columns, int rows);

// The view follows the cursor: it scrolls by the least that shows the cursor's cell, and never
// past the maze's right or bottom edge, so a maze that fits the window is shown whole from its
// top left.
void FollowCursor(Editor& editor);
// PgUp and PgDn: the cursor and the view go up or down by a view's rows, as far as the maze goes;
// on a maze no taller than the view, the cursor goes to the first or last row.
void PageUp(Editor& editor);
void PageDown(Editor& editor);

// Each says on row 25 what it chose. The generator after the chosen one, round GENERATOR_NAMES:
// "generator NAME" (F7). The search after the chosen one, round SEARCH_NAMES: "search NAME" (F8).
void ChooseGenerator(Editor& editor);
void ChooseSearch(Editor& editor);
// The grid's figures on row 25 until the next key, as FiguresText gives them (i).
void ShowFigures(Editor& editor);

// A stroke of the mouse on the grid, from a press to its release. A left press on a grid cell
// moves the cursor there and toggles the cell as Space does; dragging on, every cell the pointer
// crosses becomes what that first cell became, wall or free. The right button frees the cells
// it presses and crosses. Start and target cells are never painted over: a left press on one
// only moves the cursor, and its drag paints nothing. The cursor follows the stroke, and a
// stroke from press to release is one undo step. StartStroke is false, and does nothing, for a
// press off the grid or of another button.
bool StartStroke(Editor& editor, const MouseReport& press);
// A drag of the stroke's own button; other reports and a drag with no stroke do nothing.
void DragStroke(Editor& editor, const MouseReport& drag);
// Ends a stroke still going: a release, a key or another press ends it.
void EndStroke(Editor& editor);

// Every change of the grid is made between BeginStep and EndStep, which make it one step of the
// undo history: an edit of a key, a stroke of the mouse from press to release, a generated maze.
// EndStep keeps the cells that differ from what BeginStep saw, with the cursor where BeginStep
// found it, which is where undo puts it back; a new step drops the steps undone before it. A
// change that leaves every cell as it was is no step. Both keep the modified mark up to date.
void BeginStep(Editor& editor);
void EndStep(Editor& editor);
// Takes back the last step, or makes the last undone one again, the cursor moved to where it
// was made. Row 25 says so when there is none.
void Undo(Editor& editor);
void Redo(Editor& editor);
// The grid is now as its file holds it: after a load that read the file, no steps at all; after
// a save, the steps stay and undo or redo back to this point clears the modified mark again.
void StartHistory(Editor& editor);
void NoteSaved(Editor& editor);
// No step leads back to a grid its file holds, as when the file name changes to a file not yet
// written: the grid counts as modified until it is saved.
void NoteUnsaved(Editor& editor);

// The file commands: F2, F3, F4, F5 and F6. Row 25 then says how each went: "saved NAME",
// "loaded NAME", "new file: NAME", or why it did not. The prompts of F3 and F4 are drawn on row
// 25 as they are typed; the answer is the whole line typed, blanks around it trimmed. While the
// start-up notice of a recovery file stands, F4's prompt holds that file's path already, and
// loading it keeps the map's name, the grid unsaved.
void SaveMazeAndSay(Editor& editor);
void SaveMazeAs(Editor& editor);
void LoadMazeFrom(Editor& editor, const std::string& offered = "");
// Alt+S: the prompt "Size > " takes COLUMNSxROWS and resizes the maze as ResizeMaze does.
// Anything else typed is said on row 25, and changes nothing.
void AskSize(Editor& editor);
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

// Acts on one key or mouse report as ReadEvent gives it. A key acts by the key table; keys
// without an action do nothing. A key or a press over the help screen only takes it away, and
// one after a question answers it; one typed ahead of the question (typedAhead) is not taken as
// an answer, nor used at all. False when the editor is to end: Esc with no unsaved edits; with
// some, Esc at the question Esc asks, or F2 there once the save has worked.
bool HandleEvent(Editor& editor, const InputEvent& event);

enum class LoopEnd { ESCAPE, INPUT_FAILED };
// Draws the editor, reads a key or a mouse report and acts on it, until Esc or until input
// fails. A character U+00E0 to U+00FF (a byte 0xE0 to 0xFF where the terminal takes no UTF-8)
// is read as Alt and the letter 0x80 below it, as xterm sends Alt and a letter by default.
LoopEnd RunKeyLoop(Editor& editor);

// The recovery file: the grid as a map file, beside the map as fileName + RECOVERY_SUFFIX or,
// when that cannot be written, under a name unique to the map in the user's state directory
// ($XDG_STATE_HOME, else ~/.local/state) or the temporary directory ($TMPDIR, else /tmp), each in
// a folder of the program's own. FindRecoveryPlaces builds the paths for a file name.
void FindRecoveryPlaces(std::string_view fileName, RecoveryPlace (&places)[RECOVERY_PLACES]);
// Writes the recovery file to the first place that takes it, and says on standard error where it
// went and each place that failed; false when none did. WatchForSignals has it run when a fatal
// signal ends the editor with edits unsaved. Both use only async-signal-safe calls.
bool WriteRecovery(const Editor& editor);
// Holds back the signals that end the editor (hang-up, termination, interrupt, quit) until
// ReleaseEndingSignals; both are async-signal-safe.
void HoldEndingSignals(sigset_t& previous);
void ReleaseEndingSignals(const sigset_t& previous);
void WatchForSignals(const Editor& editor);
// At start-up: when a recovery file for fileName is newer than the map (or there is no map),
// what row 25 says about it and how to take it back, its path in path; else nothing.
std::string RecoveryNotice(const Editor& editor, std::string& path);
