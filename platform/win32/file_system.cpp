// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/file_system.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/folder_paths.h"
#include "platform/wide_text.h"
#include "platform/win32/file_handle.h"

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

FileResult<std::string> ReadFrom(HANDLE file, std::size_t size) {
    std::string content(size, '\0');
    std::size_t got = 0;
    while (got < content.size()) {
        DWORD count = 0;
        const DWORD want =
            static_cast<DWORD>(std::min<std::size_t>(content.size() - got, 1u << 30));
        if (!ReadFile(file, content.data() + got, want, &count, nullptr))
            return LastSystemRefusal();
        if (count == 0) break;
        got += count;
    }
    content.resize(got);
    return content;
}

std::optional<std::size_t> SizeOf(HANDLE file) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) return std::nullopt;
    return static_cast<std::size_t>(size.QuadPart);
}

}  // namespace

// The Windows limits count UTF-16 units; counting UTF-8 bytes against them
// only ever errs on the short side.
extern const std::size_t kMaxFileNameBytes = 255;
// MAX_PATH counts the terminating zero.
extern const std::size_t kMaxPathBytes = MAX_PATH - 1;

std::size_t PathLength(const std::string& path) {
    return WideFromUtf8(path).size();
}

// Eight hexadecimal digits.
extern const std::size_t kUniquePartLength = 8;

bool PathExists(const std::string& path) {
    return AttributesOf(path) != INVALID_FILE_ATTRIBUTES;
}

// The folder inherits the access rules of the one it lies in: under the
// user's profile that is the user's alone.
bool CreateFolder(const std::string& path) {
    return CreateDirectoryW(WideFromUtf8(path).c_str(), nullptr) != 0;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    const UniqueFile file = OpenFileHandle(path, GENERIC_READ, kShareAll, OPEN_EXISTING);
    if (!file) return std::nullopt;
    const auto size = SizeOf(file.Get());
    if (!size || *size > kLargestWholeFile) return std::nullopt;
    const auto content = ReadFrom(file.Get(), *size);
    if (!content) return std::nullopt;
    return *content;
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string WhyNotAFolder(const std::string& path) {
    const DWORD attributes = AttributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return LastSystemRefusal().reason;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? std::string()
                                                        : "It is a file, not a folder.";
}

// Opened for reading and writing and shared with nobody: any program that
// holds the file open, or a file the user may not write, makes it fail.
bool IsFileInUse(const std::string& path) {
    return !OpenFileHandle(path, GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING);
}

FileResult<std::string> CreateUniqueFile(const std::string& folder, const std::string& prefix,
                                         const std::string& suffix) {
    // CREATE_NEW refuses a name that exists, so a name is never reused even
    // when another process picks the same one at the same moment.
    const DWORD seed = GetTickCount() ^ (GetCurrentProcessId() << 16);
    for (DWORD attempt = 0; attempt < 100; ++attempt) {
        char unique[16];
        snprintf(unique, sizeof unique, "%0*lX", static_cast<int>(kUniquePartLength),
                 static_cast<unsigned long>((seed + attempt * 2654435761u) & 0xFFFFFFFFu));
        const std::string path = folder + prefix + unique + suffix;
        if (OpenFileHandle(path, GENERIC_WRITE, 0, CREATE_NEW)) return path;
        if (GetLastError() != ERROR_FILE_EXISTS) return LastSystemRefusal();
    }
    return LastSystemRefusal();
}

FileOutcome WriteFileContents(const std::string& path, const std::string& data) {
    const UniqueFile file = OpenFileHandle(path, GENERIC_WRITE, 0, TRUNCATE_EXISTING);
    if (!file || !WriteAll(file.Get(), data)) return LastSystemRefusal();
    return {};
}

void RemoveFile(const std::string& path) {
    DeleteFileW(WideFromUtf8(path).c_str());
}

FileOutcome FlushFileToDisk(const std::string& path) {
    const UniqueFile file = OpenFileHandle(path, GENERIC_WRITE, kShareAll, OPEN_EXISTING);
    if (!file || !FlushFileBuffers(file.Get())) return LastSystemRefusal();
    return {};
}

FileResult<std::string> ReadFileTail(const std::string& path, std::size_t bytes) {
    const UniqueFile file = OpenFileHandle(path, GENERIC_READ, kShareAll, OPEN_EXISTING);
    if (!file) return LastSystemRefusal();
    const auto size = SizeOf(file.Get());
    if (!size) return LastSystemRefusal();
    const std::size_t start = *size > bytes ? *size - bytes : 0;
    LARGE_INTEGER offset{};
    offset.QuadPart = static_cast<LONGLONG>(start);
    if (!SetFilePointerEx(file.Get(), offset, nullptr, FILE_BEGIN)) return LastSystemRefusal();
    return ReadFrom(file.Get(), *size - start);
}

std::string TemporaryFolder() {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) return ".\\";
    std::string text = Utf8FromWide({folder, length});
    EnsureTrailingSeparator(text);
    return text;
}

// Without MOVEFILE_REPLACE_EXISTING the move fails when the target exists;
// a new file gets the access rules of its folder, like any new file there.
FileOutcome MoveFileNoReplace(const std::string& from, const std::string& to) {
    if (!MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(),
                     MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH))
        return LastSystemRefusal();
    return {};
}
