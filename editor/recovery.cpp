// The recovery file that keeps unsaved edits when the editor is ended by something other than
// the user: a hang-up, a signal, input that ends. Writing it may run in a signal handler, so it
// uses only async-signal-safe calls on paths built beforehand, when the file name is set.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/text.h"
#include "base/write_all.h"
#include "console/console.h"
#include "editor/editor.h"

namespace {

// The recovery file is written a piece of this size at a time, from a buffer of the signal
// handler's own: a maze of any size goes without memory taken for its text.
constexpr size_t RECOVERY_CHUNK = size_t{1} << 14;
// Appended to a recovery file's name while it is being written.
constexpr char PARTIAL_SUFFIX[] = ".new";
// Enough of the map's own name in a shared place's file name to tell which map it was; the
// hash of the whole path after it keeps the names of different maps apart.
constexpr size_t NAME_SHOWN_MAX = 200;

// The editor the signal handler saves; set once before the key loop starts.
const Editor* watched = nullptr;

void Say(const char* text) {
    WriteAll(STDERR_FILENO, text);
}

void SayAbout(const char* what, const char* path, const char* why = nullptr) {
    Say("mazepad: ");
    Say(what);
    Say(path);
    if (why) {
        Say(": ");
        Say(why);
    }
    Say("\n");
}

// The C library's own text of the error number: a lookup in a table, which a signal handler may
// make, where strerror may not.
const char* Reason(int error) {
    const char* why = strerrordesc_np(error);
    return why ? why : "unknown error";
}

constexpr char NOT_USERS_ALONE[] = "not a directory of the user's alone";

void OnFatalSignal(int) {
    if (!watched || !watched->dirty) {
        return;
    }
    int saved = errno;
    WriteRecovery(*watched);
    errno = saved;
}

// The map as an absolute path, through the links of the part that exists, so that every name
// of one map gives the same recovery file.
std::string MapIdentity(std::string_view fileName) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path absolute = fs::absolute(fs::path(fileName), error);
    fs::path canonical = fs::weakly_canonical(absolute, error);
    return (error ? absolute.lexically_normal() : canonical).string();
}

// Short, so that the path fits on row 25 to be read and typed: with the map's own name before
// it, 32 bits keep apart the maps of one user.
uint32_t HashOf(std::string_view text) {
    uint64_t hash = 0xcbf29ce484222325u;  // FNV-1a
    for (unsigned char c : text) {
        hash = (hash ^ c) * 0x100000001b3u;
    }
    return static_cast<uint32_t>(hash ^ (hash >> 32));
}

// An absolute directory from the environment, or nothing.
std::string DirectoryFrom(const char* variable) {
    const char* value = getenv(variable);
    return value && value[0] == '/' ? value : "";
}

void SetPlace(RecoveryPlace& place, const std::string& folder, const std::string& name) {
    std::string path = folder + "/" + name;
    if (folder.empty() || path.size() >= sizeof place.path) {
        place = {};
        return;
    }
    memcpy(place.path, path.c_str(), path.size() + 1);
    place.nameAt = folder.size() + 1;
    place.ownFolder = true;
}

// Makes every missing directory along path, each readable by its owner alone.
void MakeDirectories(char* path) {
    for (char* slash = strchr(path + 1, '/'); slash; slash = strchr(slash + 1, '/')) {
        *slash = '\0';
        mkdir(path, 0700);
        *slash = '/';
    }
    mkdir(path, 0700);
}

