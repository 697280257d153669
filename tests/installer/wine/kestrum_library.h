// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <windows.h>

#include <string>

namespace kestrum::testing {

using ExportFunction = int(WINAPI*)(HWND, int, int);

// Kestrum.dll, loaded for the life of the object.
class KestrumLibrary {
public:
    // A failed load doesn't throw; it leaves the module null, so check Loaded() before calling an
    // export.
    explicit KestrumLibrary(const std::string& path) : m_module(LoadLibraryA(path.c_str())) {}
    // The wide form also takes paths that the ANSI code page can't spell.
    explicit KestrumLibrary(const std::wstring& path) : m_module(LoadLibraryW(path.c_str())) {}
    ~KestrumLibrary() {
        if (m_module != nullptr) FreeLibrary(m_module);
    }
    // A copy would free the same module handle a second time.
    KestrumLibrary(const KestrumLibrary&) = delete;
    KestrumLibrary& operator=(const KestrumLibrary&) = delete;

    bool Loaded() const { return m_module != nullptr; }
    // Null when the library has no export of that name. The pointer is usable only while the
    // library stays loaded.
    ExportFunction Find(const char* name) const {
        return reinterpret_cast<ExportFunction>(
            reinterpret_cast<void*>(GetProcAddress(m_module, name)));
    }
    int InstallPrinter(HWND owner, int second = 0, int third = 0) const {
        return Find("InstallPrinter")(owner, second, third);
    }
    // Returns 0 when the printer is present and 1 when it isn't, so the result can't be read as a
    // boolean.
    int IsInstalled(HWND owner, int second = 0, int third = 0) const {
        return Find("IsInstalled")(owner, second, third);
    }
    int RemovePrinter(HWND owner, int second = 0, int third = 0) const {
        return Find("RemovePrinter")(owner, second, third);
    }

private:
    HMODULE m_module;
};

}  // namespace kestrum::testing
