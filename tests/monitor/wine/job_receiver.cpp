// SPDX-License-Identifier: AGPL-3.0-or-later
// Stands in for the program a port starts, for the Wine tests: it copies its
// standard input to "received.bin" beside itself and writes the arguments
// after its name, in UTF-8 and one a line, to "received-args.txt", last, so
// that file's presence says the job is complete.
#include <windows.h>

#include <shellapi.h>

#include <string>

namespace {

std::wstring OwnFolder() {
    wchar_t path[MAX_PATH + 1] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.rfind(L'\\') + 1);
}

std::string Utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.pop_back();
    return utf8;
}

bool WriteAll(HANDLE file, const char* data, DWORD size) {
    DWORD written = 0;
    return WriteFile(file, data, size, &written, nullptr) && written == size;
}

// Written under a temporary name and renamed, so it appears complete.
bool WriteArguments(const std::wstring& folder) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::string text;
    for (int i = 1; i < count; ++i) text += Utf8(arguments[i]) + "\n";
    LocalFree(arguments);
    const std::wstring partial = folder + L"received-args.part";
    HANDLE file =
        CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool written = WriteAll(file, text.data(), static_cast<DWORD>(text.size()));
    CloseHandle(file);
    return written && MoveFileExW(partial.c_str(), (folder + L"received-args.txt").c_str(),
                                  MOVEFILE_REPLACE_EXISTING);
}

bool CopyInput(const std::wstring& folder) {
    HANDLE file = CreateFileW((folder + L"received.bin").c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    char buffer[65536];
    DWORD read = 0;
    bool ok = true;
    while (ok && ReadFile(input, buffer, sizeof buffer, &read, nullptr) && read != 0) {
        ok = WriteAll(file, buffer, read);
    }
    CloseHandle(file);
    return ok;
}

}  // namespace

int wmain() {
    const std::wstring folder = OwnFolder();
    return CopyInput(folder) && WriteArguments(folder) ? 0 : 1;
}
