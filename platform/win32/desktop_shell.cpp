// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/desktop_shell.h"

#include <windows.h>
// After windows.h, which they need.
#include <mapi.h>
#include <shellapi.h>

#include <optional>

#include "platform/wide_text.h"
#include "platform/win32/short_path.h"
#include "platform/win32/unique_handles.h"

namespace {

// The registry's class values hold 1024 bytes at most for this lookup.
constexpr DWORD kClassNameBytes = 1024;

UniqueKey OpenKey(HKEY parent, const std::string& name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(parent, name.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return UniqueKey();
    return UniqueKey(key);
}

std::optional<std::string> DefaultValue(const UniqueKey& key) {
    char text[kClassNameBytes] = {};
    DWORD size = sizeof text - 1;
    if (RegQueryValueExA(key.Get(), nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(text),
                         &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::string(text);
}

// The PDF type's class, after at most one step to its current version.
std::optional<std::string> PdfClassName() {
    const UniqueKey extension = OpenKey(HKEY_CLASSES_ROOT, ".pdf");
    if (!extension) return std::nullopt;
    auto name = DefaultValue(extension);
    if (!name || name->empty()) return std::nullopt;
    const UniqueKey type = OpenKey(HKEY_CLASSES_ROOT, *name);
    if (!type) return std::nullopt;
    if (const UniqueKey current = OpenKey(type.Get(), "CurVer")) return DefaultValue(current);
    return name;
}

// Simple MAPI's result codes that mean nothing went wrong for the user.
bool IsQuietMailResult(ULONG result) {
    return result == SUCCESS_SUCCESS || result == MAPI_USER_ABORT || result == MAPI_E_LOGIN_FAILURE;
}

}  // namespace

bool HasPdfOpenVerb() {
    const auto name = PdfClassName();
    if (!name) return false;
    const UniqueKey type = OpenKey(HKEY_CLASSES_ROOT, *name);
    return type && OpenKey(type.Get(), "shell\\open");
}

void OpenWithDefaultApplication(const std::string& pathOrAddress) {
    ShellExecuteW(nullptr, nullptr, WideFromUtf8(pathOrAddress).c_str(), nullptr, nullptr,
                  SW_SHOWNORMAL);
}

MailResult ComposeMailWithAttachment(const std::string& path) {
    const UniqueModule mapi(LoadLibraryA("MAPI32.DLL"));
    if (!mapi) return MailResult::NoMailSystem;
    const auto send = reinterpret_cast<LPMAPISENDMAIL>(
        reinterpret_cast<void (*)()>(GetProcAddress(mapi.Get(), "MAPISendMail")));
    if (send == nullptr) return MailResult::InvalidSystem;
    // Simple MAPI takes paths in the ANSI code page; the short form carries
    // names that it cannot spell.
    std::string ansiPath = AnsiPathFromUtf8(path);
    MapiFileDesc file{};
    file.nPosition = static_cast<ULONG>(-1);
    file.lpszPathName = ansiPath.data();
    file.lpszFileName = ansiPath.data();
    MapiMessage message{};
    message.nFileCount = 1;
    message.lpFiles = &file;
    const ULONG result = send(0, 0, &message, MAPI_LOGON_UI | MAPI_DIALOG, 0);
    return IsQuietMailResult(result) ? MailResult::Handed : MailResult::Failed;
}
