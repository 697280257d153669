// SPDX-License-Identifier: AGPL-3.0-or-later
// What the Wine tests need of Wine on any machine:
//   wine_conditions write FOLDER NAME  makes the file NAME in FOLDER, so the
//                                      host sees whether the name arrived whole
//   wine_conditions crash              raises an access violation nobody handles
#include <windows.h>

#include <cwchar>
#include <string>

#include "platform/win32/unique_handles.h"

int wmain(int argc, wchar_t** argv) {
    if (argc == 4 && std::wcscmp(argv[1], L"write") == 0) {
        const std::wstring path = std::wstring(argv[2]) + L"\\" + argv[3];
        const UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
        return file.IsValid() ? 0 : 1;
    }
    if (argc == 2 && std::wcscmp(argv[1], L"crash") == 0) {
        // The exception a page fault raises, left to nobody to handle.
        RaiseException(EXCEPTION_ACCESS_VIOLATION, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    }
    return 2;
}
