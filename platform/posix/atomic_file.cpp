// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>

#include "platform/folder_paths.h"
#include "platform/posix/file_io.h"
#include "platform/posix/unique_fd.h"

namespace {

// Makes the rename itself durable; a path without a folder lies in the
// current one.
void SyncFolder(const std::string& folder) {
    const UniqueFd fd(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.IsValid()) ::fsync(fd.Get());
}

bool WriteSynced(UniqueFd fd, const std::string& path, std::string_view content) {
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && ::fchmod(fd.Get(), existing.st_mode & 07777) != 0)
        return false;
    return WriteAll(fd.Get(), content) && ::fsync(fd.Get()) == 0 && fd.Close();
}

}  // namespace

bool ReplaceFileContent(const std::string& path, const std::string& content) {
    auto temporary = CreateTemporaryBeside(path);
    if (!temporary) return false;
    if (!WriteSynced(std::move(temporary->fd), path, content) ||
        ::rename(temporary->path.c_str(), path.c_str()) != 0) {
        ::unlink(temporary->path.c_str());
        return false;
    }
    SyncFolder(FolderOfPath(path));
    return true;
}

FileLock::FileLock(const std::string& lockPath) {
    UniqueFd fd(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!fd.IsValid()) return;
    int result;
    do {
        result = ::flock(fd.Get(), LOCK_EX);
    } while (result != 0 && errno == EINTR);
    if (result == 0) m_file = UniqueNativeFile(fd.Release());
}
