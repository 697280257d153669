// SPDX-License-Identifier: AGPL-3.0-or-later
// Replacing a file the user already has: its attributes and access rules,
// its links and the reasons it cannot be replaced.
#include <windows.h>
// windows.h makes ReplaceFile a macro for its own ReplaceFileA; the one
// defined and called here is the platform interface's.
#undef ReplaceFile

#include <string_view>

#include "platform/file_system.h"
#include "platform/wide_text.h"
#include "platform/win32/file_handle.h"

namespace {

bool IsLink(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Opens what a link points to; empty for a dangling link.
UniqueFile OpenFollowing(const std::string& path) {
    return OpenFileHandle(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
}

// Windows opens a device for names it keeps (CON, NUL, COM1 …) in any
// folder, and its full form of such a path is the device's, "\\.\CON"; a
// device reached any other way is no disk file once opened.
bool IsDevice(const std::string& path) {
    const std::wstring wide = WideFromUtf8(path);
    wchar_t full[MAX_PATH + 1];
    const DWORD length = GetFullPathNameW(wide.c_str(), MAX_PATH + 1, full, nullptr);
    if (length > 0 && length <= MAX_PATH && std::wstring_view(full, length).starts_with(L"\\\\.\\"))
        return true;
    const UniqueFile file = OpenFollowing(path);
    return file && GetFileType(file.Get()) != FILE_TYPE_DISK;
}

}  // namespace

// ReplaceFileW gives the new file the replaced one's attributes and access
// rules; where nothing is replaced, a plain move does.
FileOutcome ReplaceFile(const std::string& from, const std::string& to) {
    const std::wstring source = WideFromUtf8(from);
    const std::wstring target = WideFromUtf8(to);
    if (PathExists(to) && ReplaceFileW(target.c_str(), source.c_str(), nullptr,
                                       REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return {};
    if (!MoveFileExW(source.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return LastSystemRefusal();
    return {};
}

ReplaceProblem CheckReplaceTarget(const std::string& path) {
    if (IsDevice(path)) return ReplaceProblem::Device;
    const DWORD attributes = AttributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return ReplaceProblem::None;
    if (IsLink(attributes) && !OpenFollowing(path)) return ReplaceProblem::DanglingLink;
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return ReplaceProblem::ReadOnly;
    if (IsFileInUse(path)) {
        return GetLastError() == ERROR_ACCESS_DENIED ? ReplaceProblem::ReadOnly
                                                     : ReplaceProblem::InUse;
    }
    return ReplaceProblem::None;
}

std::string FollowLinks(const std::string& path) {
    if (!IsLink(AttributesOf(path))) return path;
    const UniqueFile file = OpenFollowing(path);
    if (!file) return path;
    wchar_t target[32768];
    const DWORD length = GetFinalPathNameByHandleW(file.Get(), target, 32768, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= 32768) return path;
    std::wstring_view text(target, length);
    // The \\?\ form names the file for the system, not for the user.
    constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
    if (text.starts_with(kLongPrefix)) text.remove_prefix(kLongPrefix.size());
    return Utf8FromWide(text);
}
