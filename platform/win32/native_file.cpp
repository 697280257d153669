// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/native_file.h"

#include <windows.h>

// Casts the Handle back to a Win32 HANDLE and reports whether CloseHandle succeeded.
bool NativeFileKind::Close(Handle file) {
    return CloseHandle(reinterpret_cast<HANDLE>(file)) != 0;
}
