// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/posix/no_replace_move.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

#include "platform/file_system.h"
#include "platform/posix/file_io.h"
#include "platform/posix/file_modes.h"
#include "platform/posix/unique_fd.h"

namespace {

int RenameNoReplace(const char* from, const char* to) {
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

int HardLink(const char* from, const char* to) {
    return ::link(from, to);
}

// How a file system says it cannot do this kind of move at all (NFS, CIFS
// and some FUSE file systems), as opposed to refusing this one.
bool IsUnsupported(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EPERM;
}

bool CopyAll(int from, int to) {
    char block[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(from, block, sizeof block);
        if (count == 0) return true;
        if (count < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (!WriteAll(to, std::string_view(block, static_cast<std::size_t>(count)))) return false;
    }
}

// The last resort: a new file that only this call can have created, filled
// with a copy. A copy that fails half-way is removed again.
FileOutcome CopyToNewFile(const std::string& from, const std::string& to) {
    const UniqueFd source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (!source.IsValid()) return LastSystemRefusal();
    UniqueFd copy(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!copy.IsValid()) return LastSystemRefusal();
    if (!CopyAll(source.Get(), copy.Get()) || ::fchmod(copy.Get(), NewFileMode()) != 0 ||
        ::fsync(copy.Get()) != 0 || !copy.Close()) {
        FileRefusal refusal = LastSystemRefusal();
        ::unlink(to.c_str());
        return refusal;
    }
    ::unlink(from.c_str());
    return {};
}

}  // namespace

NoReplaceMoveCalls g_noReplaceMoveCalls = {RenameNoReplace, HardLink};

FileOutcome MoveFileNoReplace(const std::string& from, const std::string& to) {
    if (::chmod(from.c_str(), NewFileMode()) != 0) return LastSystemRefusal();
    if (g_noReplaceMoveCalls.renameNoReplace(from.c_str(), to.c_str()) == 0) return {};
    if (!IsUnsupported(errno)) return LastSystemRefusal();
    if (g_noReplaceMoveCalls.hardLink(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return {};
    }
    if (!IsUnsupported(errno)) return LastSystemRefusal();
    return CopyToNewFile(from, to);
}
