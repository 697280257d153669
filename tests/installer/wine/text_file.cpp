// SPDX-License-Identifier: AGPL-3.0-or-later
#include "text_file.h"

#include <windows.h>

namespace kestrum::testing {

// Reads and writes whole files as bytes, and builds the UTF-16 forms on top by converting to and
// from UTF-8 in memory. Both conversions call the Windows function twice, first for the length and
// then for the text, with explicit lengths so no terminating zero is added. ReadText opens without
// write sharing, so a file that another handle holds open for writing reads as empty.
std::string ReadText(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "";
    std::string text(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &read, nullptr);
    CloseHandle(file);
    return text;
}

void WriteText(const std::wstring& path, const std::string& text) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

namespace {

constexpr char kUtf16Mark[] = "\xFF\xFE";

}  // namespace

std::string ReadUtf16Text(const std::wstring& path) {
    const std::string bytes = ReadText(path);
    if (!bytes.starts_with(kUtf16Mark) || bytes.size() % 2 != 0) return "";
    // The mark's 2 bytes are left out: the 6 bytes FF FE 41 00 42 00 give 2 units, copied from
    // offset 2, and the text "AB".
    std::wstring wide((bytes.size() - 2) / 2, L'\0');
    bytes.copy(reinterpret_cast<char*>(wide.data()), bytes.size() - 2, 2);
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                        nullptr, nullptr);
    return text;
}

void WriteUtf16Text(const std::wstring& path, const std::string& text) {
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    // The byte count is passed because UTF-16 text can hold zero bytes: "A" becomes 41 00, 4 bytes
    // with the mark.
    WriteText(path, kUtf16Mark + std::string(reinterpret_cast<const char*>(wide.data()),
                                             wide.size() * sizeof(wchar_t)));
}

}  // namespace kestrum::testing
