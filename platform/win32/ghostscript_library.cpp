// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/ghostscript_library.h"

#include <windows.h>

#include <utility>

#include "platform/folder_paths.h"
#include "platform/ghostscript_binding.h"
#include "platform/wide_text.h"
#include "platform/win32/unique_handles.h"

namespace {

// The DLL of the program's own architecture, named as Ghostscript's Windows
// distribution names it.
constexpr const char* kLibraryName = sizeof(void*) == 8 ? "gsdll64.dll" : "gsdll32.dll";

class Dll final : public OpenedLibrary {
public:
    explicit Dll(UniqueModule module) : m_module(std::move(module)) {}

    // Through the generic function pointer type, as GetProcAddress's result
    // is meant to be used.
    Function Find(const char* name) const override {
        return reinterpret_cast<Function>(GetProcAddress(m_module.Get(), name));
    }

private:
    UniqueModule m_module;
};

std::string LibraryPath(const std::string& programFolder) {
    return programFolder.empty() ? kLibraryName : PathInFolder(programFolder, kLibraryName);
}

}  // namespace

// Ghostscript takes its temporary folder from the environment, both for its
// scratch files and for what -dSAFER permits; our DLL reads it, like every
// file name, as UTF-8 through the wide calls.
GhostscriptTemporaryFolder::GhostscriptTemporaryFolder(const std::string& folder)
    : m_variables({"TEMP", "TMP"}, folder) {}

GhostscriptLoad LoadGhostscriptLibrary(const std::string& programFolder) {
    const std::string path = LibraryPath(programFolder);
    UniqueModule module(LoadLibraryW(WideFromUtf8(path).c_str()));
    if (!module) {
        const DWORD error = GetLastError();
        if (error == ERROR_MOD_NOT_FOUND || error == ERROR_FILE_NOT_FOUND ||
            error == ERROR_PATH_NOT_FOUND) {
            return {nullptr, std::string("Ghostscript's library ") + kLibraryName +
                                 " was not found beside the program (" + path + ")."};
        }
        return {nullptr, std::string("Ghostscript's library ") + path +
                             " could not be loaded (Windows error " + std::to_string(error) + ")."};
    }
    return BindGhostscriptLibrary(std::make_unique<Dll>(std::move(module)), path);
}
