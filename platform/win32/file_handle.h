// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/unique_handles.h"

// CreateFileW on a UTF-8 path; empty when it failed (GetLastError says why).
UniqueFile OpenFileHandle(const std::string& path, DWORD access, DWORD share, DWORD disposition,
                          DWORD flags = FILE_ATTRIBUTE_NORMAL);

// Writes all of `data`; false when the file refused any of it.
bool WriteAll(HANDLE file, std::string_view data);

// The file's attributes; INVALID_FILE_ATTRIBUTES when nothing is there.
DWORD AttributesOf(const std::string& path);
