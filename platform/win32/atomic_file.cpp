// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/atomic_file.h"

#include <windows.h>
// windows.h makes ReplaceFile a macro for its own ReplaceFileA; the one
// defined and called here is the platform interface's.
#undef ReplaceFile

#include <utility>

#include "platform/file_system.h"
#include "platform/win32/file_handle.h"

namespace {

std::string FolderOf(const std::string& path) {
    const auto separator = path.find_last_of("\\/");
    return separator == std::string::npos ? std::string(".\\") : path.substr(0, separator + 1);
}

std::string NameOf(const std::string& path) {
    const auto separator = path.find_last_of("\\/");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

bool WriteFlushed(const std::string& path, const std::string& content) {
    const UniqueFile file = OpenFileHandle(path, GENERIC_WRITE, 0, TRUNCATE_EXISTING);
    return file && WriteAll(file.Get(), content) && FlushFileBuffers(file.Get());
}

HANDLE AsHandle(std::intptr_t value) {
    return reinterpret_cast<HANDLE>(value);
}

}  // namespace

bool ReplaceFileContent(const std::string& path, const std::string& content) {
    const auto temporary = CreateUniqueFile(FolderOf(path), NameOf(path) + ".", ".tmp");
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
    m_handle = reinterpret_cast<std::intptr_t>(file.Release());
}

FileLock::FileLock(FileLock&& other) noexcept : m_handle(std::exchange(other.m_handle, kNoLock)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (IsHeld()) CloseHandle(AsHandle(m_handle));
        m_handle = std::exchange(other.m_handle, kNoLock);
    }
    return *this;
}

// Closing the handle releases the lock.
FileLock::~FileLock() {
    if (IsHeld()) CloseHandle(AsHandle(m_handle));
}
