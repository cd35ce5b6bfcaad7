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

#include "console/console.h"
#include "editor/editor.h"
#include "maze/map_file.h"

namespace {

DiskStamp StampOf(const struct stat& status) {
    return {true, status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

DiskStamp StampOf(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? StampOf(status) : DiskStamp{};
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

// Only a plain file is read: a pipe or a device could keep the editor waiting for ever. The file
// is read into a grid of walls first, so that one failing halfway leaves the grid as it was.
LoadOutcome ReadMaze(Editor& editor, const std::string& path, std::string& message,
                     DiskStamp& read) {
    auto fail = [&](const char* why) {
        message = "cannot read " + path + ": " + why;
        return LoadOutcome::FAILED;
    };
    struct stat status;
    if (stat(path.c_str(), &status) < 0) {
        if (errno == ENOENT) {
            message = "new file: " + path;
            return LoadOutcome::NO_FILE;
        }
        return fail(strerror(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        return fail(S_ISDIR(status.st_mode) ? strerror(EISDIR) : "not a plain file");
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return fail(strerror(errno));
    }
    Grid<CellKind> grid;
    for (auto& column : grid) {
        std::fill(std::begin(column), std::end(column), CellKind::WALL);
    }
    ReadMapFile(file, [&grid](int column, int row, unsigned char byte) {
        grid[column][row] = KindOfByte(byte);
    });
    int failure = std::ferror(file) ? errno : 0;
    std::fclose(file);
    if (failure) {
        return fail(strerror(failure));
    }
    memcpy(editor.grid, grid, sizeof grid);
    StartHistory(editor);
    read = StampOf(status);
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

std::string SaveMazeTo(Editor& editor, const std::string& name, bool replaceReadOnly) {
    std::string error;
    if (!SaveMapFile(name, MapText(editor.grid), error, replaceReadOnly)) {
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
    NoteSaved(editor);
    return "";
}

std::string MapText(const Grid<CellKind>& grid) {
    return FormatMap([&grid](int column, int row) { return ByteOfKind(grid[column][row]); });
}

void CopyMaze(Editor& editor) {
    CopyToClipboard(MapText(editor.grid));
    editor.message = "copied";
}

void NoteDiskState(Editor& editor) {
    editor.onDisk = StampOf(editor.fileName);
}
