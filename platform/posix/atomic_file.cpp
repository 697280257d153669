// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/file_io.h"
#include "platform/posix/held_file.h"
#include "platform/posix/unique_fd.h"

namespace {

// A replaced file keeps its permissions.
bool KeepPermissions(int fd, const std::string& path) {
    // A target that cannot be examined, such as one that does not exist yet, counts as success:
    // the temporary file then keeps its owner-only mode.
    struct stat existing {};
    return ::stat(path.c_str(), &existing) != 0 || ::fchmod(fd, existing.st_mode & 07777) == 0;
}

}  // namespace

bool ReplaceFileContent(const std::string& path, const std::string& content) {
    auto temporary = CreateTemporaryBeside(path);
    if (!temporary) return false;
    // Permissions are set while the file still has its temporary name, so nobody ever sees `path`
    // with the wrong mode.
    if (!KeepPermissions(temporary->fd.Get(), path) || !WriteAll(temporary->fd.Get(), content)) {
        ::unlink(temporary->path.c_str());
        return false;
    }
    return CommitFile(*temporary, path);
}

FileLock::FileLock(const std::string& lockPath) {
    UniqueFd fd(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!fd.IsValid()) return;
    int result;
    do {
        result = ::flock(fd.Get(), LOCK_EX);
    } while (result != 0 && errno == EINTR);
    // When the lock cannot be had, m_file stays null and the descriptor closes on return.
    if (result == 0) m_file = HoldFile(std::move(fd));
}
