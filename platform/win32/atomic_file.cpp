// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/atomic_file.h"

#include <windows.h>
// windows.h makes ReplaceFile a macro for its own ReplaceFileA; the one
// defined and called here is the platform interface's.
#undef ReplaceFile

#include <utility>

#include "platform/file_system.h"
#include "platform/win32/file_handle.h"
#include "platform/win32/held_file.h"

namespace {

bool WriteFlushed(const std::string& path, const std::string& content) {
    const UniqueFile file = OpenFileHandle(path, GENERIC_WRITE, 0, TRUNCATE_EXISTING);
    return file && WriteAll(file.Get(), content) && FlushFileBuffers(file.Get());
}

}  // namespace

bool ReplaceFileContent(const std::string& path, const std::string& content) {
    // Windows takes either separator; with none (npos + 1 is 0) the name
    // stands alone.
    const std::size_t nameStart = path.find_last_of("\\/") + 1;
    const auto temporary =
        CreateUniqueFile(path.substr(0, nameStart), path.substr(nameStart) + ".", ".tmp");
    if (!temporary) return false;
    if (!WriteFlushed(*temporary, content) || !ReplaceFile(*temporary, path)) {
        RemoveFile(*temporary);
        return false;
    }
    return true;
}

FileLock::FileLock(const std::string& lockPath) {
    UniqueFile file =
        OpenFileHandle(lockPath, GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_ALWAYS);
    if (!file) return;
    OVERLAPPED whole{};
    if (!LockFileEx(file.Get(), LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) return;
    m_file = HoldFile(std::move(file));
}