// A folder in a place others may write too is used only when it is the user's own directory
// and nobody else can put anything into it, so no name in it can lead elsewhere.
bool UsersAlone(int folder) {
    struct stat status;
    return fstat(folder, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid() &&
           (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The directory part of the place's path, without its last slash; "." when there is none. A
// folder of the program's own that others could write is refused: -1, errno 0.
int OpenFolder(const RecoveryPlace& place) {
    char folder[PATH_MAX] = ".";
    if (place.nameAt > 0) {
        size_t length = place.nameAt > 1 ? place.nameAt - 1 : 1;
        memcpy(folder, place.path, length);
        folder[length] = '\0';
    }
    if (!place.ownFolder) {
        return open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    MakeDirectories(folder);
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && !UsersAlone(fd)) {
        close(fd);
        errno = 0;
        return -1;
    }
    return fd;
}

// The maze's map text, the bytes a save writes, to fd a chunk at a time; false when a write
// fails.
bool WriteMapText(int fd, const Maze& maze) {
    char header[MAP_HEADER_MAX];
    char chunk[RECOVERY_CHUNK];
    size_t used = MapHeader(maze, header);
    memcpy(chunk, header, used);
    bool textFormat = FormatFor(maze) == MapFormat::TEXT;
    const Cell* cell = maze.cells.data();
    for (int row = 0; row < maze.rows; row++) {
        for (int column = 0; column <= maze.columns; column++) {
            if (used == sizeof chunk) {
                if (!WriteAll(fd, std::string_view(chunk, used))) {
                    return false;
                }
                used = 0;
            }
            chunk[used++] = column == maze.columns ? '\n'
                            : textFormat           ? static_cast<char>(TextByteOfCell(*cell++))
                                                   : static_cast<char>(ByteOfCell(*cell++));
        }
    }
    return WriteAll(fd, std::string_view(chunk, used));
}

// The text goes to a new file first and is renamed over the place's name once it is whole, so
// a write that fails leaves no cut-short file that would pass for the maze, and an older
// recovery file stays as it was. The new file is made afresh, never through a link. Returns
// nothing, or why the file could not be written.
const char* WriteAt(const RecoveryPlace& place, const Maze& maze) {
    const char* name = place.path + place.nameAt;
    char partial[PATH_MAX];
    size_t length = strlen(name);
    if (length + sizeof PARTIAL_SUFFIX > sizeof partial) {
        return Reason(ENAMETOOLONG);
    }
    memcpy(partial, name, length);
    memcpy(partial + length, PARTIAL_SUFFIX, sizeof PARTIAL_SUFFIX);
    int folder = OpenFolder(place);
    if (folder < 0) {
        return errno == 0 ? NOT_USERS_ALONE : Reason(errno);
    }
    constexpr int CREATE = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    mode_t mode = place.ownFolder ? 0600 : 0666;
    int fd = openat(folder, partial, CREATE, mode);
    // Left by a write that was itself cut short.
    if (fd < 0 && errno == EEXIST && unlinkat(folder, partial, 0) == 0) {
        fd = openat(folder, partial, CREATE, mode);
    }
    bool written = fd >= 0 && WriteMapText(fd, maze) && fsync(fd) == 0;
    if (fd >= 0 && close(fd) != 0) {
        written = false;
    }
    written = written && renameat(folder, partial, folder, name) == 0;
    const char* why = written ? nullptr : Reason(errno);
    if (!written && fd >= 0) {
        unlinkat(folder, partial, 0);
    }
    close(folder);
    return why;
}

// The grid to the first place that takes it, saying where it went and where it could not. A
// signal that comes while the grid is being replaced would find its size and its cells apart:
// the maze is written only when they agree.
bool WriteRecoveryNow(const Editor& editor) {
    const Maze& maze = editor.maze;
    bool whole =
        maze.columns > 0 && maze.rows > 0 &&
        maze.cells.size() == static_cast<size_t>(maze.columns) * static_cast<size_t>(maze.rows);
    if (!whole) {
        Say("mazepad: could not write unsaved maze: it was being replaced\n");
        return false;
    }
    for (const RecoveryPlace& place : editor.recoveryPlaces) {
        if (place.path[0] == '\0') {
            continue;
        }
        const char* why = WriteAt(place, maze);
        if (!why) {
            SayAbout("unsaved maze written to ", place.shown);
            return true;
        }
        SayAbout("could not write unsaved maze to ", place.shown, why);
    }
    return false;
}

}  // namespace

// A map's name too long for its recovery file's name beside it leaves that place out.
void FindRecoveryPlaces(std::string_view fileName, RecoveryPlace (&places)[RECOVERY_PLACES]) {
    std::string beside = std::string(fileName) + RECOVERY_SUFFIX;
    size_t slash = fileName.rfind('/');
    places[0] = {};
    if (beside.size() < sizeof places[0].path) {
        memcpy(places[0].path, beside.c_str(), beside.size() + 1);
    }
    places[0].nameAt = slash == std::string_view::npos ? 0 : slash + 1;
    places[0].ownFolder = false;

    char hash[9];
    snprintf(hash, sizeof hash, "%08x", static_cast<unsigned>(HashOf(MapIdentity(fileName))));
    std::string shown(fileName.substr(places[0].nameAt).substr(0, NAME_SHOWN_MAX));
    std::string name = shown + "-" + hash + RECOVERY_SUFFIX;

    std::string state = DirectoryFrom("XDG_STATE_HOME");
    if (state.empty() && !DirectoryFrom("HOME").empty()) {
        state = DirectoryFrom("HOME") + "/.local/state";
    }
    SetPlace(places[1], state.empty() ? "" : state + "/" + RECOVERY_FOLDER, name);
    std::string temporary = DirectoryFrom("TMPDIR");
    SetPlace(places[2],
             (temporary.empty() ? "/tmp" : temporary) + "/" + RECOVERY_FOLDER + "-" +
                 std::to_string(geteuid()),
             name);
    for (RecoveryPlace& place : places) {
        std::string printable = Printable(place.path);  // never longer than the path
        memcpy(place.shown, printable.c_str(), printable.size() + 1);
    }
}

void HoldEndingSignals(sigset_t& previous) {
    sigset_t ending;
    sigemptyset(&ending);
    for (int signal : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) {
        sigaddset(&ending, signal);
    }
    sigprocmask(SIG_BLOCK, &ending, &previous);
}

void ReleaseEndingSignals(const sigset_t& previous) {
    sigprocmask(SIG_SETMASK, &previous, nullptr);
}

// A hang-up often comes just after the end of input that has this written, once the editor's own
// handlers are gone: it waits until the file is whole and renamed, or the edits would be left in
// the half-written file under a name nothing looks for.
bool WriteRecovery(const Editor& editor) {
    sigset_t previous;
    HoldEndingSignals(previous);
    bool written = WriteRecoveryNow(editor);
    ReleaseEndingSignals(previous);
    return written;
}

void WatchForSignals(const Editor& editor) {
    watched = &editor;
    SetEmergencyHook(OnFatalSignal);
}

std::string RecoveryNotice(const Editor& editor, std::string& path) {
    struct stat map;
    bool mapExists = stat(editor.fileName.c_str(), &map) == 0;
    const char* newest = nullptr;
    timespec newestTime = {};
    for (const RecoveryPlace& place : editor.recoveryPlaces) {
        struct stat status;
        if (place.path[0] == '\0' || stat(place.path, &status) != 0 || !S_ISREG(status.st_mode)) {
            continue;
        }
        auto later = [](const timespec& a, const timespec& b) {
            return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
        };
        if ((!mapExists || later(status.st_mtim, map.st_mtim)) &&
            (!newest || later(status.st_mtim, newestTime))) {
            newest = place.path;
            newestTime = status.st_mtim;
        }
    }
    if (!newest) {
        return "";
    }
    // The longest telling that fits on row 25; F4's prompt holds the path, so it need not show.
    path = newest;
    const std::string& name = editor.fileName;
    const std::string forms[] = {
        "unsaved edits of " + name + " kept in " + path + ": F4 then Enter takes them back",
        "unsaved edits kept in " + path + ": F4 then Enter takes them back",
        "unsaved edits of " + name + " kept: F4 then Enter takes them back",
    };
    for (const std::string& form : forms) {
        if (FitToWidth(form, SCREEN_COLUMNS - PROMPT_COLUMN, false) == form) {
            return form;
        }
    }
    return "unsaved edits kept: F4 then Enter takes them back";
}
