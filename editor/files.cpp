// The editor's file: its name, reading it into the grid, saving the grid to it, and the same text
// copied to the clipboard.
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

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

// A name is taken with the file as it is on disk now: the user has chosen it. The signal handler
// that writes the recovery file reads recoveryPlaces, so the signals that run it wait while the
// places are half rewritten.
bool SetFileName(Editor& editor, std::string_view name) {
    if (name.size() > FILE_NAME_MAX) {
        return false;
    }
    RecoveryPlace places[RECOVERY_PLACES];
    FindRecoveryPlaces(name, places);
    editor.fileName = name;
    NoteDiskState(editor);
    sigset_t previous;
    HoldEndingSignals(previous);
    memcpy(editor.recoveryPlaces, places, sizeof places);
    ReleaseEndingSignals(previous);
    return true;
}

// Only a plain file is read: a pipe or a device could keep the editor waiting for ever. The file
// is read into a copy first, so that one failing halfway leaves the grid as it was.
LoadOutcome LoadMaze(Editor& editor, std::string& message) {
    const char* path = editor.fileName.c_str();
    auto fail = [&](const char* why) {
        message = "cannot load " + editor.fileName + ": " + why;
        return LoadOutcome::FAILED;
    };
    struct stat status;
    if (stat(path, &status) < 0) {
        if (errno == ENOENT) {
            message = "new file: " + editor.fileName;
            return LoadOutcome::NO_FILE;
        }
        return fail(strerror(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        return fail(S_ISDIR(status.st_mode) ? strerror(EISDIR) : "not a plain file");
    }
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        return fail(strerror(errno));
    }
    Grid<CellKind> grid;
    memcpy(grid, editor.grid, sizeof grid);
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
    editor.onDisk = StampOf(status);
    message.clear();
    return LoadOutcome::READ;
}

// A file that is gone since has nothing to lose, so only one there now is checked.
std::string SaveMaze(Editor& editor) {
    DiskStamp now = StampOf(editor.fileName);
    if (now.exists && !SameFile(now, editor.onDisk)) {
        editor.overwriteWarned = true;
        return editor.fileName + " changed on disk: F2 again to overwrite";
    }
    std::string error;
    if (!SaveMapFile(editor.fileName, MapText(editor.grid), error)) {
        return "cannot save " + editor.fileName + ": " + error;
    }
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
