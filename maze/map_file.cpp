#include "maze/map_file.h"

#include <sys/stat.h>

CellKind KindOfByte(unsigned char byte) {
    switch (byte) {
        case FREE_BYTE:
            return CellKind::FREE;
        case START_BYTE:
            return CellKind::START;
        case TARGET_BYTE:
            return CellKind::TARGET;
        default:
            return CellKind::WALL;
    }
}

bool IsMapFile(const char* path) {
    struct stat status;
    return stat(path, &status) == 0 && S_ISREG(status.st_mode);
}
