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

bool Fail(std::string& error, const std::string& temporary) {
    error = strerror(errno);
    if (!temporary.empty()) {
        unlink(temporary.c_str());
    }
    return false;
}

// Over the file itself, for a file with other names that a rename would leave on the old maze.
// A read-only file of one's own is made writable by its owner first, as a renamed one would be.
bool WriteInPlace(const std::string& target, std::string_view text, mode_t mode) {
    int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES && chmod(target.c_str(), mode) == 0) {
        fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
    }
    if (fd < 0) {
        return false;
    }
    bool written = WriteAll(fd, text) && ftruncate(fd, static_cast<off_t>(text.size())) == 0 &&
                   fchmod(fd, mode) == 0 && fsync(fd) == 0;
    int saved = errno;
    if (close(fd) < 0 && written) {
        return false;
    }
    errno = saved;
    return written;
}

}  // namespace

bool SaveMapFile(const std::string& path, std::string_view text, std::string& error) {
    std::string target = SaveTarget(path);
    struct stat old;
    bool exists = stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
        return Fail(error, "");
    }
    std::string temporary = DirectoryOf(target) + "/.mazesave-XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) {
        return Fail(error, "");
    }
    mode_t mode = exists ? (old.st_mode & 07777) | S_IWUSR : NewFileMode();
    if (exists && fchown(fd, old.st_uid, old.st_gid) < 0) {
        // Only root can give a file away; anyone else saves as the owner already.
    }
    if (!WriteAll(fd, text) || fchmod(fd, mode) < 0 || fsync(fd) < 0) {
        int saved = errno;
        close(fd);
        errno = saved;
        return Fail(error, temporary);
    }
    if (close(fd) < 0) {
        return Fail(error, temporary);
    }
    // The whole text reached the disk once, so there is room for it; only then is the linked
    // file itself overwritten, and the copy goes.
    if (exists && old.st_nlink > 1) {
        if (!WriteInPlace(target, text, mode)) {
            return Fail(error, temporary);
        }
        unlink(temporary.c_str());
        return true;
    }
    if (rename(temporary.c_str(), target.c_str()) < 0) {
        return Fail(error, temporary);
    }
    return true;
}
