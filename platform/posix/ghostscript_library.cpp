// SPDX-License-Identifier: AGPL-3.0-or-later
// The system's libgs, opened with dlopen when a conversion starts, so that
// no program maps it (and its thirty-odd libraries) before it converts.
#include "platform/posix/ghostscript_library.h"

#include <malloc.h>

#include <utility>

#include "platform/ghostscript_binding.h"
#include "platform/posix/unique_handles.h"

namespace {

constexpr const char* kLibraryName = "libgs.so.10";

class SharedObject final : public OpenedLibrary {
public:
    explicit SharedObject(UniqueSharedObject handle) : m_handle(std::move(handle)) {}

    Function Find(const char* name) const override {
        return reinterpret_cast<Function>(::dlsym(m_handle.Get(), name));
    }

private:
    UniqueSharedObject m_handle;
};

}  // namespace

// Ghostscript takes its temporary folder from the environment, both for its
// scratch files and for what -dSAFER permits.
GhostscriptTemporaryFolder::GhostscriptTemporaryFolder(const std::string& folder)
    : m_variables({"TMPDIR", "TEMP"}, folder) {}

GhostscriptLoad OpenGhostscriptLibrary(const std::string& sharedObjectName) {
    UniqueSharedObject handle(::dlopen(sharedObjectName.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!handle) {
        return {nullptr, "The Ghostscript library (" + sharedObjectName +
                             ") is not installed, so no PDF can be created."};
    }
    return BindGhostscriptLibrary(std::make_unique<SharedObject>(std::move(handle)),
                                  sharedObjectName);
}

// Ghostscript's instances allocate on threads of their own, and glibc gives
// each thread an arena that reserves 64 MB of address space and keeps what
// its instance freed for that thread alone: the join after a split, on
// another thread, could not reuse a byte of it. One arena for the process
// keeps a split within what one instance needs, under an address-space
// limit too.
GhostscriptLoad LoadGhostscriptLibrary(const std::string& /*programFolder*/) {
    mallopt(M_ARENA_MAX, 1);
    return OpenGhostscriptLibrary(kLibraryName);
}
