// SPDX-License-Identifier: AGPL-3.0-or-later
// Replacing a file the user already has: its permissions, its links and the
// reasons it cannot be replaced.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/file_system.h"
#include "platform/posix/file_modes.h"

namespace {

bool IsLink(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace

FileOutcome ReplaceFile(const std::string& from, const std::string& to) {
    struct stat existing {};
    const mode_t mode =
        ::stat(to.c_str(), &existing) == 0 ? existing.st_mode & 07777 : NewFileMode();
    if (::chmod(from.c_str(), mode) != 0 || ::rename(from.c_str(), to.c_str()) != 0)
        return LastSystemRefusal();
    return {};
}

ReplaceProblem CheckReplaceTarget(const std::string& path) {
    if (!PathExists(path)) return ReplaceProblem::None;
    struct stat target {};
    if (::stat(path.c_str(), &target) != 0 && IsLink(path)) return ReplaceProblem::DanglingLink;
    if (S_ISCHR(target.st_mode) || S_ISBLK(target.st_mode)) return ReplaceProblem::Device;
    // A file nobody may write is read-only even for an administrator, who
    // could write it anyway.
    const bool writeBitSet = (target.st_mode & 0222) != 0;
    if (!writeBitSet || (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 &&
                         (errno == EACCES || errno == EROFS)))
        return ReplaceProblem::ReadOnly;
    return IsFileInUse(path) ? ReplaceProblem::InUse : ReplaceProblem::None;
}

std::string FollowLinks(const std::string& path) {
    if (!IsLink(path)) return path;
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                               &std::free);
    return resolved ? std::string(resolved.get()) : path;
}
