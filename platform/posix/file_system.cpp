// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/folder_paths.h"
#include "platform/posix/file_io.h"
#include "platform/posix/unique_fd.h"

bool PathExists(const std::string& path) {
    struct stat info {};
    // lstat does not follow links, so a link whose target is gone still exists here and its name
    // counts as taken.
    return ::lstat(path.c_str(), &info) == 0;
}

bool CreateFolder(const std::string& path) {
    // Fails when the name already exists, so true means that this call made the folder.
    return ::mkdir(path.c_str(), 0700) == 0;
}

// O_NONBLOCK: opening a pipe for reading would otherwise wait for a writer.
std::optional<std::string> ReadWholeFile(const std::string& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat info {};
    // The open descriptor is examined, not the path, so the file checked is the very file that is
    // read. Folders, pipes and devices are refused.
    if (!fd.IsValid() || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    std::string content;
    char block[16 * 1024];
    for (;;) {
        const ssize_t count = ::read(fd.Get(), block, sizeof block);
        if (count == 0) return content;
        if (count < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        // Counted as read: a file of /proc, or one still growing, tells no
        // true size beforehand.
        content.append(block, static_cast<std::size_t>(count));
        // Checked after each block, so the text outgrows the limit by less than one block before
        // it is given up.
        if (content.size() > kLargestWholeFile) return std::nullopt;
    }
}

bool IsFolder(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string WhyNotAFolder(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return std::strerror(errno);
    // An empty text means that `path` is a folder, possibly through a link.
    return S_ISDIR(info.st_mode) ? std::string() : std::strerror(ENOTDIR);
}

bool IsFileInUse(const std::string& path) {
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY));
    // A file that is missing or may not be written also counts as in use.
    if (!fd.IsValid()) return true;
    // Programs that keep a document open lock it with either flock or
    // POSIX record locks; a lock of either kind means the file is taken.
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) return true;
    // F_GETLK takes no lock: it sets l_type to F_UNLCK when a write lock would be granted. The
    // zeroed start and length stand for the whole file. The flock taken above ends when the
    // descriptor closes on return.
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    return ::fcntl(fd.Get(), F_GETLK, &probe) != 0 || probe.l_type != F_UNLCK;
}

// What mkstemps replaces.
extern const std::size_t kUniquePartLength = 6;

FileResult<std::string> CreateUniqueFile(const std::string& folder, const std::string& prefix,
                                         const std::string& suffix) {
    // The parts are joined as they are, so `folder` must end in a separator: "/tmp/", "job-" and
    // ".ps" give "/tmp/job-XXXXXX.ps" with a suffix length of 3.
    auto file =
        CreateFileFromPattern(folder + prefix + std::string(kUniquePartLength, 'X') + suffix,
                              static_cast<int>(suffix.size()));
    if (!file) return LastSystemRefusal();
    return std::move(file->path);
}

// A full disk may show only when the file is closed.
FileOutcome WriteFileContents(const std::string& path, const std::string& data) {
    // Without O_CREAT the file must already exist. It is emptied at once, so a failed write leaves
    // it cut short.
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (!fd.IsValid() || !WriteAll(fd.Get(), data) || !fd.Close()) return LastSystemRefusal();
    return {};
}

void RemoveFile(const std::string& path) {
    ::unlink(path.c_str());
}

FileOutcome FlushFileToDisk(const std::string& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.IsValid() || ::fsync(fd.Get()) != 0) return LastSystemRefusal();
    return {};
}

FileResult<std::string> ReadFileTail(const std::string& path, std::size_t bytes) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!fd.IsValid() || ::fstat(fd.Get(), &info) != 0) return LastSystemRefusal();
    const auto size = static_cast<std::size_t>(info.st_size);
    // For a file of 100 bytes, asking for 30 starts at 70; asking for 200 starts at 0 and gives
    // the whole file.
    const std::size_t start = size > bytes ? size - bytes : 0;
    std::string tail(size - start, '\0');
    std::size_t got = 0;
    while (got < tail.size()) {
        const ssize_t count = ::pread(fd.Get(), tail.data() + got, tail.size() - got,
                                      static_cast<off_t>(start + got));
        // The file shrank after its size was taken; the resize below drops the unread rest.
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            return LastSystemRefusal();
        }
        got += static_cast<std::size_t>(count);
    }
    tail.resize(got);
    return tail;
}

std::string TemporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    // A TMPDIR that is set but empty is treated like one that is not set.
    std::string folder = tmp && *tmp ? tmp : "/tmp";
    EnsureTrailingSeparator(folder);
    return folder;
}
