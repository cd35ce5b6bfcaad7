// The editor's file: its name, reading it into the grid, saving the grid to it, and the same text
// copied to the clipboard.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>

#include "console/console.h"
#include "editor/editor.h"
#include "maze/map_file.h"

namespace {

DiskStamp StampOf(const struct stat& status, MapFormat format = MapFormat::PC) {
    return {true, status.st_dev, status.st_ino, status.st_size, status.st_mtim, format};
}

DiskStamp StampOf(const std::string& path, MapFormat format) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? StampOf(status, format) : DiskStamp{};
}

bool SameFile(const DiskStamp& a, const DiskStamp& b) {
    return a.exists == b.exists && a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

}  // namespace

// The editor has read or written nothing under a new name yet, so a file there is not replaced
// unasked; the recovery file taken back belongs to the old name's map. The signal handler that
// writes the recovery file reads recoveryPlaces, so the signals that run it wait while the places
// are half rewritten.
bool SetFileName(Editor& editor, std::string_view name) {
    if (name.size() > FILE_NAME_MAX) {
        return false;
    }
    RecoveryPlace places[RECOVERY_PLACES];
    FindRecoveryPlaces(name, places);
    if (name != editor.fileName) {
        editor.fileName = name;
        editor.onDisk = {};
        editor.recoveryTaken.clear();
        editor.readOnlyAgreed = false;
    }
    sigset_t previous;
    HoldEndingSignals(previous);
    memcpy(editor.recoveryPlaces, places, sizeof places);
    ReleaseEndingSignals(previous);
    return true;
}

// A file that fails halfway leaves the maze as it was. Reading checks that the machine has room
// for the maze before it makes it; should memory still run out, the file is as unreadable as any.
// The signal handler that writes the recovery file reads the maze, so the signals that run it
// wait while it is replaced.
LoadOutcome ReadMaze(Editor& editor, const std::string& path, std::string& message,
                     DiskStamp& read) {
    Maze maze;
    std::string error;
    MapFile file;
    bool loaded = false;
    try {
        loaded = LoadMapFile(path, maze, error, &file);
    } catch (const std::bad_alloc&) {
        error = strerror(ENOMEM);
        errno = ENOMEM;
    }
    if (!loaded) {
        if (errno == ENOENT) {
            message = "new file: " + path;
            return LoadOutcome::NO_FILE;
        }
        message = "cannot read " + path + ": " + error;
        return LoadOutcome::FAILED;
    }
    sigset_t previous;
    HoldEndingSignals(previous);
    editor.maze = std::move(maze);
    // The cursor stays where it was, unless the maze read is too small to hold that cell.
    editor.cursorColumn = std::min(editor.cursorColumn, editor.maze.columns - 1);
    editor.cursorRow = std::min(editor.cursorRow, editor.maze.rows - 1);
    ReleaseEndingSignals(previous);
    StartHistory(editor);
    read = StampOf(file.status, file.format);
    message.clear();
    return LoadOutcome::READ;
}

LoadOutcome LoadMaze(Editor& editor, std::string& message) {
    DiskStamp read;
    LoadOutcome outcome = ReadMaze(editor, editor.fileName, message, read);
    editor.onDisk = read;
    if (outcome == LoadOutcome::READ) {
        editor.recoveryTaken.clear();
    }
    return outcome;
}

// Only a plain file can be replaced; a save to anything else fails and says why.
bool ReplacesAnotherFile(const Editor& editor, const std::string& name) {
    struct stat status;
    return stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           !SameFile(StampOf(status), editor.onDisk);
}

// Once the user has said y to a read-only file, saves to it under the same name ask no more.
bool ReplacesReadOnly(const Editor& editor, const std::string& name) {
    return IsReadOnlyFile(name) && !(name == editor.fileName && editor.readOnlyAgreed);
}

void AskOverwrite(Editor& editor, const std::string& name) {
    editor.overwriteName = name;
    editor.overwriteReadOnly = IsReadOnlyFile(name);
    editor.afterOverwrite = AfterSave::NOTHING;
    editor.asking = Question::OVERWRITE;
    editor.message = name + (editor.overwriteReadOnly ? " is read-only" : " exists") +
                     ": y to overwrite, any other key to cancel";
}

// A file that is gone since has nothing to lose, so only one there now is checked: one the
// editor never saw there is asked about, one it saw changed is warned of, and a read-only one
// is asked about.
std::string SaveMaze(Editor& editor) {
    if (ReplacesAnotherFile(editor, editor.fileName)) {
        if (!editor.onDisk.exists) {
            AskOverwrite(editor, editor.fileName);
            return editor.message;
        }
        editor.overwriteWarned = true;
        return editor.fileName + " changed on disk: F2 again to overwrite";
    }
    if (ReplacesReadOnly(editor, editor.fileName)) {
        AskOverwrite(editor, editor.fileName);
        return editor.message;
    }
    return SaveMazeTo(editor, editor.fileName, editor.readOnlyAgreed);
}

bool SwitchesFormat(const Editor& editor, const std::string& name) {
    return name == editor.fileName && editor.onDisk.exists &&
           editor.onDisk.format != FormatFor(editor.maze);
}

std::string SavedMessage(const Editor& editor, const std::string& name) {
    std::string message = "saved " + name;
    if (SwitchesFormat(editor, name)) {
        message += std::string(" in ") + FormatName(FormatFor(editor.maze)) + " (was " +
                   FormatName(editor.onDisk.format) + ")";
    }
    return message;
}

std::string SaveMazeTo(Editor& editor, const std::string& name, bool replaceReadOnly) {
    std::string error;
    if (!SaveMapFile(name, MapText(editor.maze), error, replaceReadOnly)) {
        return "cannot save " + name + ": " + error;
    }
    // The recovery file's edits are in its map now.
    if (name == editor.fileName && !editor.recoveryTaken.empty()) {
        unlink(editor.recoveryTaken.c_str());
        editor.recoveryTaken.clear();
    }
    SetFileName(editor, name);
    editor.readOnlyAgreed = editor.readOnlyAgreed || replaceReadOnly;
    NoteDiskState(editor);
    editor.onDisk.format = FormatFor(editor.maze);
    NoteSaved(editor);
    return "";
}

std::string MapText(const Maze& maze) {
    return FormatMap(maze);
}

// A clipboard takes text, and a lone byte 0xB0 is none in UTF-8: some terminals drop it. "#" reads
// as a wall all the same.
void CopyMaze(Editor& editor) {
    std::string text = FormatMap(editor.maze, CLIPBOARD_WALL_BYTE);
    if (text.size() > CLIPBOARD_MAX) {
        editor.message = "maze too large to copy: " + std::to_string((text.size() + 999) / 1000) +
                         " KB of text, at most " + std::to_string(CLIPBOARD_MAX / 1000) + " KB";
        return;
    }
    CopyToClipboard(text);
    editor.message = "copied, walls as #";
}

// Another program's change of the file may have changed its format too, but the editor has
// not read it: the format stays the one the editor knows.
void NoteDiskState(Editor& editor) {
    editor.onDisk = StampOf(editor.fileName, editor.onDisk.format);
}
