// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <windows.h>
#include <winspool.h>

#include "platform/unique_handle.h"

// Processes, threads, tokens and events: their calls return zero on failure.
using UniqueKernelHandle = UniqueHandle<NullHandleKind<HANDLE, &CloseHandle>>;

// Files and pipes are closed like the other kernel handles, but the calls
// that open them return INVALID_HANDLE_VALUE on failure, which must not
// reach CloseHandle.
struct FileHandleKind {
    using Handle = HANDLE;
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static bool Close(Handle file) { return CloseHandle(file) != 0; }
};
using UniqueFile = UniqueHandle<FileHandleKind>;

// Registry keys report success as ERROR_SUCCESS, which is zero.
struct RegistryKeyKind {
    using Handle = HKEY;
    static constexpr Handle Invalid() { return nullptr; }
    static bool Close(Handle key) { return RegCloseKey(key) == ERROR_SUCCESS; }
};
using UniqueKey = UniqueHandle<RegistryKeyKind>;

// Memory the system allocated for its caller (FormatMessage,
// CommandLineToArgvW, CryptProtectData): LocalFree returns null when it
// succeeded.
struct LocalMemoryKind {
    using Handle = HLOCAL;
    static constexpr Handle Invalid() { return nullptr; }
    static bool Close(Handle memory) { return LocalFree(memory) == nullptr; }
};
using UniqueLocalMemory = UniqueHandle<LocalMemoryKind>;

using UniqueModule = UniqueHandle<NullHandleKind<HMODULE, &FreeLibrary>>;
using UniquePrinter = UniqueHandle<NullHandleKind<HANDLE, &ClosePrinter>>;
using UniqueService = UniqueHandle<NullHandleKind<SC_HANDLE, &CloseServiceHandle>>;
using UniqueEventSource = UniqueHandle<NullHandleKind<HANDLE, &DeregisterEventSource>>;
