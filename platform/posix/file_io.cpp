// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/posix/file_io.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform/folder_paths.h"

namespace {

// Makes a rename inside `folder` durable; a path without a folder lies in
// the current one.
void SyncFolder(const std::string& folder) {
    const UniqueFd fd(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.IsValid()) ::fsync(fd.Get());
}

}  // namespace

bool WriteAll(int fd, std::string_view content, Interrupted interrupted) {
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        // With GiveUp an interruption falls through to the failure below. A result of zero fails
        // too, so the loop cannot spin without progress.
        if (written < 0 && errno == EINTR && interrupted == Interrupted::Retry) continue;
        if (written <= 0) return false;
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::optional<TemporaryFile> CreateFileFromPattern(std::string pattern, int suffixLength) {
    // mkostemps writes the chosen name over the X's in place, so the pattern must already lie in
    // the string that is returned.
    TemporaryFile file{UniqueFd(), std::move(pattern)};
    file.fd = UniqueFd(::mkostemps(file.path.data(), suffixLength, O_CLOEXEC));
    if (!file.fd.IsValid()) return std::nullopt;
    return file;
}

std::optional<TemporaryFile> CreateTemporaryBeside(const std::string& path) {
    return CreateFileFromPattern(path + ".XXXXXX", 0);
}

bool CommitFile(TemporaryFile& part, const std::string& path) {
    // The order matters: the data reaches the disk before the rename, so `path` never names a
    // half-written file. Closing is checked as well, since some file systems report a failed write
    // only then.
    if (::fsync(part.fd.Get()) != 0 || !part.fd.Close() ||
        std::rename(part.path.c_str(), path.c_str()) != 0) {
        ::unlink(part.path.c_str());
        return false;
    }
    // The new name is an entry of the folder, which the file's own fsync does not cover.
    SyncFolder(FolderOfPath(path));
    return true;
}
