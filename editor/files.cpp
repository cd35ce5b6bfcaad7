// The editor's file: its name, and reading a map file into the grid.
#include <csignal>
#include <cstdio>
#include <cstring>

#include "editor/editor.h"
#include "maze/map_file.h"

namespace {

int32_t CodeOfByte(unsigned char byte) {
    switch (KindOfByte(byte)) {
        case CellKind::FREE:
            return EMPTY_CODE;
        case CellKind::START:
            return START_CODE;
        case CellKind::TARGET:
            return TARGET_CODE;
        case CellKind::WALL:
            break;
    }
    return WALL_CODE;
}

}  // namespace

// The signal handler that writes the recovery file reads recoveryPath, so the signals that run
// it wait while the path is half rewritten.
bool SetFileName(Editor& editor, std::string_view name) {
    if (name.size() > FILE_NAME_MAX) {
        return false;
    }
    sigset_t fatal;
    sigset_t previous;
    sigemptyset(&fatal);
    for (int signal : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) {
        sigaddset(&fatal, signal);
    }
    editor.fileName = name;
    sigprocmask(SIG_BLOCK, &fatal, &previous);
    memcpy(editor.recoveryPath, name.data(), name.size());
    memcpy(editor.recoveryPath + name.size(), RECOVERY_SUFFIX, sizeof RECOVERY_SUFFIX);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return true;
}

void FillWalls(Editor& editor) {
    for (auto& column : editor.grid) {
        for (int32_t& cell : column) {
            cell = WALL_CODE;
        }
    }
}

// Only a plain file is read: a pipe or a device could keep the editor waiting for ever.
void LoadMaze(Editor& editor) {
    if (!IsMapFile(editor.fileName.c_str())) {
        return;
    }
    std::FILE* file = std::fopen(editor.fileName.c_str(), "rb");
    if (!file) {
        return;
    }
    ReadMapFile(file, [&editor](int column, int row, unsigned char byte) {
        editor.grid[column][row] = CodeOfByte(byte);
    });
    std::fclose(file);
}
