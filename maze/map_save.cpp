#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "base/write_all.h"
#include "maze/map_file.h"

namespace {

constexpr char READ_ONLY_REASON[] = "the file is read-only";

// The file a save really replaces: the target of a link, or the path itself.
std::string SaveTarget(const std::string& path) {
    char resolved[PATH_MAX];
    struct stat status;
    if (lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode) &&
        realpath(path.c_str(), resolved)) {
        return resolved;
    }
    return path;
}

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t NewFileMode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool Fail(std::string& error, const std::string& temporary = "") {
    error = strerror(errno);
    if (!temporary.empty()) {
        unlink(temporary.c_str());
    }
    return false;
}

// What the user may do to an existing file. Root writes any file, but one whose mode lets
// nobody write it is still meant to stay as it is. A file the user may not write and does not
// own is someone else's: a new file renamed over it would take it from its owner.
enum class Access { WRITABLE, READ_ONLY, OTHERS };

Access AccessOf(const std::string& target, const struct stat& status) {
    uid_t user = geteuid();
    if (user == 0) {
        return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) ? Access::WRITABLE
                                                                : Access::READ_ONLY;
    }
    // Another refusal (a read-only file system) is the save's to meet and tell.
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0 || errno != EACCES) {
        return Access::WRITABLE;
    }
    return status.st_uid == user ? Access::READ_ONLY : Access::OTHERS;
}

// The whole file, for putting it back should writing over it fail; false when it cannot be read.
bool ReadWhole(const std::string& target, std::string& text) {
    int fd = open(target.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char buffer[4096];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            close(fd);
            return got == 0;
        }
    }
}

// The file opened for writing. The owner of a read-only file, who has said to overwrite it,
// lends it write permission for the open alone: its mode is as it was before anything is
// written, and the descriptor writes all the same.
int OpenToWrite(const std::string& target, const struct stat& old, bool readOnly) {
    int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0 || errno != EACCES || !readOnly) {
        return fd;
    }
    mode_t mode = old.st_mode & 07777;
    if (chmod(target.c_str(), mode | S_IWUSR) < 0) {
        errno = EACCES;
        return -1;
    }
    fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
    int saved = errno;
    chmod(target.c_str(), mode);
    errno = saved;
    return fd;
}

bool WriteFrom(int fd, off_t at, std::string_view text) {
    return lseek(fd, at, SEEK_SET) == at && WriteAll(fd, text);
}

// Over the file itself: for a file with other names, which a rename would leave on the old maze;
// one whose owner or group a new file could not be given; and one in a directory that takes no
// new file. Its mode, owner and group stay as they are. The room for the new text is taken
// before a byte of the old is touched, so a full disk or the file-size limit leaves the file as
// it was; a write that fails later puts the old text back.
bool WriteInPlace(const std::string& target, std::string_view text, const struct stat& old,
                  bool readOnly, std::string& error) {
    std::string before;
    bool kept = ReadWhole(target, before);
    int fd = OpenToWrite(target, old, readOnly);
    if (fd < 0) {
        return Fail(error);
    }
    off_t size = static_cast<off_t>(text.size());
    if (size > old.st_size) {
        int refused = posix_fallocate(fd, 0, size);
        if (refused != 0) {
            if (ftruncate(fd, old.st_size) < 0) {
                // A partial allocation may have grown it; the old text is untouched either way.
            }
            close(fd);
            errno = refused;
            return Fail(error);
        }
    }
    bool written = WriteFrom(fd, 0, text) && ftruncate(fd, size) == 0 && fsync(fd) == 0;
    int saved = errno;
    if (!written && kept && WriteFrom(fd, 0, before) && ftruncate(fd, old.st_size) == 0) {
        fsync(fd);
    }
    if (close(fd) < 0 && written) {
        return Fail(error);
    }
    errno = saved;
    return written || Fail(error);
}

// The temporary file as the old one is: its mode, and its owner and group where they differ.
// False when they cannot all be kept, as when the file is another user's or of a group the
// user is not in.
bool TakeOver(int fd, const struct stat& old) {
    struct stat made;
    if (fstat(fd, &made) < 0) {
        return false;
    }
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
        fchown(fd, old.st_uid, old.st_gid) < 0) {
        return false;
    }
    return fchmod(fd, old.st_mode & 07777) == 0;
}

}  // namespace

bool IsReadOnlyFile(const std::string& path) {
    std::string target = SaveTarget(path);
    struct stat status;
    return stat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           AccessOf(target, status) == Access::READ_ONLY;
}

bool SaveMapFile(const std::string& path, std::string_view text, std::string& error,
                 bool replaceReadOnly) {
    std::string target = SaveTarget(path);
    struct stat old;
    bool exists = stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        return Fail(error);
    }
    if (exists && !S_ISREG(old.st_mode)) {
        errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
        return Fail(error);
    }
    Access access = exists ? AccessOf(target, old) : Access::WRITABLE;
    if (access == Access::OTHERS) {
        errno = EACCES;
        return Fail(error);
    }
    if (access == Access::READ_ONLY && !replaceReadOnly) {
        error = READ_ONLY_REASON;
        return false;
    }
    bool readOnly = access == Access::READ_ONLY;
    if (exists && old.st_nlink > 1) {
        return WriteInPlace(target, text, old, readOnly, error);
    }
    std::string temporary = DirectoryOf(target) + "/.mazesave-XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) {
        // The directory takes no new file, but the file itself can still be written.
        if (exists && (errno == EACCES || errno == EPERM)) {
            return WriteInPlace(target, text, old, readOnly, error);
        }
        return Fail(error);
    }
    bool keptAsItWas = !exists || TakeOver(fd, old);
    if (!keptAsItWas) {
        close(fd);
        unlink(temporary.c_str());
        return WriteInPlace(target, text, old, readOnly, error);
    }
    if (!WriteAll(fd, text) || (!exists && fchmod(fd, NewFileMode()) < 0) || fsync(fd) < 0) {
        int saved = errno;
        close(fd);
        errno = saved;
        return Fail(error, temporary);
    }
    if (close(fd) < 0) {
        return Fail(error, temporary);
    }
    if (rename(temporary.c_str(), target.c_str()) < 0) {
        return Fail(error, temporary);
    }
    return true;
}
